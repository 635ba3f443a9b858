// Writes the seed corpus of state_chunk_fuzzer: a new effect's bank and
// program chunks, and those of an edited state.
#include "DualFilter.h"
#include "SeedCorpus.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Stands in for a host: the version query gets 2400, every other opcode 0.
intptr_t VSTCALLBACK host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

bool writeChunk(DualFilter& effect, bool program, const std::filesystem::path& path)
{
    // The bytes go to disk before any further call on the effect, so nothing here depends on how
    // long the pointer from `getChunk` stays valid. A size of 0 or less writes no file and counts
    // as a failure.
    void* data = nullptr;
    const int32_t size = effect.getChunk(&data, program);
    return size > 0 && writeSeed(path, {static_cast<const uint8_t*>(data), static_cast<size_t>(size)});
}

} // namespace

bool writeSeeds(const std::filesystem::path& directory)
{
    DualFilter effect(&host);
    bool written = writeChunk(effect, false, directory / "new-bank") && writeChunk(effect, true, directory / "new-program");
    effect.setProgram(3);
    effect.setParameter(kCutoff, 0.3f);
    effect.setParameter(kFilterType, 12.0f);
    char name[] = "Edited";
    effect.setProgramName(name);
    written = written && writeChunk(effect, false, directory / "edited-bank") &&
              writeChunk(effect, true, directory / "edited-program");
    // The chunks version 1 wrote, which every later build reads.
    for (const char* name : {"state-v1-bank.bin", "state-v1-program.bin"}) {
        std::ifstream in(std::filesystem::path(DUALFILTER_STATE_FIXTURES) / name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A fixture that cannot be opened reads as no bytes, so the empty check makes it a failure
        // instead of an empty seed. Once `written` is false, the remaining seeds are skipped.
        written = written && !bytes.empty() && writeSeed(directory / name, bytes);
    }
    return written;
}
