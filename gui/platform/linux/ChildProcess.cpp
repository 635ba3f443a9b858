#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::optional<std::string> findProgram(std::string_view name, std::string_view searchPath)
{
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos)
            end = searchPath.size();
        std::string_view directory = searchPath.substr(start, end - start);
        if (!directory.empty()) {
            std::string candidate = std::string(directory) + '/' + std::string(name);
            struct stat info;
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

class SpawnSettings {
public:
    explicit SpawnSettings(int outputPipe)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outputPipe, STDOUT_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        // A host's blocked or ignored signals are no business of the child's.
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

std::unique_ptr<RunningChild> RunningChild::start(const std::string& program,
                                                 const std::vector<std::string>& arguments, std::size_t outputLimit)
{
    int pipeEnds[2];
    // Close-on-exec, so children other threads start meanwhile do not keep
    // the pipe open; our end never blocks, as the GUI thread reads it.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return nullptr;
    fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    int spawnError;
    {
        SpawnSettings settings(pipeEnds[1]);
        spawnError = posix_spawn(&child, program.c_str(), &settings.actions, &settings.attributes, argv.data(), environ);
    }
    close(pipeEnds[1]);
    if (spawnError != 0) {
        close(pipeEnds[0]);
        return nullptr;
    }
    return std::unique_ptr<RunningChild>(new RunningChild(child, pipeEnds[0], outputLimit));
}

RunningChild::~RunningChild()
{
    // Only a child not yet collected by anyone is still ours to end: once
    // another waitpid (or an ignored SIGCHLD) took it, its number may be
    // another process's.
    int status = 0;
    if (!collected && waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (output >= 0)
        close(output);
}

void RunningChild::readOutput()
{
    char buffer[4096];
    while (output >= 0) {
        const ssize_t count = read(output, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return; // nothing more for now
        if (count == 0) {
            close(output);
            output = -1;
            return;
        }
        // Keep draining past the limit so the child never blocks on a full pipe.
        const std::size_t room = outputLimit - run.output.size();
        if (static_cast<std::size_t>(count) > room)
            run.outputOverflowed = true;
        run.output.append(buffer, std::min(static_cast<std::size_t>(count), room));
    }
}

bool RunningChild::poll()
{
    readOutput();
    if (!collected) {
        int status = 0;
        pid_t waited;
        do
            waited = waitpid(child, &status, WNOHANG);
        while (waited < 0 && errno == EINTR);
        if (waited == 0)
            return false;
        collected = true;
        if (waited != child) {
            // Someone else collected it; its output ends when it does.
            run.end = ChildProcessRun::End::unknown;
        } else if (WIFEXITED(status)) {
            run.end = ChildProcessRun::End::exited;
            run.exitStatus = WEXITSTATUS(status);
        } else
            run.end = ChildProcessRun::End::signalled;
        readOutput();
    }
    // An unknown end may still have output on the way; a known one has
    // written all it will (a grandchild holding the pipe is not waited for).
    return run.end != ChildProcessRun::End::unknown || output < 0;
}
