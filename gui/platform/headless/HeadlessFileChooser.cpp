// Without a windowing system there is no dialog to show.
#include "../../FileChooser.h"

namespace {

class NoFileChooser : public FileChooser {
public:
    FileChooserResult chooseFileToOpen(const FileChooserRequest&) override { return unavailable(); }
    FileChooserResult chooseFileToSave(const FileChooserRequest&) override { return unavailable(); }

private:
    static FileChooserResult unavailable() { return {std::nullopt, "no file chooser in this build"}; }
};

} // namespace

std::unique_ptr<FileChooser> createPlatformFileChooser()
{
    return std::make_unique<NoFileChooser>();
}
