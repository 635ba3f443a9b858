// Exit codes of dualfilter-render, and the failure a step hands back instead
// of going on. Scripts rely on the numbers: never renumber.
#pragma once

#include <string>

enum class ExitCode : int {
    ok = 0,
    failed = 1,            // an internal step failed (resampler, unexpected end of data)
    usage = 2,             // unknown option, bad option value, unknown parameter or program
    inputUnreadable = 3,   // missing or unreadable input or MIDI file
    inputUnsupported = 4,  // a file that is not a format or layout the renderer takes
    outputUnwritable = 5,  // the output cannot be written, or would overwrite an input
    pluginUnusable = 6,    // the plug-in binary cannot be loaded or has no usable audio I/O
    valuesOutOfRange = 7,  // --strict: a --load file holds values outside their parameters' ranges
    interrupted = 130,     // stopped by Ctrl-C (SIGINT)
    terminated = 143,      // stopped by a termination request (SIGTERM)
};

struct Failure {
    ExitCode code = ExitCode::failed;
    std::string message;
};
