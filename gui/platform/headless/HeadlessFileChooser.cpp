// Without a windowing system there is no dialog to show.
#include "../../FileChooser.h"

#include <cstdio>

namespace {

class NoFileChooser : public FileChooser {
public:
    FileChooserResult chooseFileToOpen(const FileChooserRequest&) override { return unavailable(); }
    FileChooserResult chooseFileToSave(const FileChooserRequest&) override { return unavailable(); }
    void showMessage(const std::string& title, const std::string& text, void*) override
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }

private:
    static FileChooserResult unavailable() { return {std::nullopt, "no file chooser in this build"}; }
};

} // namespace

std::unique_ptr<FileChooser> createPlatformFileChooser()
{
    return std::make_unique<NoFileChooser>();
}
