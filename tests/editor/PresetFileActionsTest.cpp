// The Load and Save spots and the program slots' file entries, with a scripted
// file chooser in place of the platform's dialog.
#include "EditorFixture.h"

#include "ScriptedFileChooser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
