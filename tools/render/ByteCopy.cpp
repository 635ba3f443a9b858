/*
 * Copies in fixed blocks until a read returns nothing, so empty input succeeds.
 */
#include "ByteCopy.h"

#include <vector>

namespace {

constexpr size_t kCopyBytes = 64 * 1024;

} // namespace

bool copyAllBytes(std::FILE* from, std::FILE* to)
{
    std::vector<char> buffer(kCopyBytes);
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), from)) > 0)
        if (std::fwrite(buffer.data(), 1, got, to) != got)
            return false;
    // The flush brings out write errors still hidden in the buffer.
    return !std::ferror(from) && std::fflush(to) == 0;
}
