#include "Interruption.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void onInterruption(int)
{
    requested = 1;
}

} // namespace

void watchForInterruption()
{
    std::signal(SIGINT, onInterruption);
    std::signal(SIGTERM, onInterruption);
}

bool interruptionRequested()
{
    return requested != 0;
}
