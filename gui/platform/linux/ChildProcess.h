// Starting a helper program as a child process, without a shell: the
// arguments reach it one by one, exactly as given, whatever they contain.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first executable regular file called name in the directories of
// searchPath (colon-separated, as PATH). Empty entries are skipped rather
// than read as the current directory.
std::optional<std::string> findProgram(std::string_view name, std::string_view searchPath);

struct ChildProcessRun {
    enum class End {
        exited,
        signalled,
        // Someone else collected the child (a host that ignores SIGCHLD, or
        // another thread's waitpid), so its status is lost.
        unknown,
    };
    End end = End::unknown;
    int exitStatus = 0; // for exited
    std::string output;
    bool outputOverflowed = false; // more than outputLimit bytes came
};

// A child process running beside the caller, which looks at it now and then
// (at the editor's idle) and never waits for it: standard input from
// /dev/null, standard output captured, standard error inherited; no other
// descriptor of ours reaches it.
class RunningChild {
public:
    // Null if the process could not be started.
    static std::unique_ptr<RunningChild> start(const std::string& program, const std::vector<std::string>& arguments,
                                               std::size_t outputLimit);
    // A child still running is killed and collected: what it would answer is
    // no longer wanted.
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    // Takes what output has come and whether the child has ended, without
    // waiting; true once it has ended and its output is complete.
    bool poll();
    const ChildProcessRun& result() const { return run; }

private:
    RunningChild(pid_t child, int output, std::size_t outputLimit)
        : child(child), output(output), outputLimit(outputLimit)
    {
    }
    void readOutput();

    pid_t child;
    int output; // -1 once the child closed it
    std::size_t outputLimit;
    bool collected = false;
    ChildProcessRun run;
};
