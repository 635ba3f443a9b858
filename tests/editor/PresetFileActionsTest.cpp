// The Load and Save spots and the program slots' file entries, with a scripted
// file chooser in place of the platform's dialog.
#include "EditorFixture.h"

#include "CPanelMessage.h"
#include "PresetTransfer.h"
#include "ScriptedFileChooser.h"
#include "platform/linux/LinuxFileChooser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr int kLoadSpotNumber = 10;
constexpr int kSaveSpotNumber = 11;

struct PresetFileFixture : EditorFixture {
    ScriptedFileChooser* chooser = nullptr;
    std::filesystem::path directory;

    PresetFileFixture()
    {
        char pattern[] = "/tmp/preset-actions-XXXXXX";
        directory = mkdtemp(pattern);
        open();
        auto scripted = std::make_unique<ScriptedFileChooser>();
        chooser = scripted.get();
        editor->setFileChooser(std::move(scripted));
    }
    ~PresetFileFixture() { std::filesystem::remove_all(directory); }

    void clickSpot(int number)
    {
        const CRect& r = control(number)->getViewSize();
        click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
};

TEST(EditorPresetFiles, SaveAndLoadThroughTheSpotsAndTheSlotMenu)
{
    PresetFileFixture fx;
    fx.effect->setParameter(kCutoff, 0.3f);
    fx.effect->setParameter(kFilterType, 9.0f);
    char name[] = "Slow/Sweep";
    fx.effect->setProgramName(name);
    const std::string file = (fx.directory / "sweep.fxp").string();

    fx.chooser->answerPath(file);
    fx.clickSpot(kSaveSpotNumber);
    ASSERT_EQ(fx.chooser->calls.size(), 1u);
    EXPECT_EQ(fx.chooser->calls[0].purpose, ScriptedFileChooser::Purpose::save);
    EXPECT_EQ(fx.chooser->calls[0].request.suggestedName, "Slow-Sweep.fxp") << "no directory in a suggested name";
    ASSERT_TRUE(std::filesystem::exists(file));

    // The Load spot brings it back into the current program.
    fx.effect->setParameter(kCutoff, 0.9f);
    fx.effect->setParameter(kFilterType, 2.0f);
    fx.chooser->answerPath(file);
    fx.clickSpot(kLoadSpotNumber);
    EXPECT_EQ(fx.effect->getParameter(kCutoff), 0.3f);
    EXPECT_EQ(fx.effect->getParameter(kFilterType), 9.0f);
    EXPECT_EQ(fx.control(21)->getValue(), 0.3f) << "the panel shows the loaded program";

    // A slot's menu loads into that slot, which becomes the current program,
    // and saves that slot's program.
    fx.chooser->answerPath(file);
    fx.editor->presetMenuChosen(5, PresetMenuEntry::loadFile);
    EXPECT_EQ(fx.effect->getProgram(), 5);
    EXPECT_STREQ(fx.effect->program(5).name, "Slow/Sweep");
    const std::string other = (fx.directory / "five.fxp").string();
    fx.chooser->answerPath(other);
    fx.editor->presetMenuChosen(5, PresetMenuEntry::saveFile);
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(fx.chooser->messages.empty());
}

// Saving a slot that is not the current program reads its record: the
// effect stays on its program and the host hears no program change.
TEST(EditorPresetFiles, SavingAnotherSlotLeavesTheCurrentProgramAlone)
{
    PresetFileFixture fx;
    storeValue(fx.effect->program(5), kParameters[kCutoff], 0.25f);
    fx.selectProgram(2);
    fx.set(kCutoff, 0.75f);
    fx.events.clear();
    const std::string file = (fx.directory / "five.fxp").string();
    fx.chooser->answerPath(file);
    fx.editor->presetMenuChosen(5, PresetMenuEntry::saveFile);
    EXPECT_EQ(fx.effect->getProgram(), 2);
    EXPECT_EQ(fx.effect->getParameter(kCutoff), 0.75f);
    EXPECT_TRUE(fx.hostCalls(audioMasterUpdateDisplay).empty()) << "no program change reached the host";

    fx.chooser->answerPath(file);
    fx.editor->presetMenuChosen(9, PresetMenuEntry::loadFile);
    EXPECT_EQ(fx.effect->getParameter(kCutoff), 0.25f) << "the file holds program 5";
}

// A bank given to a slot's "load" fills only that slot, with the bank's
// program of the same number, and says so; the Load spot loads whole banks.
TEST(EditorPresetFiles, ABankGivenToASlotLoadsOnlyThatSlotsProgram)
{
    PresetFileFixture fx;
    DualFilter source(&RecordingEditorHost::callback);
    for (int32_t p = 0; p < kNumPrograms; ++p)
        setProgramNameText(source.program(p), ("Bank " + std::to_string(p)).c_str());
    storeValue(source.program(6), kParameters[kReso], 0.875f);
    const auto bank = presetFileOfBank(*source.getAeffect());
    const std::string file = (fx.directory / "bank.fxb").string();
    ASSERT_FALSE(savePresetFile(file, std::get<std::vector<uint8_t>>(bank)).has_value());
    char renamed[] = "Mine";
    fx.selectProgram(3);
    fx.effect->setProgramName(renamed);

    fx.chooser->answerPath(file);
    fx.editor->presetMenuChosen(6, PresetMenuEntry::loadFile);
    EXPECT_STREQ(fx.effect->program(6).name, "Bank 6");
    EXPECT_EQ(loadValue(fx.effect->program(6), kParameters[kReso]), 0.875f);
    EXPECT_STREQ(fx.effect->program(3).name, "Mine") << "other programs stay";
    EXPECT_STREQ(fx.effect->program(0).name, "Init");
    EXPECT_EQ(fx.effect->getProgram(), 3);
    ASSERT_EQ(fx.chooser->messages.size(), 1u);
    EXPECT_NE(fx.chooser->messages[0].find("only its program 7 (\"Bank 6\")"), std::string::npos)
        << fx.chooser->messages[0];

    // Into the current slot: its values take effect at once.
    fx.chooser->answerPath(file);
    fx.editor->presetMenuChosen(3, PresetMenuEntry::loadFile);
    EXPECT_STREQ(fx.effect->program(3).name, "Bank 3");
    EXPECT_EQ(fx.effect->getProgram(), 3);

    fx.chooser->answerPath(file);
    fx.clickSpot(kLoadSpotNumber);
    EXPECT_STREQ(fx.effect->program(0).name, "Bank 0") << "the Load spot takes the whole bank";
}

TEST(EditorPresetFiles, RefusalsCancelsAndMissingChoosersTellTheUserOrNothing)
{
    PresetFileFixture fx;
    const std::string garbage = (fx.directory / "garbage.fxp").string();
    std::ofstream(garbage) << "not a preset at all";
    fx.effect->setParameter(kCutoff, 0.4f);

    fx.chooser->answerPath(garbage);
    fx.clickSpot(kLoadSpotNumber);
    ASSERT_EQ(fx.chooser->messages.size(), 1u);
    EXPECT_NE(fx.chooser->messages[0].find(garbage), std::string::npos) << fx.chooser->messages[0];
    EXPECT_EQ(fx.effect->getParameter(kCutoff), 0.4f) << "a refused file changes nothing";

    fx.chooser->answerCancel();
    fx.clickSpot(kLoadSpotNumber);
    fx.chooser->answerCancel();
    fx.clickSpot(kSaveSpotNumber);
    EXPECT_EQ(fx.chooser->messages.size(), 1u) << "a cancel says nothing";

    fx.chooser->answerUnavailable("no file chooser: install zenity or kdialog");
    fx.clickSpot(kSaveSpotNumber);
    ASSERT_EQ(fx.chooser->messages.size(), 2u);
    EXPECT_NE(fx.chooser->messages[1].find("install zenity"), std::string::npos);
}

// The desktop's own chooser, with PATH holding only the tools a test puts
// in the fixture's directory.
struct DesktopChooserFixture : PresetFileFixture {
    std::string savedPath;

    DesktopChooserFixture()
    {
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        setenv("PATH", directory.c_str(), 1);
        editor->setFileChooser(std::make_unique<LinuxFileChooser>());
    }
    ~DesktopChooserFixture() { setenv("PATH", savedPath.c_str(), 1); }

    CPanelMessage* panelMessage() const
    {
        CFrame* frame = editor->getFrame();
        for (int32_t i = 0; i < frame->getNbViews(); ++i)
            if (auto* message = dynamic_cast<CPanelMessage*>(frame->getView(i)))
                return message;
        return nullptr;
    }
};

TEST(EditorPresetFiles, TheHostIdlesOnWhileTheUserChoosesAndTheChoiceIsAppliedWhenMade)
{
    DesktopChooserFixture fx;
    const std::string file = (fx.directory / "later.fxp").string();
    const std::string go = (fx.directory / "go").string();
    // A zenity that answers once the test lets it, or cancels after about
    // ten seconds: an editor that waited for it fails instead of hanging.
    std::ofstream(fx.directory / "zenity")
        << "#!/bin/sh\n"
        << "i=0; while [ ! -e '" << go << "' ]; do i=$((i+1)); [ $i -gt 1000 ] && exit 1; /bin/sleep 0.01; done\n"
        << "printf '%s\\n' '" << file << "'\n";
    std::filesystem::permissions(fx.directory / "zenity", std::filesystem::perms::owner_all);

    fx.clickSpot(kSaveSpotNumber); // the click is taken at an idle, which returns
    for (int i = 0; i < 5; ++i)
        fx.editor->idle();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is saved before the user has chosen";

    std::ofstream{go};
    for (int i = 0; i < 5000 && !std::filesystem::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        fx.editor->idle();
    }
    EXPECT_TRUE(std::filesystem::exists(file)) << "an idle after the choice saved the program";
    EXPECT_EQ(fx.panelMessage(), nullptr);
}

TEST(EditorPresetFiles, WithoutAnyChooserThePanelTellsTheUserUntilClicked)
{
    DesktopChooserFixture fx;
    fx.clickSpot(kLoadSpotNumber);
    CPanelMessage* message = fx.panelMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getText(), LinuxFileChooser::kNoChooserMessage);
    fx.clickSpot(kSaveSpotNumber);
    EXPECT_EQ(fx.panelMessage(), message) << "one message at a time";

    const CRect& r = message->getViewSize();
    fx.click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    EXPECT_EQ(fx.panelMessage(), nullptr) << "a click took it away";
}

// A file is loaded as it is, values no control gives included; the user is
// told which they are and what they do.
TEST(EditorPresetFiles, LoadNamesValuesOutsideTheirRanges)
{
    PresetFileFixture fx;
    fx.effect->setParameter(kFilterType, 99.0f);
    fx.effect->setParameter(kCutoff, 1.0e30f);
    const std::string file = (fx.directory / "wild.fxp").string();
    fx.chooser->answerPath(file);
    fx.clickSpot(kSaveSpotNumber);

    fx.effect->setProgram(2);
    fx.chooser->answerPath(file);
    fx.clickSpot(kLoadSpotNumber);
    EXPECT_EQ(fx.effect->getParameter(kFilterType), 99.0f);
    ASSERT_EQ(fx.chooser->messages.size(), 1u);
    const std::string& message = fx.chooser->messages[0];
    for (const char* line : {"program 2 \"Init\": Filter Type 99 is outside a whole number 0 to 14: no filter type: "
                             "that unit is silent",
                             "program 2 \"Init\": Cutoff 1e+30 is outside 0 to 1: beyond what its control reaches"})
        EXPECT_NE(message.find(line), std::string::npos) << message;
}

} // namespace
