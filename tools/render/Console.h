// The renderer's messages on the standard error stream: errors and warnings
// always, notes about what happened unless the user asked for quiet.
#pragma once

#include "ExitCode.h"

#include <string>

class Console {
public:
    // `sharesProgressLine`: another thread keeps a progress line on the
    // terminal, which each message first clears.
    explicit Console(bool quiet, bool progress = true, bool sharesProgressLine = false)
        : quiet(quiet), progress(progress), sharesProgressLine(sharesProgressLine)
    {
    }

    bool isQuiet() const { return quiet; }
    // Whether a job may draw its own progress bar (not when several run at once).
    bool showsProgress() const { return progress && !quiet; }
    void note(const std::string& message) const;
    // Something the user must know although the render goes on: said even when quiet.
    void warn(const std::string& message) const;
    // Prints the failure's message and answers its exit code.
    int fail(const Failure& failure) const;

private:
    void print(const std::string& message) const;

    bool quiet;
    bool progress;
    bool sharesProgressLine;
};
