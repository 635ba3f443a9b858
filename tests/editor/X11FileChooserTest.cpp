// The Save spot clicked in a real X server, with a zenity on PATH that waits
// for the test's word before it answers: the host's idle goes on meanwhile,
// the dialog is attached to the host's window, and its answer is used at an
// idle after it comes.
#include <gtest/gtest.h>

#include "X11EditorFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kSaveSpot = 11;

class X11FileChooserTest : public X11EditorFixture<> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/x11-file-chooser-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // Gives up after about ten seconds, so an editor that waited for it
        // fails instead of hanging.
        std::ofstream(directory / "zenity")
            << "#!/bin/sh\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << arguments().string() << "'\n"
            << "i=0; while [ ! -e '" << go().string()
            << "' ]; do i=$((i+1)); [ $i -gt 1000 ] && exit 1; /bin/sleep 0.01; done\n"
            << "printf '%s\\n' '" << saved().string() << "'\n";
        std::filesystem::permissions(directory / "zenity", std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        setenv("PATH", directory.c_str(), 1);
        X11EditorFixture::SetUp();
    }
    void TearDown() override
    {
        X11EditorFixture::TearDown();
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path arguments() const { return directory / "arguments"; }
    std::filesystem::path go() const { return directory / "go"; }
    std::filesystem::path saved() const { return directory / "saved.fxp"; }

    std::filesystem::path directory;
    std::string savedPath;
};

TEST_F(X11FileChooserTest, TheHostIdlesOnWhileTheUserChoosesAndTheAnswerIsUsedWhenItComes)
{
    openEditor();
    settledScreen();
    ASSERT_TRUE(play(clickAt(centreOf(kPanelControls[kSaveSpot - 1].rect))));
    ASSERT_TRUE(idleUntil([&] { return std::filesystem::exists(arguments()); })) << "the dialog started";
    idleUntil([] { return false; }, 5);
    EXPECT_FALSE(std::filesystem::exists(saved())) << "idles went on, and nothing was saved before the answer";

    std::vector<std::string> given;
    std::ifstream list(arguments());
    for (std::string line; std::getline(list, line);)
        given.push_back(line);
    EXPECT_NE(std::find(given.begin(), given.end(), "--save"), given.end());
    EXPECT_NE(std::find(given.begin(), given.end(), "--attach=" + std::to_string(parent)), given.end())
        << "attached to the host's top-level window";

    std::ofstream{go()};
    EXPECT_TRUE(idleUntil([&] { return std::filesystem::exists(saved()); })) << "an idle used the answer";
    plugin->dispatch(effEditClose);
}

} // namespace
