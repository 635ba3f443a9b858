// Feeds arbitrary bytes to the preset-file reader. Besides the sanitizers'
// checks: every refusal is one non-empty line, and every chunk file the
// reader accepts reads back the same after our writers wrote it again.
#include "AEffect.h"
#include "PresetFile.h"

#include <cstdlib>

namespace {

constexpr std::int32_t kId = fourCharCode('V', 'r', 'e', 'l');

void require(bool condition)
{
    if (!condition)
        std::abort();
}

template <class Form>
Form reread(const std::vector<std::uint8_t>& bytes)
{
    PresetFileContents contents = readPresetFile(bytes, kId);
    Form* form = std::get_if<Form>(&contents);
    require(form != nullptr);
    return std::move(*form);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const PresetFileContents contents = readPresetFile({data, size}, kId);
    if (const auto* refused = std::get_if<PresetFileRefusal>(&contents)) {
        require(!refused->message.empty() && refused->message.find('\n') == std::string::npos);
    } else if (const auto* program = std::get_if<ProgramChunkPreset>(&contents)) {
        const auto again = reread<ProgramChunkPreset>(writeProgramChunkFile(program->name, program->chunk, kId, 1));
        require(again.name == program->name && again.chunk == program->chunk);
    } else if (const auto* bank = std::get_if<BankChunkPreset>(&contents)) {
        const std::int32_t current = bank->currentProgram.value_or(0);
        const auto again =
            reread<BankChunkPreset>(writeBankChunkFile(current, bank->numPrograms, bank->chunk, kId, 1));
        require(again.currentProgram == current && again.numPrograms == bank->numPrograms &&
                again.chunk == bank->chunk);
    }
    return 0;
}
