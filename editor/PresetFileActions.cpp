// The editor's Load and Save spots and the program slots' file entries: the
// platform's file chooser, then the preset file through the effect's own
// record, as a host would load it.
#include "DualFilterEditor.h"

#include "DualFilter.h"
#include "ParameterRanges.h"
#include "PresetTransfer.h"

#include <algorithm>

namespace {

const FileTypeFilter kPresetFiles{"VST presets (.fxp, .fxb)", "*.fxp *.fxb"};
const FileTypeFilter kProgramFiles{"VST program (.fxp)", "*.fxp"};
const FileTypeFilter kAllFiles{"All files", "*"};
constexpr const char* kMessageTitle = "DualFilter";

// A program name as a file name: no directory separators.
std::string fileNameFor(const char* programName)
{
    // An empty program name would leave nothing but the extension, so a fixed name stands in. As
    // an example, "A/B:1" becomes "A-B-1.fxp".
    std::string name = *programName ? programName : "DualFilter program";
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ':'; }, '-');
    return name + ".fxp";
}

} // namespace

// Replaces the chooser in use; after a null one, the next call of chooser() makes the platform's
// own.
void DualFilterEditor::setFileChooser(std::unique_ptr<FileChooser> chooser)
{
    fileChooser = std::move(chooser);
}

FileChooser& DualFilterEditor::chooser()
{
    // Made on first use, so a chooser set beforehand keeps the platform's from being created at
    // all.
    if (!fileChooser)
        fileChooser = createPlatformFileChooser();
    return *fileChooser;
}

void DualFilterEditor::tellUser(const std::string& text)
{
    chooser().showMessage(kMessageTitle, text, systemWindow);
}

// Choosing, reading and applying each end the load on failure, and nothing reaches the effect
// before the file has been read.
void DualFilterEditor::loadPresetFileInto(int32_t slot)
{
    const FileChooserResult chosen =
        chooser().chooseFileToOpen({"Load a program (.fxp) or a bank (.fxb)", {kPresetFiles, kAllFiles}, {}, systemWindow});
    // No path and no message ends the load quietly; only a message from the chooser itself is
    // shown.
    if (!chosen.path) {
        if (!chosen.message.empty())
            tellUser(chosen.message);
        return;
    }
    const auto bytes = loadPresetFile(*chosen.path);
    if (const auto* refusal = std::get_if<PresetFileRefusal>(&bytes)) {
        tellUser(*chosen.path + ": " + refusal->message);
        return;
    }
    const auto applied = applyPresetFile(*dualFilter.getAeffect(), std::get<std::vector<uint8_t>>(bytes), slot);
    if (const auto* refusal = std::get_if<PresetFileRefusal>(&applied)) {
        tellUser(*chosen.path + ": " + refusal->message);
        return;
    }
    // Loaded as it is; the user hears of what no control gives.
    std::string report = std::get<PresetApplied>(applied).notice;
    // A bank can fill more than the chosen slot, so the stored values of every program are
    // checked, each against its own record.
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        char name[kProgramNameSize];
        loadProgramName(dualFilter.program(p), name);
        for (const ParameterRecord& record : kParameters)
            if (isStored(record))
                if (const std::string line =
                        describeValueOutsideRange(p, name, record, loadValue(dualFilter.program(p), record));
                    !line.empty())
                    report += (report.empty() ? "" : "\n") + line;
    }
    // The notice comes first, then one line for each value out of range; with neither, a
    // successful load stays silent.
    if (!report.empty())
        tellUser(*chosen.path + ": loaded, but:\n" + report);
}

// The slot's name only suggests the file name; the user may pick another without renaming the
// program.
void DualFilterEditor::saveProgramFile(int32_t slot)
{
    char name[kProgramNameSize];
    loadProgramName(dualFilter.program(slot), name);
    const FileChooserResult chosen = chooser().chooseFileToSave(
        {"Save the program as .fxp", {kProgramFiles, kAllFiles}, fileNameFor(name), systemWindow});
    if (!chosen.path) {
        if (!chosen.message.empty())
            tellUser(chosen.message);
        return;
    }
    // Built after the chooser returns, so the file holds the program as it is then, and a
    // cancelled save builds nothing.
    const auto bytes = presetFileOfProgram(*dualFilter.getAeffect(), slot);
    if (const auto* refusal = std::get_if<PresetFileRefusal>(&bytes)) {
        tellUser(refusal->message);
        return;
    }
    // The result holds a value only on failure, so a successful save says nothing.
    if (const auto refusal = savePresetFile(*chosen.path, std::get<std::vector<uint8_t>>(bytes)))
        tellUser(*chosen.path + ": " + refusal->message);
}
