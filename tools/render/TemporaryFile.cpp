/*
 * Picks an unused hidden name beside a given file and removes whatever stands there on
 * destruction, unless it was kept.
 */
#include "TemporaryFile.h"

#include <cstdio>
#include <random>

namespace {

std::filesystem::path unusedNameBeside(const std::filesystem::path& sibling)
{
    std::random_device entropy;
    std::mt19937_64 generator((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
    std::error_code ignored;
    for (;;) {
        char suffix[32];
        // The upper 32 bits give exactly eight hex digits, well within the buffer.
        std::snprintf(suffix, sizeof suffix, ".%08llx.part", static_cast<unsigned long long>(generator() >> 32));
        std::string name = ".";
        name += sibling.filename().string();
        name += suffix;
        auto candidate = sibling.parent_path() / name;
        // `symlink_status` does not follow links, so a dangling link also counts as a name in use.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored)))
            return candidate;
    }
}

} // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& sibling) : name(unusedNameBeside(sibling)) {}

TemporaryFile::~TemporaryFile()
{
    if (!kept) {
        std::error_code ignored;
        std::filesystem::remove(name, ignored);
    }
}
