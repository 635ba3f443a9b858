#include "Interruption.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t requested = 0; // the signal, 0 for none

extern "C" void onInterruption(int signal)
{
    requested = signal;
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

ExitCode interruptionExitCode()
{
    return requested == SIGTERM ? ExitCode::terminated : ExitCode::interrupted;
}
