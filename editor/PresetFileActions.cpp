// The editor's Load and Save spots and the program slots' file entries: the
// platform's file chooser, then the effect loads or saves the file.
#include "DualFilterEditor.h"

#include <algorithm>

namespace {

const FileTypeFilter kPresetFiles{"VST presets (.fxp, .fxb)", "*.fxp *.fxb"};
const FileTypeFilter kProgramFiles{"VST program (.fxp)", "*.fxp"};
const FileTypeFilter kAllFiles{"All files", "*"};
constexpr const char* kMessageTitle = "DualFilter";

// A program name as a file name: no directory separators.
std::string fileNameFor(const char* programName)
{
    std::string name = *programName ? programName : "DualFilter program";
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ':'; }, '-');
    return name + ".fxp";
}

} // namespace

void DualFilterEditor::setFileChooser(std::unique_ptr<FileChooser> chooser)
{
    fileChooser = std::move(chooser);
}

FileChooser& DualFilterEditor::chooser()
{
    if (!fileChooser)
        fileChooser = createPlatformFileChooser();
    return *fileChooser;
}

void DualFilterEditor::tellUser(const std::string& text)
{
    chooser().showMessage(kMessageTitle, text, systemWindow);
}

void DualFilterEditor::loadPresetFileInto(int32_t slot, BankLoad bankLoad)
{
    const FileChooserResult chosen =
        chooser().chooseFileToOpen({"Load a program (.fxp) or a bank (.fxb)", {kPresetFiles, kAllFiles}, {}, systemWindow});
    if (!chosen.path) {
        if (!chosen.message.empty())
            tellUser(chosen.message);
        return;
    }
    const PresetFileResult result = effect.loadPresetFile(*chosen.path, slot, bankLoad);
    if (!result.message.empty())
        tellUser(result.message);
}

void DualFilterEditor::saveProgramFile(int32_t slot)
{
    char name[kProgramNameSize];
    effect.panelSnapshot().programName(slot, name);
    const FileChooserResult chosen = chooser().chooseFileToSave(
        {"Save the program as .fxp", {kProgramFiles, kAllFiles}, fileNameFor(name), systemWindow});
    if (!chosen.path) {
        if (!chosen.message.empty())
            tellUser(chosen.message);
        return;
    }
    const PresetFileResult result = effect.saveProgramFile(*chosen.path, slot);
    if (!result.message.empty())
        tellUser(result.message);
}
