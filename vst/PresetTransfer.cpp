/*
 * Carries presets between file bytes and a running effect, using nothing but the effect's
 * dispatcher, parameter callbacks and record fields. Loading parses the bytes first, then picks a
 * path by which of the parsed forms came back: chunk or parameter list, program or bank. Saving
 * checks the effect's counts, gathers a chunk or the parameter values, and hands them to the file
 * writers. The effect's selected program is the state all of this shares: program chunks,
 * parameters and names act on it, so a slot is selected before it is touched. Refusals are
 * returned as values, and an empty optional from a check means go on.
 */
#include "PresetTransfer.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Effects write names into our buffer; a generous one survives a careless effect.
constexpr std::size_t kNameBufferBytes = 256;

// The float argument is fixed at zero, since no opcode sent here uses it; the other arguments
// default to zero for opcodes that ignore them.
intptr_t dispatch(AEffect& effect, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr)
{
    return effect.dispatcher(&effect, opcode, index, value, ptr, 0.0f);
}

bool hasChunks(const AEffect& effect)
{
    return (effect.flags & effFlagsProgramChunks) != 0;
}

int32_t currentProgram(AEffect& effect)
{
    return static_cast<int32_t>(dispatch(effect, effGetProgram));
}

// Asks first and sends nothing if the program is already selected. setParameters calls this after
// every value, so without the test each value would trigger a full program change.
void selectProgram(AEffect& effect, int32_t program)
{
    if (currentProgram(effect) != program)
        dispatch(effect, effSetProgram, 0, program);
}

PresetFileRefusal refusal(std::string message)
{
    return PresetFileRefusal{std::move(message)};
}

std::string inQuotes(const std::string& text)
{
    return "\"" + text + "\"";
}

// Slots count from 0: with 16 programs 0 to 15 pass, and 16 is refused with "the plug-in has 0 to
// 15".
std::optional<PresetFileRefusal> refuseSlot(const AEffect& effect, int32_t slot)
{
    if (slot >= 0 && slot < effect.numPrograms)
        return std::nullopt;
    return refusal("there is no program slot " + std::to_string(slot) + " (the plug-in has 0 to " +
                   std::to_string(effect.numPrograms - 1) + ")");
}

// The stored name where the effect tells it by index: effGetProgramName may
// dress it up ("Init 4"), and a name read so must come back unchanged.
std::string programName(AEffect& effect, int32_t selectedSlot)
{
    char name[kNameBufferBytes] = {};
    // A zero answer means the effect does not name programs by index. The fallback opcode takes no
    // index and names the current program, which is why the caller must have selected the slot
    // already.
    if (dispatch(effect, effGetProgramNameIndexed, selectedSlot, -1, name) == 0) {
        // Clears whatever the unsuccessful call may have left, so it cannot show through if the
        // fallback writes nothing.
        std::memset(name, 0, sizeof name);
        dispatch(effect, effGetProgramName, 0, 0, name);
    }
    // Ends the string inside the buffer even if the effect filled it without a terminator.
    name[sizeof name - 1] = 0;
    return name;
}

// Names the selected program. The buffer starts zeroed and at most its size less one is copied, so
// a long name is cut and still terminated.
void setProgramName(AEffect& effect, const std::string& name)
{
    char text[kVstMaxProgNameLen] = {};
    std::memcpy(text, name.data(), std::min(name.size(), sizeof text - 1));
    dispatch(effect, effSetProgramName, 0, 0, text);
}

// Sets the values a list holds in the selected program. A parameter that
// selects another program (ours has one) would send the rest elsewhere, so
// the program is selected again after it.
void setParameters(AEffect& effect, int32_t slot, const std::vector<float>& values)
{
    // A negative parameter count is raised to 0 before it becomes unsigned, where it would turn
    // into a huge limit. With 10 values and 12 parameters, 0 to 9 are set and 10 and 11 are not
    // touched.
    const auto count = static_cast<int32_t>(std::min<std::size_t>(values.size(), std::max(effect.numParams, 0)));
    for (int32_t i = 0; i < count; ++i) {
        effect.setParameter(&effect, i, values[static_cast<std::size_t>(i)]);
        selectProgram(effect, slot);
    }
}

// The slot must be selected beforehand: getParameter takes no program, and the slot number serves
// only to look up the name.
ProgramParameterPreset parametersOfSelected(AEffect& effect, int32_t slot)
{
    ProgramParameterPreset program;
    program.name = programName(effect, slot);
    for (int32_t i = 0; i < effect.numParams; ++i)
        program.values.push_back(effect.getParameter(&effect, i));
    return program;
}

// Run before a save selects or reads anything, so the loops over parameters and programs are
// bounded by what a file can hold: 4096 parameters pass, 4097 do not.
std::optional<PresetFileRefusal> refuseCounts(const AEffect& effect)
{
    if (effect.numParams < 0 || effect.numParams > kMaxPresetFileParameters)
        return refusal("the plug-in has " + std::to_string(effect.numParams) + " parameters, too many for a preset");
    if (effect.numPrograms < 1 || effect.numPrograms > kMaxPresetFilePrograms)
        return refusal("the plug-in has " + std::to_string(effect.numPrograms) + " programs, which no bank holds");
    return std::nullopt;
}

// The effect's chunk, copied before anything else can ask for another.
std::variant<std::vector<std::uint8_t>, PresetFileRefusal> chunkOf(AEffect& effect, int32_t index, const char* what)
{
    void* data = nullptr;
    // The effect returns the size and points data at memory of its own. Index 1 asks for the
    // selected program, 0 for the whole bank.
    const intptr_t size = dispatch(effect, effGetChunk, index, 0, &data);
    // Tested before the cast below, which would make a negative size look like an enormous one.
    if (size <= 0 || !data)
        return refusal(std::string("the plug-in gave no ") + what + " to save");
    if (static_cast<std::uintmax_t>(size) > kMaxPresetFileBytes)
        return refusal(std::string("the plug-in's ") + what + " is too large for a preset file");
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

// The chunk is taken as non-const because the dispatcher's pointer is a plain void*; this is why
// the chunk presets are passed along by mutable reference. Any nonzero answer counts as accepted.
bool setChunk(AEffect& effect, int32_t index, std::vector<std::uint8_t>& chunk)
{
    return dispatch(effect, effSetChunk, index, static_cast<intptr_t>(chunk.size()), chunk.data()) != 0;
}

PresetFileRefusal noChunks(const char* what)
{
    return refusal(std::string("the plug-in does not take chunks, so it cannot load this ") + what);
}

// A plug-in says only yes or no to a chunk; what it refuses is one it cannot read.
std::string refusedChunk(const char* what, size_t bytes)
{
    return std::string("the plug-in refused the ") + what + "'s state (" + std::to_string(bytes) +
           " bytes): it cannot read it, so it is damaged or was saved by a version or plug-in this one does not know";
}

std::variant<PresetApplied, PresetFileRefusal> applyProgramChunk(AEffect& effect, ProgramChunkPreset& program,
                                                                 int32_t slot)
{
    if (!hasChunks(effect))
        return noChunks("program");
    // Remembered so that a refused chunk can put the selection back; after an accepted one the
    // slot stays selected.
    const int32_t previous = currentProgram(effect);
    selectProgram(effect, slot);
    if (!setChunk(effect, 1, program.chunk)) {
        selectProgram(effect, previous);
        return refusal(refusedChunk("program", program.chunk.size()));
    }
    return PresetApplied{"program " + inQuotes(program.name) + " into slot " + std::to_string(slot), ""};
}

std::variant<PresetApplied, PresetFileRefusal> applyBankChunk(AEffect& effect, BankChunkPreset& bank)
{
    if (!hasChunks(effect))
        return noChunks("bank");
    if (!setChunk(effect, 0, bank.chunk))
        return refusal(refusedChunk("bank", bank.chunk.size()));
    return PresetApplied{"a bank of " + std::to_string(bank.numPrograms) + " programs", ""};
}

// More values than the plug-in has parameters: not this plug-in's program,
// or one of a later version whose values would land on the wrong parameters.
std::optional<PresetFileRefusal> refuseValueCount(const AEffect& effect, const ProgramParameterPreset& program)
{
    // For a plug-in with 12 parameters, 12 values or fewer pass and 13 are refused.
    if (program.values.size() <= static_cast<std::size_t>(std::max(effect.numParams, 0)))
        return std::nullopt;
    return refusal("program " + inQuotes(program.name) + " holds " + std::to_string(program.values.size()) +
                   " parameter values; the plug-in has " + std::to_string(effect.numParams));
}

// Fewer values (an older version of the plug-in): the rest keep theirs.
std::string describeValueCount(const AEffect& effect, const ProgramParameterPreset& program)
{
    if (program.values.size() >= static_cast<std::size_t>(std::max(effect.numParams, 0)))
        return "";
    return "program " + inQuotes(program.name) + " holds " + std::to_string(program.values.size()) + " of the plug-in's " +
           std::to_string(effect.numParams) + " parameter values; the others kept theirs";
}

std::variant<PresetApplied, PresetFileRefusal> applyProgramParameters(AEffect& effect,
                                                                      const ProgramParameterPreset& program,
                                                                      int32_t slot)
{
    // Comes before the selection, so a refused program leaves the effect untouched.
    if (auto refused = refuseValueCount(effect, program))
        return *refused;
    selectProgram(effect, slot);
    setParameters(effect, slot, program.values);
    // Still reaches the right program, because setParameters selects the slot again after each
    // value.
    setProgramName(effect, program.name);
    return PresetApplied{"program " + inQuotes(program.name) + " into slot " + std::to_string(slot),
                         describeValueCount(effect, program)};
}

std::variant<PresetApplied, PresetFileRefusal> applyBankParameters(AEffect& effect, const BankParameterPreset& bank)
{
    const auto count = static_cast<int32_t>(bank.programs.size());
    // A smaller bank is accepted: 8 programs loaded into 16 slots fill 0 to 7 and leave the rest
    // alone.
    if (count > effect.numPrograms)
        return refusal("a bank of " + std::to_string(count) + " programs; the plug-in has " +
                       std::to_string(effect.numPrograms));
    // Every program is checked before any is taken: a bank loads whole or not at all.
    std::string fewer;
    for (const ProgramParameterPreset& program : bank.programs) {
        if (auto refused = refuseValueCount(effect, program))
            return *refused;
        // Keeps the notice for the first short program only, so the user gets one line however
        // many are short.
        if (fewer.empty())
            fewer = describeValueCount(effect, program);
    }
    // Read before the loop, which moves the selection with each program it fills.
    const int32_t previous = currentProgram(effect);
    // The results can be dropped: the one refusal possible here, too many values, was ruled out
    // for every program above.
    for (int32_t i = 0; i < count; ++i)
        applyProgramParameters(effect, bank.programs[static_cast<std::size_t>(i)], i);
    // A bank that stores no current program leaves the user on the one selected before the load.
    selectProgram(effect, bank.currentProgram.value_or(previous));
    return PresetApplied{"a bank of " + std::to_string(count) + " programs", fewer};
}

} // namespace

std::variant<PresetApplied, PresetFileRefusal> applyPresetFile(AEffect& effect, std::span<const std::uint8_t> bytes,
                                                               std::int32_t programSlot)
{
    PresetFileContents contents = readPresetFile(bytes, effect.uniqueID);
    if (auto* refused = std::get_if<PresetFileRefusal>(&contents))
        return *refused;
    // Banks are handled before the slot is checked, since they ignore programSlot; a bad slot does
    // not stop a bank from loading.
    if (auto* bank = std::get_if<BankChunkPreset>(&contents))
        return applyBankChunk(effect, *bank);
    if (const auto* bank = std::get_if<BankParameterPreset>(&contents))
        return applyBankParameters(effect, *bank);
    if (auto refused = refuseSlot(effect, programSlot))
        return *refused;
    if (auto* program = std::get_if<ProgramChunkPreset>(&contents))
        return applyProgramChunk(effect, *program, programSlot);
    // The other four alternatives have returned by now, so std::get finds the one it names.
    return applyProgramParameters(effect, std::get<ProgramParameterPreset>(contents), programSlot);
}

std::variant<std::vector<std::uint8_t>, PresetFileRefusal> presetFileOfProgram(AEffect& effect, std::int32_t slot)
{
    if (auto refused = refuseCounts(effect))
        return *refused;
    if (auto refused = refuseSlot(effect, slot))
        return *refused;
    const int32_t previous = currentProgram(effect);
    selectProgram(effect, slot);
    std::vector<std::uint8_t> file;
    // Held back rather than returned at once, so that the earlier program is selected again on
    // every way out.
    std::optional<PresetFileRefusal> refused;
    if (hasChunks(effect)) {
        auto chunk = chunkOf(effect, 1, "program chunk");
        if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&chunk))
            file = writeProgramChunkFile(programName(effect, slot), *bytes, effect.uniqueID, effect.version);
        else
            refused = std::get<PresetFileRefusal>(chunk);
    } else {
        file = writeProgramParameterFile(parametersOfSelected(effect, slot), effect.uniqueID, effect.version);
    }
    selectProgram(effect, previous);
    if (refused)
        return *refused;
    // The writers answer with an empty vector when the content breaks the file's limits; here that
    // becomes a message.
    if (file.empty())
        return refusal("the plug-in's program does not fit in a preset file");
    return file;
}

std::variant<std::vector<std::uint8_t>, PresetFileRefusal> presetFileOfBank(AEffect& effect)
{
    if (auto refused = refuseCounts(effect))
        return *refused;
    const int32_t current = currentProgram(effect);
    std::vector<std::uint8_t> file;
    if (hasChunks(effect)) {
        auto chunk = chunkOf(effect, 0, "bank chunk");
        // Can return directly, because fetching the bank chunk selected no other program.
        if (auto* refused = std::get_if<PresetFileRefusal>(&chunk))
            return *refused;
        file = writeBankChunkFile(current, effect.numPrograms, std::get<std::vector<std::uint8_t>>(chunk),
                                  effect.uniqueID, effect.version);
    } else {
        std::vector<ProgramParameterPreset> programs;
        for (int32_t i = 0; i < effect.numPrograms; ++i) {
            selectProgram(effect, i);
            programs.push_back(parametersOfSelected(effect, i));
        }
        // Restored before writing, so a bank the writer turns down also leaves the effect where it
        // was.
        selectProgram(effect, current);
        file = writeBankParameterFile(current, programs, effect.uniqueID, effect.version);
    }
    if (file.empty())
        return refusal("the plug-in's bank does not fit in a preset file");
    return file;
}
