// An output written under a temporary name and put in place only when
// complete, so that a failed or interrupted render never leaves a half-written
// file, nor destroys an older one.
//
// A regular file (new or replaced) is written beside itself and renamed over
// its name, keeping the permissions, owner and group of the file it replaces;
// a symbolic link is followed and its target replaced so. A file that cannot
// be replaced so without changing what it is (it has other hard links, its
// directory is read-only, or its owner or group could not be given back) is
// written in place instead, from a finished temporary copy. A read-only file
// is replaced only when the user forces it. A device, a FIFO or "-"
// (standard output) is not a file to replace: the render goes into it.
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
    // (the render's own inputs) or the renderer itself, names a directory, or
    // is read-only without `force`.
    static std::unique_ptr<SafeOutput> begin(const std::filesystem::path& target,
                                             const std::vector<std::filesystem::path>& protectedFiles,
                                             Failure& failure, bool force = false);
    ~SafeOutput();

    // True for a device, a FIFO or standard output.
    bool isStream() const { return kind == Kind::stream; }
    // A stream's descriptor, opened on the first call, to write into as the
    // render goes; -1 with the failure filled in when it cannot be opened.
    int openStream(Failure& failure);

    const std::filesystem::path& temporaryPath() const { return temporary->path(); }
    // Creates the temporary file now, so that a directory that is missing or
    // not writable fails before any work, with the system's reason.
    bool probe(Failure& failure);
    // Puts the finished temporary file in place (a stream written directly
    // is only closed).
    bool commit(Failure& failure);

private:
    enum class Kind { file, inPlace, stream };

    SafeOutput(std::filesystem::path target, Kind kind, std::unique_ptr<TemporaryFile> temporary)
        : target(std::move(target)), kind(kind), temporary(std::move(temporary))
    {
    }
    bool copyIntoTarget(Failure& failure);
    std::string targetName() const;

    std::filesystem::path target; // links resolved; "-" for standard output
    Kind kind;
    std::unique_ptr<TemporaryFile> temporary;
    int streamDescriptor = -1;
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
