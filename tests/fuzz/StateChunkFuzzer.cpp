// Feeds arbitrary bytes to the state-chunk decoders and to the effect as a
// host's bank and program chunks. Besides the sanitizers' checks: a chunk the
// decoder takes encodes to a chunk that decodes and encodes to itself, and
// the effect takes exactly the chunks the decoder takes.
#include "DualFilter.h"
#include "StateChunk.h"

#include <zlib.h>

#include <cstdlib>
#include <span>
#include <vector>
#include <memory>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

intptr_t VSTCALLBACK host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

DualFilter& effect()
{
    static const std::unique_ptr<DualFilter> instance = std::make_unique<DualFilter>(&host);
    return *instance;
}

void check(std::span<const uint8_t> bytes)
{
    const size_t size = bytes.size();
    const auto bank = decodeBank(bytes);
    if (bank) {
        const std::vector<uint8_t> encoded = encodeBank(bank->programs, bank->currentProgram);
        const auto again = decodeBank(encoded);
        require(again && encodeBank(again->programs, again->currentProgram) == encoded);
    }
    const auto program = decodeProgram(bytes);
    if (program) {
        const std::vector<uint8_t> encoded = encodeProgram(*program);
        const auto again = decodeProgram(encoded);
        require(again && encodeProgram(*again) == encoded);
    }

    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    const auto length = static_cast<int32_t>(size);
    require((effect().setChunk(copy.data(), length, false) == 1) == bank.has_value());
    require((effect().setChunk(copy.data(), length, true) == 1) == program.has_value());
}

// Version 2 chunks carry a CRC-32 of the bytes after it, which a mutation
// almost never keeps right: each input is also tried resealed, so the checks
// behind the CRC are reached.
std::vector<uint8_t> resealed(std::span<const uint8_t> bytes)
{
    constexpr size_t kCrcOffset = 16, kCovered = kCrcOffset + 4;
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    if (copy.size() < kCovered)
        return copy;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), copy.data() + kCovered, static_cast<uInt>(copy.size() - kCovered));
    for (size_t i = 0; i < 4; ++i)
        copy[kCrcOffset + i] = static_cast<uint8_t>(crc >> (8 * i));
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    check(bytes);
    check(resealed(bytes));
    return 0;
}
