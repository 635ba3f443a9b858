/*
 * Formats messages for standard error; only notes obey quiet.
 */
#include "Console.h"

#include <cstdio>

void Console::print(const std::string& message) const
{
    // One call per message, so that lines from parallel jobs do not mix.
    std::fprintf(stderr, "%sdualfilter-render: %s\n", sharesProgressLine ? "\r\033[K" : "", message.c_str());
}

void Console::note(const std::string& message) const
{
    if (!quiet)
        print(message);
}

void Console::warn(const std::string& message) const
{
    print("warning: " + message);
}

int Console::fail(const Failure& failure) const
{
    print(failure.message);
    return static_cast<int>(failure.code);
}
