// The VST 2 preset files: .fxp (one program) and .fxb (a bank), each a
// big-endian 'CcnK' record holding either a parameter list or an opaque chunk
// that only the plug-in understands. Nothing here knows a plug-in's chunk
// layout. Files come from anywhere, so reading checks every field and either
// returns the whole content or refuses with one line for the user.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Sane maxima; anything beyond is taken for a damaged file.
constexpr std::int32_t kMaxPresetFileParameters = 4096;
constexpr std::int32_t kMaxPresetFilePrograms = 128;
constexpr std::size_t kMaxPresetFileBytes = 16 * 1024 * 1024;
// Names are stored in 28 bytes with their terminator.
constexpr std::size_t kPresetFileNameBytes = 28;

struct PresetFileRefusal {
    std::string message;
};

struct ProgramChunkPreset {
    std::string name;
    std::vector<std::uint8_t> chunk;
};

struct ProgramParameterPreset {
    std::string name;
    std::vector<float> values;
};

struct BankChunkPreset {
    std::optional<std::int32_t> currentProgram;  // only version-2 banks store it
    std::int32_t numPrograms = 0;
    std::vector<std::uint8_t> chunk;
};

struct BankParameterPreset {
    std::optional<std::int32_t> currentProgram;  // only version-2 banks store it
    std::vector<ProgramParameterPreset> programs;
};

using PresetFileContents =
    std::variant<PresetFileRefusal, ProgramChunkPreset, ProgramParameterPreset, BankChunkPreset, BankParameterPreset>;

// An 'FPCh' program file. Names longer than 27 bytes are cut. Empty if the
// chunk would make a file beyond kMaxPresetFileBytes.
std::vector<std::uint8_t> writeProgramChunkFile(std::string_view name, std::span<const std::uint8_t> chunk,
                                                std::int32_t id, std::int32_t version);
// A version-2 'FBCh' bank file. Empty if the counts or the size are ones
// readPresetFile refuses.
std::vector<std::uint8_t> writeBankChunkFile(std::int32_t currentProgram, std::int32_t numPrograms,
                                             std::span<const std::uint8_t> chunk, std::int32_t id,
                                             std::int32_t version);

// An 'FxCk' program file, for plug-ins without chunks. Empty if the
// program holds more than kMaxPresetFileParameters values or one that is not
// finite. Names longer than 27 bytes are cut.
std::vector<std::uint8_t> writeProgramParameterFile(const ProgramParameterPreset& program, std::int32_t id,
                                                    std::int32_t version);
// A version-2 'FxBk' bank file of such programs. Empty if a program or the
// counts are ones readPresetFile refuses.
std::vector<std::uint8_t> writeBankParameterFile(std::int32_t currentProgram,
                                                 std::span<const ProgramParameterPreset> programs, std::int32_t id,
                                                 std::int32_t version);

// Any of the four forms, for the plug-in whose unique id is expectedId.
PresetFileContents readPresetFile(std::span<const std::uint8_t> bytes, std::int32_t expectedId);

// The file's bytes, at most kMaxPresetFileBytes of them.
std::variant<std::vector<std::uint8_t>, PresetFileRefusal> loadPresetFile(const std::filesystem::path& path);
// Writes to a temporary file beside path and renames it over path, so an
// existing file is either replaced whole or left as it was.
std::optional<PresetFileRefusal> savePresetFile(const std::filesystem::path& path,
                                                std::span<const std::uint8_t> bytes);
