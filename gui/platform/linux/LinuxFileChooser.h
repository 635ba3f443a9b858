// The desktop's file dialog on Linux: zenity (GNOME and most desktops) or,
// without it, kdialog (KDE), found on PATH and run as a child process.
#pragma once

#include "../../FileChooser.h"

class LinuxFileChooser : public FileChooser {
public:
    static constexpr const char* kNoChooserMessage = "no file chooser: install zenity or kdialog";

    FileChooserResult chooseFileToOpen(const FileChooserRequest& request) override;
    FileChooserResult chooseFileToSave(const FileChooserRequest& request) override;
    void showMessage(const std::string& title, const std::string& text, void* ownerWindow) override;
};
