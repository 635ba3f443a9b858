// A host may close the editor from its idle callback, which a control's
// mouse loop calls while the user holds the button. Every kind of loop must
// come out of that cleanly, and the editor must open again afterwards.
#include <gtest/gtest.h>

#include "X11EditorFixture.h"

#include <ostream>

namespace {

struct HeldGesture {
    const char* name;
    int control;       // panel number, 1 to 62
    Point offset;      // of the press from the control's centre
    unsigned int button;
    Point drag;        // where the held pointer moves by, twice
    int32_t enable;    // a switch the control needs on, or kNoParameter
};

void PrintTo(const HeldGesture& gesture, std::ostream* out)
{
    *out << gesture.name;
}

// The preset grid's slot 0 menu button lies 117 pixels right of the grid's
// left edge, in its first row.
const HeldGesture kHeldGestures[] = {
    {"KnobDrag", 21, {0, 0}, 1, {0, -10}, kNoParameter},
    {"SyncGrid", 29, {0, 0}, 1, {8, 4}, kNoParameter},
    {"FreeEnvelopePainting", 19, {0, 0}, 1, {10, 5}, kFreeEnvOn},
    {"FilterTypeMenu", 13, {0, 0}, 1, {0, 20}, kNoParameter},
    {"FilterTypeMenuByRightButton", 30, {0, 0}, 3, {0, -20}, kNoParameter},
    {"LfoWavePopup", 17, {0, 0}, 1, {5, 10}, kNoParameter},
    {"PresetSlotMenu", 12, {117 - (581 - 51) / 2, 7 - (255 - 193) / 2}, 1, {5, 10}, kNoParameter},
};

class X11CloseInsideMouseLoopTest : public X11EditorFixture<::testing::TestWithParam<HeldGesture>> {};

TEST_P(X11CloseInsideMouseLoopTest, TheHostClosesTheEditorWhileTheButtonIsHeld)
{
    const HeldGesture& gesture = GetParam();
    if (gesture.enable != kNoParameter)
        plugin->setParameter(gesture.enable, 1.0f);
    openEditor();
    settledScreen();

    const Point centre = centreOf(kPanelControls[gesture.control - 1].rect);
    const Point press{centre.x + gesture.offset.x, centre.y + gesture.offset.y};
    const Point once{press.x + gesture.drag.x, press.y + gesture.drag.y};
    const Point twice{once.x + gesture.drag.x, once.y + gesture.drag.y};
    bool closed = false;
    ASSERT_TRUE(play({moveTo(press), pressButton(gesture.button), stay(), stay(), moveTo(once), stay(),
                      moveTo(twice), releaseButton(gesture.button), stay(), stay()},
                     [&] {
                         if (closed)
                             return;
                         plugin->dispatch(effEditClose);
                         closed = true;
                     }));
    ASSERT_TRUE(closed) << "the press started a loop that let the host idle";
    idleUntil([] { return false; }, 5);
    XSync(display, False);
    EXPECT_TRUE(childrenOfParent().empty()) << "the editor's window went with the close";

    openEditor();
    const std::vector<uint32_t> shown = settledScreen();
    EXPECT_NE(shown, std::vector<uint32_t>(shown.size(), 0u)) << "the panel is drawn again";
    plugin->dispatch(effEditClose);
}

INSTANTIATE_TEST_SUITE_P(Loops, X11CloseInsideMouseLoopTest, ::testing::ValuesIn(kHeldGestures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
