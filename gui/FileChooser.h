// The platform's own dialog for picking a file to open or to save. It runs
// on the GUI thread and blocks it while the user chooses, as modal dialogs
// do; nothing on the audio path may call it. Tests replace it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FileTypeFilter {
    std::string name;     // "Preset files"
    std::string patterns; // space-separated, "*.fxp *.fxb"
};

struct FileChooserRequest {
    std::string title;
    std::vector<FileTypeFilter> filters;
    // Preselected name (or path) for the file; may be empty.
    std::string suggestedName;
    // The system window the dialog belongs to (an HWND on Windows); may be null.
    void* ownerWindow = nullptr;
};

struct FileChooserResult {
    // Absent when the user cancelled or no dialog could be shown.
    std::optional<std::string> path;
    // One line for the user when no dialog could be shown; empty otherwise.
    std::string message;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual FileChooserResult chooseFileToOpen(const FileChooserRequest& request) = 0;
    // The dialog asks before an existing file is chosen for overwriting.
    virtual FileChooserResult chooseFileToSave(const FileChooserRequest& request) = 0;
    // Tells the user, in the platform's own message box, why a file could not
    // be used; where there is none, on standard error.
    virtual void showMessage(const std::string& title, const std::string& text, void* ownerWindow) = 0;
};

// Defined by the backend library the binary links, like createNativeWindow.
std::unique_ptr<FileChooser> createPlatformFileChooser();
