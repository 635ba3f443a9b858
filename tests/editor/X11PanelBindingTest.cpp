// Every control of the panel layout, used with a real mouse, reaches its own
// parameter and no other: a control given another's tag, or bound to the
// wrong parameter, shows here as automation of the wrong index.
#include <gtest/gtest.h>

#include "X11EditorFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// What a change of a control's parameter may bring besides, by the panel's
// own rules: moving an LFO speed ends its tempo sync.
std::set<int32_t> companionsOf(int32_t parameter)
{
    if (parameter == kSpeed)
        return {kSyncType};
    if (parameter == kSpeed2)
        return {kSyncType2};
    return {};
}

class X11PanelBindingTest : public X11EditorFixture<> {
protected:
    void SetUp() override
    {
        // The Load and Save spots find a file chooser whose user cancels.
        char pattern[] = "/tmp/panel-binding-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        chooserDirectory = pattern;
        std::ofstream(chooserDirectory / "zenity") << "#!/bin/sh\nexit 1\n";
        std::filesystem::permissions(chooserDirectory / "zenity", std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        setenv("PATH", chooserDirectory.c_str(), 1);
        X11EditorFixture::SetUp();
    }
    void TearDown() override
    {
        X11EditorFixture::TearDown();
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(chooserDirectory);
    }

    // What the user does to the control, and the value its parameter starts at
    // so that the gesture changes it.
    std::vector<UserStep> gestureFor(const PanelControl& row, float& start)
    {
        using Kind = PanelControlKind;
        const Point centre = centreOf(row.rect);
        start = 0.0f;
        switch (row.kind) {
        case Kind::knob:
            start = 0.3f;
            return {moveTo(centre), pressButton(), stay(), moveTo({centre.x, centre.y - 6}), stay(),
                    moveTo({centre.x, centre.y - 12}), releaseButton(), stay()};
        case Kind::clickArea:
            start = 0.2f;
            return clickAt(centre);
        case Kind::popupSwitch:
            return clickAt(centre, 3); // the right button steps to the next shape
        case Kind::gridSwitch:
            return clickAt({row.rect.right - 3, row.rect.bottom - 3});
        case Kind::presetGrid:
            return clickAt({row.rect.left + 60, row.rect.top + 16 + 7}); // the second slot's name
        case Kind::informationSpot:
            return then(clickAt(centre), clickAt(centre)); // shows the picture, then hides it
        case Kind::freeEnvelope:
            return {moveTo(centre), pressButton(), stay(), moveTo({centre.x + 10, centre.y - 5}), releaseButton(),
                    stay()};
        case Kind::filterTypeDisplay: {
            // A click opens the menu; then a click on an entry found on the screen.
            auto chooseEntry = [this, before = screenshot()] {
                const PanelRect menu = differingArea(before, screenshot());
                for (const UserStep& step : clickAt(menuEntryCentre(menu, 5)))
                    script.push_back(step);
            };
            return then(then(clickAt(centre), settle()), {runHere(chooseEntry)});
        }
        case Kind::onOffButton:
        case Kind::meter:
        case Kind::valueDisplay:
            return clickAt(centre);
        }
        return {};
    }

    std::filesystem::path chooserDirectory;
    std::string savedPath;
};

TEST_F(X11PanelBindingTest, EachControlReachesItsOwnParameterAndNoOther)
{
    openEditor();
    settledScreen();
    for (int number = 1; number <= kNumPanelControls; ++number) {
        const PanelControl& row = kPanelControls[number - 1];
        SCOPED_TRACE("panel control " + std::to_string(number));
        // A linked cutoff would move the other one.
        plugin->setParameter(kLink, 0.0f);
        float start = 0.0f;
        const std::vector<UserStep> gesture = gestureFor(row, start);
        const bool changesParameter = row.parameter != kNoParameter && row.kind != PanelControlKind::valueDisplay;
        if (changesParameter)
            plugin->setParameter(row.parameter, start);
        plugin->clearAutomation();

        ASSERT_TRUE(play(gesture));
        settledScreen();

        const std::vector<int32_t> reached = automatedParameters();
        if (!changesParameter) {
            EXPECT_TRUE(reached.empty()) << "parameter " << reached.front();
            continue;
        }
        const std::set<int32_t> allowed = [&] {
            std::set<int32_t> set = companionsOf(row.parameter);
            set.insert(row.parameter);
            return set;
        }();
        EXPECT_TRUE(std::find(reached.begin(), reached.end(), row.parameter) != reached.end())
            << "parameter " << row.parameter << " was not reached";
        for (int32_t index : reached)
            EXPECT_TRUE(allowed.count(index)) << "parameter " << index << " was reached too";
        EXPECT_NE(plugin->getParameter(row.parameter), start) << "parameter " << row.parameter;
    }
    plugin->dispatch(effEditClose);
}

} // namespace
