// Starting a helper program as a child process, without a shell: the
// arguments reach it one by one, exactly as given, whatever they contain.
#pragma once

#include <cstddef>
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
        notStarted,
        exited,
        signalled,
        // Someone else collected the child (a host that ignores SIGCHLD, or
        // another thread's waitpid), so its status is lost.
        unknown,
    };
    End end = End::notStarted;
    int exitStatus = 0; // for exited
    std::string output;
    bool outputOverflowed = false; // more than outputLimit bytes came
};

// Runs program (a path) with the arguments, standard input from /dev/null,
// standard output captured and standard error inherited; no other descriptor
// of ours reaches it. Blocks until the child has ended.
ChildProcessRun runCapturingOutput(const std::string& program, const std::vector<std::string>& arguments,
                                   std::size_t outputLimit);
