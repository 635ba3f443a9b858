#include "SafeOutput.h"

#include "ByteCopy.h"
#include "Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

} // namespace

bool isStandardStream(const std::filesystem::path& path)
{
    return path == "-";
}

std::filesystem::path followLinks(const std::filesystem::path& path)
{
    std::filesystem::path current = path;
    std::error_code error;
    for (int i = 0; i < kMaxLinks && std::filesystem::is_symlink(std::filesystem::symlink_status(current, error));
         ++i) {
        const auto link = std::filesystem::read_symlink(current, error);
        if (error)
            break;
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return current;
}

std::unique_ptr<SafeOutput> SafeOutput::begin(const std::filesystem::path& target,
                                              const std::vector<std::filesystem::path>& protectedFiles,
                                              Failure& failure, bool force)
{
    std::error_code error;
    const auto temporaryDirectory = std::filesystem::temp_directory_path(error);
    auto temporaryElsewhere = [&] { return std::make_unique<TemporaryFile>(temporaryDirectory / "dualfilter-render"); };
    if (isStandardStream(target))
        return std::unique_ptr<SafeOutput>(new SafeOutput(target, Kind::stream, temporaryElsewhere()));

    // Followed by the system, not by name: /dev/stdout and /dev/fd/N lead to
    // pipes that have no name to follow.
    const auto status = std::filesystem::status(target, error);
    if (std::filesystem::exists(status))
        for (const auto& file : protectedFiles)
            if (std::filesystem::equivalent(target, file, error)) {
                failure = {ExitCode::outputUnwritable,
                           "refusing to overwrite " + file.string() + ", an input of this render"};
                return nullptr;
            }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
        return std::unique_ptr<SafeOutput>(new SafeOutput(target, Kind::stream, temporaryElsewhere()));
    const std::filesystem::path resolved = followLinks(target);
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(resolved, error))) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": its links never end in a file"};
        return nullptr;
    }
    if (std::filesystem::is_directory(status)) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": it is a directory"};
        return nullptr;
    }
    if (!std::filesystem::exists(status))
        return std::unique_ptr<SafeOutput>(
            new SafeOutput(resolved, Kind::file, std::make_unique<TemporaryFile>(resolved)));

    if (std::filesystem::equivalent(resolved, executablePath(nullptr), error)) {
        failure = {ExitCode::outputUnwritable, "refusing to overwrite " + target.string() + ": it is this renderer"};
        return nullptr;
    }
    const bool writable = mayWrite(resolved);
    if (!writable && !force) {
        failure = {ExitCode::outputUnwritable, target.string() + " is read-only: give --force to replace it"};
        return nullptr;
    }
    const auto directory = resolved.parent_path();
    const bool directoryTakesFiles = mayCreateIn(directory);
    if (writable && (hasOtherLinks(resolved) || !directoryTakesFiles || !canTakeOwnership(resolved)))
        return std::unique_ptr<SafeOutput>(new SafeOutput(
            resolved, Kind::inPlace,
            directoryTakesFiles ? std::make_unique<TemporaryFile>(resolved) : temporaryElsewhere()));
    if (!directoryTakesFiles) {
        failure = {ExitCode::outputUnwritable, "cannot replace " + target.string() +
                                                   ": it is read-only and its directory takes no new files"};
        return nullptr;
    }
    return std::unique_ptr<SafeOutput>(new SafeOutput(resolved, Kind::file, std::make_unique<TemporaryFile>(resolved)));
}

SafeOutput::~SafeOutput()
{
    if (streamDescriptor >= 0 && !isStandardStream(target))
        closeDescriptor(streamDescriptor);
}

std::string SafeOutput::targetName() const
{
    return isStandardStream(target) ? "standard output" : target.string();
}

int SafeOutput::openStream(Failure& failure)
{
    if (streamDescriptor >= 0)
        return streamDescriptor;
    // A FIFO waits here for its reader.
    streamDescriptor = isStandardStream(target) ? standardOutputDescriptor() : openExistingForWriting(target);
    if (streamDescriptor < 0)
        failure = {ExitCode::outputUnwritable, "cannot write " + targetName() + ": " + std::strerror(errno)};
    return streamDescriptor;
}

bool SafeOutput::probe(Failure& failure)
{
    if (kind == Kind::stream)
        return true;
    std::FILE* file = std::fopen(temporaryPath().c_str(), "wb");
    if (!file) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": " + std::strerror(errno)};
        return false;
    }
    std::fclose(file);
    return true;
}

bool SafeOutput::commit(Failure& failure)
{
    if (kind == Kind::stream && streamDescriptor >= 0) {
        const bool closed = isStandardStream(target) || closeDescriptor(streamDescriptor);
        streamDescriptor = -1;
        if (!closed)
            failure = {ExitCode::outputUnwritable, "cannot finish " + targetName() + ": " + std::strerror(errno)};
        return closed;
    }
    if (kind != Kind::file)
        return copyIntoTarget(failure);
    std::error_code ignored;
    const auto status = std::filesystem::status(target, ignored);
    if (std::filesystem::exists(status)) {
        copyOwnership(target, temporaryPath());
        std::filesystem::permissions(temporaryPath(), status.permissions(), ignored);
    }
    std::string error;
    if (!replaceFile(temporaryPath(), target, error)) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": " + error};
        return false;
    }
    temporary->keep();
    return true;
}

bool SafeOutput::copyIntoTarget(Failure& failure)
{
    const bool toStandardOutput = isStandardStream(target);
    std::FILE* from = std::fopen(temporaryPath().c_str(), "rb");
    // Devices, FIFOs and files kept in place are opened as they are: nothing
    // is created, and a file keeps its inode, links, owner and permissions.
    std::FILE* to = !from ? nullptr : toStandardOutput ? stdout : std::fopen(target.c_str(), "wb");
    bool done = to && copyAllBytes(from, to);
    const int error = errno;
    if (from)
        std::fclose(from);
    if (to && !toStandardOutput)
        done = std::fclose(to) == 0 && done;
    if (!done)
        failure = {ExitCode::outputUnwritable, "cannot write " + targetName() + ": " + std::strerror(error)};
    return done;
}

std::unique_ptr<SafeOutput> beginSideOutput(const char* option, const std::filesystem::path& path,
                                            const std::vector<std::filesystem::path>& inputs,
                                            const std::vector<std::filesystem::path>& otherOutputs, const char* hint,
                                            Failure& failure)
{
    std::error_code ignored;
    const auto resolved = std::filesystem::absolute(followLinks(path), ignored).lexically_normal();
    for (const auto& other : otherOutputs)
        if (resolved == std::filesystem::absolute(followLinks(other), ignored).lexically_normal()) {
            failure = {ExitCode::usage,
                       std::string(option) + " " + path.string() + ": another output goes there; " + hint};
            return nullptr;
        }
    auto output = SafeOutput::begin(path, inputs, failure);
    if (output && !output->probe(failure))
        return nullptr;
    return output;
}
