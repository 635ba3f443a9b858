// The editor's Load and Save spots and the program slots' file entries: the
// platform's file chooser, then the effect loads or saves the file. The chooser answers at a later idle where
// it runs beside the host, so the host's window never waits for the user.
#include "DualFilterEditor.h"

#include "CPanelMessage.h"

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
    if (chooser().showMessage(kMessageTitle, text, systemWindow) || !frame)
        return;
    // No message box on this system: the panel shows it, one message at a time.
    for (int32_t i = 0; i < frame->getNbViews(); ++i)
        if (auto* shown = dynamic_cast<CPanelMessage*>(frame->getView(i))) {
            shown->setText(text);
            return;
        }
    frame->addView(new CPanelMessage(frame->getViewSize(), text));
}

void DualFilterEditor::loadPresetFileInto(int32_t slot, BankLoad bankLoad)
{
    const FileChooserRequest request{
        "Load a program (.fxp) or a bank (.fxb)", {kPresetFiles, kAllFiles}, {}, systemWindow};
    chooser().chooseFileToOpen(request, [this, slot, bankLoad](const FileChooserResult& chosen) {
        if (!chosen.path) {
            if (!chosen.message.empty())
                tellUser(chosen.message);
            return;
        }
        const PresetFileResult result = effect.loadPresetFile(*chosen.path, slot, bankLoad);
        if (!result.message.empty())
            tellUser(result.message);
        showSnapshot();
    });
}

void DualFilterEditor::saveProgramFile(int32_t slot)
{
    char name[kProgramNameSize];
    effect.panelSnapshot().programName(slot, name);
    const FileChooserRequest request{
        "Save the program as .fxp", {kProgramFiles, kAllFiles}, fileNameFor(name), systemWindow};
    chooser().chooseFileToSave(request, [this, slot](const FileChooserResult& chosen) {
        if (!chosen.path) {
            if (!chosen.message.empty())
                tellUser(chosen.message);
            return;
        }
        const PresetFileResult result = effect.saveProgramFile(*chosen.path, slot);
        if (!result.message.empty())
            tellUser(result.message);
    });
}
