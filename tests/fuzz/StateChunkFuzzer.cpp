// Feeds arbitrary bytes to the state-chunk decoders and to the effect as a
// host's bank and program chunks. Besides the sanitizers' checks: a chunk the
// decoder takes encodes to a chunk that decodes and encodes to itself, and
// the effect takes exactly the chunks the decoder takes.
#include "DualFilter.h"
#include "StateChunk.h"

#include <cstdlib>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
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
    return 0;
}
