#include "Console.h"

#include <cstdio>

namespace {

void printLine(const std::string& message)
{
    std::fprintf(stderr, "dualfilter-render: %s\n", message.c_str());
}

} // namespace

void Console::note(const std::string& message) const
{
    if (!quiet)
        printLine(message);
}

void Console::warn(const std::string& message) const
{
    printLine("warning: " + message);
}

int Console::fail(const Failure& failure) const
{
    printLine(failure.message);
    return static_cast<int>(failure.code);
}
