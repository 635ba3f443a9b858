// The platform's own dialog for picking a file to open or to save, used on
// the GUI thread only; nothing on the audio path may call it. Where the
// dialog is a program of its own (Linux) the host's GUI thread goes on while
// the user chooses, and the answer comes at a later idle. Tests replace it.
#pragma once

#include <functional>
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

// Receives what the user chose, on the GUI thread.
using FileChosen = std::function<void(const FileChooserResult&)>;

class FileChooser {
public:
    // A dialog still open goes away unanswered.
    virtual ~FileChooser() = default;
    // Starts the dialog; `done` runs with the answer, at once where the
    // platform's dialog is modal or none could be shown, else from a later
    // poll. While one dialog is open, another request is answered at once as
    // cancelled: the user is still looking at the first.
    virtual void chooseFileToOpen(const FileChooserRequest& request, FileChosen done) = 0;
    // The dialog asks before an existing file is chosen for overwriting.
    virtual void chooseFileToSave(const FileChooserRequest& request, FileChosen done) = 0;
    // Tells the user, in the platform's own message box, why a file could not
    // be used, without waiting for the box to close; false if there is no
    // message box to show, so the caller shows the text itself.
    virtual bool showMessage(const std::string& title, const std::string& text, void* ownerWindow) = 0;
    // At the GUI thread's idle: delivers the answer of a dialog that ended.
    virtual void poll() {}
    // The window the dialogs belong to goes: they close unanswered.
    virtual void cancel() {}
};

// Defined by the backend library the binary links, like createNativeWindow.
std::unique_ptr<FileChooser> createPlatformFileChooser();
