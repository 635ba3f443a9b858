// An output written under a temporary name in its own directory and renamed
// over the real name only when complete, so that a failed or interrupted
// render never leaves a half-written file, nor destroys an older one.
#pragma once

#include "ExitCode.h"

#include <filesystem>
#include <memory>
#include <vector>

class SafeOutput {
public:
    // Null with the failure filled in when `target` is one of `protectedFiles`
    // (the render's own inputs) or names a directory.
    static std::unique_ptr<SafeOutput> begin(const std::filesystem::path& target,
                                             const std::vector<std::filesystem::path>& protectedFiles,
                                             Failure& failure);
    ~SafeOutput(); // removes the temporary file unless committed

    const std::filesystem::path& temporaryPath() const { return temporary; }
    // Moves the finished temporary file to the target name.
    bool commit(Failure& failure);

private:
    SafeOutput(std::filesystem::path target, std::filesystem::path temporary)
        : target(std::move(target)), temporary(std::move(temporary))
    {
    }

    std::filesystem::path target;
    std::filesystem::path temporary;
    bool committed = false;
};
