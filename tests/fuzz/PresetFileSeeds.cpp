// Writes the seed corpus of preset_file_fuzzer: one valid file of each form.
#include "PresetFile.h"
#include "PresetFileBuilder.h"
#include "SeedCorpus.h"

#include <cstdio>
#include <numeric>

bool writeSeeds(const std::filesystem::path& directory)
{
    // The bytes count 0 to 31, so each one in the chunk is different.
    std::vector<std::uint8_t> chunk(32);
    std::iota(chunk.begin(), chunk.end(), std::uint8_t{0});
    const auto one = parameterProgramFile("Wah", {0.25f, 0.5f, 1.0f, 0.0f});
    const auto two = parameterProgramFile("Slow Sweep", {0.75f, 2.0f});
    // Both list banks hold the same two programs, one of four values and one of two, and differ
    // only in their first two arguments.
    const std::pair<const char*, std::vector<std::uint8_t>> seeds[] = {
        {"program-chunk.fxp", writeProgramChunkFile("Drive", chunk, kTestId, 1)},
        {"bank-chunk.fxb", writeBankChunkFile(2, 16, chunk, kTestId, 1)},
        {"program-list.fxp", one},
        {"bank-list-1.fxb", parameterBankFile(1, -1, {one, two})},
        {"bank-list-2.fxb", parameterBankFile(2, 1, {one, two})},
    };
    // The first file that cannot be saved ends the run: those before it stay on disk, and `main`
    // turns the false into exit status 1.
    for (const auto& [name, bytes] : seeds) {
        if (const auto failed = savePresetFile(directory / name, bytes)) {
            std::fprintf(stderr, "%s: %s\n", name, failed->message.c_str());
            return false;
        }
    }
    return true;
}
