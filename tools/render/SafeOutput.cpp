/*
 * Decides how an output reaches its target and carries that out. begin() resolves links, refuses
 * directories and inputs, and picks the file or stream kind; probe() tries the temporary file; the
 * caller then fills temporaryPath(), and commit() renames it over the target or copies it into the
 * stream. The target itself is not opened for writing before commit().
 */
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

// Follows one link per turn, at most kMaxLinks of them. When the chain is longer, runs in a circle
// or cannot be read, the result is still a link, which begin() tests for.
std::filesystem::path followLinks(const std::filesystem::path& path)
{
    std::filesystem::path current = path;
    std::error_code error;
    for (int i = 0; i < kMaxLinks && std::filesystem::is_symlink(std::filesystem::symlink_status(current, error));
         ++i) {
        const auto link = std::filesystem::read_symlink(current, error);
        if (error)
            break;
        // A relative link counts from the directory that holds it: "renders/a.wav" pointing to
        // "../b.wav" gives "renders/../b.wav".
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return current;
}

std::unique_ptr<SafeOutput> SafeOutput::begin(const std::filesystem::path& target,
                                              const std::vector<std::filesystem::path>& protectedFiles,
                                              Failure& failure)
{
    std::error_code error;
    const auto temporaryDirectory = std::filesystem::temp_directory_path(error);
    if (isStandardStream(target))
        return std::unique_ptr<SafeOutput>(new SafeOutput(
            target, Kind::stream, std::make_unique<TemporaryFile>(temporaryDirectory / "dualfilter-render"), {}));

    const std::filesystem::path resolved = followLinks(target);
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(resolved, error))) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": its links never end in a file"};
        return nullptr;
    }
    // A target that does not exist yet is no error here: its status says "not found", and the
    // checks below let it through as a new file.
    const auto status = std::filesystem::status(resolved, error);
    if (std::filesystem::is_directory(status)) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": it is a directory"};
        return nullptr;
    }
    if (std::filesystem::exists(status))
        for (const auto& file : protectedFiles)
            if (std::filesystem::equivalent(resolved, file, error)) {
                failure = {ExitCode::outputUnwritable,
                           "refusing to overwrite " + file.string() + ", an input of this render"};
                return nullptr;
            }
    // What exists but is not a regular file, such as a device or FIFO, gets its temporary file in
    // the system's temporary directory, since its own may be no place for one (/dev).
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return std::unique_ptr<SafeOutput>(new SafeOutput(
            resolved, Kind::stream, std::make_unique<TemporaryFile>(temporaryDirectory / "dualfilter-render"), {}));
    // Stays empty for a new file, which then keeps the permissions it was created with.
    std::optional<std::filesystem::perms> permissions;
    if (std::filesystem::exists(status))
        permissions = status.permissions();
    return std::unique_ptr<SafeOutput>(
        new SafeOutput(resolved, Kind::file, std::make_unique<TemporaryFile>(resolved), permissions));
}

bool SafeOutput::probe(Failure& failure)
{
    // A stream is not opened here: opening a FIFO for writing would wait for its reader.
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
    if (kind == Kind::stream)
        return copyIntoStream(failure);
    std::error_code ignored;
    // Set before the rename, so that the file does not appear under its final name with other
    // permissions first. A failure here does not stop the commit.
    if (permissions)
        std::filesystem::permissions(temporaryPath(), *permissions, ignored);
    std::string error;
    if (!replaceFile(temporaryPath(), target, error)) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": " + error};
        return false;
    }
    // Comes only after the replacement succeeded; a failed one returns above with the temporary
    // file not marked as kept.
    temporary->keep();
    return true;
}

bool SafeOutput::copyIntoStream(Failure& failure)
{
    const bool toStandardOutput = isStandardStream(target);
    std::FILE* from = std::fopen(temporaryPath().c_str(), "rb");
    // Devices and FIFOs are opened as they are: nothing is created or replaced.
    std::FILE* to = !from ? nullptr : toStandardOutput ? stdout : std::fopen(target.c_str(), "wb");
    bool done = to && copyAllBytes(from, to);
    // Saved at once, because closing the input below may change errno.
    const int error = errno;
    if (from)
        std::fclose(from);
    // fclose stands first so that it runs even after a failed copy; it also writes the last
    // buffered bytes, so its failure makes the whole copy fail. Standard output belongs to the
    // process and stays open.
    if (to && !toStandardOutput)
        done = std::fclose(to) == 0 && done;
    if (!done)
        failure = {ExitCode::outputUnwritable, "cannot write " + (toStandardOutput ? "standard output" : target.string()) +
                                                   ": " + std::strerror(error)};
    return done;
}

std::unique_ptr<SafeOutput> beginSideOutput(const char* option, const std::filesystem::path& path,
                                            const std::vector<std::filesystem::path>& inputs,
                                            const std::vector<std::filesystem::path>& otherOutputs, const char* hint,
                                            Failure& failure)
{
    std::error_code ignored;
    // Other outputs may not exist yet, so names are compared instead of files: links followed,
    // made absolute and normalised. "a/../x.png" and "x.png" thus count as the same place.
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
