// Preset files a panel loads and saves: through the effect's own record, as a
// host would load them, and saved from the program record without selecting it.
#include "DualFilter.h"

#include "ParameterRanges.h"
#include "PresetTransfer.h"
#include "StateChunk.h"

namespace {

PresetFileResult refused(const std::filesystem::path& path, const std::string& why)
{
    return {false, path.string() + ": " + why};
}

} // namespace

// With oneSlot, a bank chunk is decoded here and gives up a single program; other files go through
// applyPresetFile. The refusals up to that call come before any program is written.
PresetFileResult DualFilter::loadPresetFile(const std::filesystem::path& path, int32_t slot, BankLoad bankLoad)
{
    if (slot < 0 || slot >= kNumPrograms)
        return refused(path, "there is no program slot " + std::to_string(slot));
    const auto bytes = ::loadPresetFile(path);
    if (const auto* refusal = std::get_if<PresetFileRefusal>(&bytes))
        return refused(path, refusal->message);
    const auto& fileBytes = std::get<std::vector<uint8_t>>(bytes);
    if (bankLoad == BankLoad::oneSlot) {
        const PresetFileContents contents = readPresetFile(fileBytes, getAeffect()->uniqueID);
        if (const auto* bank = std::get_if<BankChunkPreset>(&contents)) {
            const std::optional<BankState> decoded = decodeBank(bank->chunk);
            if (!decoded)
                return refused(path, "the bank's programs are damaged or of an unknown version");
            // The bank's program of the slot's own number: slot 3 takes programs[3], which the
            // message counts as program 4.
            const DualFilterProgram& chosen = decoded->programs[static_cast<size_t>(slot)];
            char name[kProgramNameSize];
            loadProgramName(chosen, name);
            ::copyProgram(chosen, programs[slot]);
            snapshot.namesChanged();
            // The copy changes only the stored record; selecting the current program again makes
            // its new values take effect.
            if (slot == getProgram())
                setProgram(slot);
            return {true, path.string() + " holds a bank: only its program " + std::to_string(slot + 1) + " (\"" +
                              name + "\") was loaded, into this slot. Load a whole bank with Load."};
        }
        // A bank of plain parameters is turned away before applyPresetFile could replace more than
        // the slot. Whatever else was read goes on below.
        if (std::holds_alternative<BankParameterPreset>(contents))
            return refused(path, "this file holds a bank: load it with Load");
    }
    const auto applied = applyPresetFile(*getAeffect(), fileBytes, slot);
    if (const auto* refusal = std::get_if<PresetFileRefusal>(&applied))
        return refused(path, refusal->message);
    // Loaded as it is; the user hears of what no control gives.
    std::string report = std::get<PresetApplied>(applied).notice;
    // All programs are checked, not just the slot's, so a value that lay outside its range before
    // the load is reported too.
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        char name[kProgramNameSize];
        loadProgramName(programs[p], name);
        for (const ParameterRecord& record : kParameters)
            if (isStored(record))
                if (const std::string line = describeValueOutsideRange(p, name, record, loadValue(programs[p], record));
                    !line.empty())
                    report += (report.empty() ? "" : "\n") + line;
    }
    // An empty message with done set means there is nothing to tell the user.
    if (report.empty())
        return {true, {}};
    return {true, path.string() + ": loaded, but:\n" + report};
}

// Builds the whole file in memory before savePresetFile touches the path, so running out of memory
// while encoding leaves the disk as it was.
PresetFileResult DualFilter::saveProgramFile(const std::filesystem::path& path, int32_t slot)
{
    if (slot < 0 || slot >= kNumPrograms)
        return refused(path, "there is no program slot " + std::to_string(slot));
    std::vector<uint8_t> file;
    try {
        // The name and the encoded values both come from this one copy, whatever is edited in the
        // slot meanwhile.
        DualFilterProgram record;
        ::copyProgram(programs[slot], record);
        char name[kProgramNameSize];
        loadProgramName(record, name);
        file = writeProgramChunkFile(name, encodeProgram(record), getAeffect()->uniqueID, getAeffect()->version);
    } catch (const std::bad_alloc&) {
        return refused(path, "not enough memory to write the program");
    }
    // An empty result is how writeProgramChunkFile reports a program that does not fit.
    if (file.empty())
        return refused(path, "the program does not fit in a preset file");
    // savePresetFile answers with a refusal only when it fails; no refusal means the file was
    // saved.
    if (const auto refusal = savePresetFile(path, file))
        return refused(path, refusal->message);
    return {true, {}};
}
