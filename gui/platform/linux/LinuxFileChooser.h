// The desktop's file dialog on Linux: zenity (GNOME and most desktops) or,
// without it, kdialog (KDE), found on PATH and run as a child process beside
// the host, which the GUI thread's idle polls. Dialogs and message boxes are
// attached to the host's window where the tool can be told of it.
#pragma once

#include "../../FileChooser.h"
#include "ChildProcess.h"

#include <memory>
#include <vector>

class LinuxFileChooser : public FileChooser {
public:
    static constexpr const char* kNoChooserMessage = "no file chooser: install zenity or kdialog";

    // windowIdOf gives the X window id a dialog is to be attached to for the
    // request's owner window (0 for none); without it, none is given.
    explicit LinuxFileChooser(std::function<unsigned long(void*)> windowIdOf = {});
    ~LinuxFileChooser() override;

    void chooseFileToOpen(const FileChooserRequest& request, FileChosen done) override;
    void chooseFileToSave(const FileChooserRequest& request, FileChosen done) override;
    bool showMessage(const std::string& title, const std::string& text, void* ownerWindow) override;
    void poll() override;
    void cancel() override;

private:
    void choose(const FileChooserRequest& request, bool save, FileChosen done);
    unsigned long attachTo(void* ownerWindow) const;

    std::function<unsigned long(void*)> windowIdOf;
    std::unique_ptr<RunningChild> dialog;
    std::string dialogTool;
    FileChosen answer;
    std::vector<std::unique_ptr<RunningChild>> messageBoxes;
};
