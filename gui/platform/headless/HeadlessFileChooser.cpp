// Without a windowing system there is no dialog or message box to show: the
// editor shows its messages in the panel.
#include "../../FileChooser.h"

namespace {

class NoFileChooser : public FileChooser {
public:
    void chooseFileToOpen(const FileChooserRequest&, FileChosen done) override { done(unavailable()); }
    void chooseFileToSave(const FileChooserRequest&, FileChosen done) override { done(unavailable()); }
    bool showMessage(const std::string&, const std::string&, void*) override { return false; }

private:
    static FileChooserResult unavailable() { return {std::nullopt, "no file chooser in this build"}; }
};

} // namespace

std::unique_ptr<FileChooser> createPlatformFileChooser()
{
    return std::make_unique<NoFileChooser>();
}
