#include "Interruption.h"

#include <csignal>
#include <cstdlib>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t requested = 0; // the signal, 0 for none

extern "C" void onInterruption(int signal)
{
    if (requested == 0)
        requested = signal;
}

struct Stopper {
    int signal;
    const char* what;
};

constexpr Stopper kStoppers[] = {
    {SIGINT, "interrupted (SIGINT)"},
    {SIGTERM, "terminated (SIGTERM)"},
#if !defined(_WIN32)
    {SIGHUP, "hung up (SIGHUP)"},
    {SIGQUIT, "quit (SIGQUIT)"},
    {SIGPIPE, "the output's reader went away (SIGPIPE)"},
#endif
};

} // namespace

void watchForInterruption()
{
#if defined(_WIN32)
    for (const Stopper& stopper : kStoppers)
        std::signal(stopper.signal, onInterruption);
#else
    // No SA_RESTART: a write blocked on a full pipe returns, so the render
    // can stop there too.
    struct sigaction action {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    for (const Stopper& stopper : kStoppers) {
        struct sigaction previous {};
        // A signal ignored by whoever started us stays ignored, as nohup expects.
        if (sigaction(stopper.signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN &&
            stopper.signal != SIGPIPE)
            continue;
        sigaction(stopper.signal, &action, nullptr);
    }
#endif
}

bool interruptionRequested()
{
    return requested != 0;
}

void notePipeClosed()
{
#if !defined(_WIN32)
    onInterruption(SIGPIPE);
#endif
}

std::string interruptionMessage()
{
    for (const Stopper& stopper : kStoppers)
        if (stopper.signal == requested)
            return stopper.what;
    return "stopped by signal " + std::to_string(static_cast<int>(requested));
}

void dieOfInterruption()
{
    const int signal = requested;
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
#if !defined(_WIN32)
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
#endif
    std::raise(signal);
    std::_Exit(128 + signal); // where the signal does not end the process (Windows)
}
