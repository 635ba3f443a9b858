#include "SafeOutput.h"

#include "Platform.h"

#include <cstdio>
#include <random>

namespace {

std::filesystem::path unusedTemporaryName(const std::filesystem::path& target)
{
    std::random_device entropy;
    std::mt19937_64 generator((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
    std::error_code ignored;
    for (;;) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08llx.part", static_cast<unsigned long long>(generator() >> 32));
        std::string name = ".";
        name += target.filename().string();
        name += suffix;
        auto candidate = target.parent_path() / name;
        if (!std::filesystem::exists(candidate, ignored))
            return candidate;
    }
}

} // namespace

std::unique_ptr<SafeOutput> SafeOutput::begin(const std::filesystem::path& target,
                                              const std::vector<std::filesystem::path>& protectedFiles,
                                              Failure& failure)
{
    std::error_code error;
    if (std::filesystem::is_directory(target, error)) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": it is a directory"};
        return nullptr;
    }
    if (std::filesystem::exists(target, error))
        for (const auto& file : protectedFiles)
            if (std::filesystem::equivalent(target, file, error)) {
                failure = {ExitCode::outputUnwritable,
                           "refusing to overwrite " + file.string() + ", an input of this render"};
                return nullptr;
            }
    return std::unique_ptr<SafeOutput>(new SafeOutput(target, unusedTemporaryName(target)));
}

SafeOutput::~SafeOutput()
{
    if (!committed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
}

bool SafeOutput::commit(Failure& failure)
{
    std::string error;
    if (!replaceFile(temporary, target, error)) {
        failure = {ExitCode::outputUnwritable, "cannot write " + target.string() + ": " + error};
        return false;
    }
    committed = true;
    return true;
}
