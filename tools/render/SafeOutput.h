// An output written under a temporary name and put in place only when
// complete, so that a failed or interrupted render never leaves a half-written
// file, nor destroys an older one.
//
// A regular file (new or replaced) is written beside itself and renamed over
// its name, keeping the permissions of the file it replaces; a symbolic link
// is followed and its target replaced so. A device, a FIFO or "-" (standard
// output) is not a file to replace: the finished data is copied into it.
#pragma once

#include "ExitCode.h"
#include "TemporaryFile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class SafeOutput {
public:
    // Null with the failure filled in when `target` is one of `protectedFiles`
    // (the render's own inputs) or names a directory.
    static std::unique_ptr<SafeOutput> begin(const std::filesystem::path& target,
                                             const std::vector<std::filesystem::path>& protectedFiles,
                                             Failure& failure);

    const std::filesystem::path& temporaryPath() const { return temporary->path(); }
    // Creates the temporary file now, so that a directory that is missing or
    // not writable fails before any work, with the system's reason.
    bool probe(Failure& failure);
    // Puts the finished temporary file in place.
    bool commit(Failure& failure);

private:
    enum class Kind { file, stream };

    SafeOutput(std::filesystem::path target, Kind kind, std::unique_ptr<TemporaryFile> temporary,
               std::optional<std::filesystem::perms> permissions)
        : target(std::move(target)), kind(kind), temporary(std::move(temporary)), permissions(permissions)
    {
    }
    bool copyIntoStream(Failure& failure);

    std::filesystem::path target; // links resolved; "-" for standard output
    Kind kind;
    std::unique_ptr<TemporaryFile> temporary;
    std::optional<std::filesystem::perms> permissions; // of the file replaced
};

// An output beside the render's main ones (a picture, a preset), begun before
// the render so that one that would replace an input or another output fails
// before anything is written. Null with the failure filled in then; `option`
// names it in the message, `hint` tells what to do instead.
std::unique_ptr<SafeOutput> beginSideOutput(const char* option, const std::filesystem::path& path,
                                            const std::vector<std::filesystem::path>& inputs,
                                            const std::vector<std::filesystem::path>& otherOutputs, const char* hint,
                                            Failure& failure);

// The path a symbolic link chain ends at (the path itself when it is no link).
std::filesystem::path followLinks(const std::filesystem::path& path);

// True for "-": standard input or output.
bool isStandardStream(const std::filesystem::path& path);
