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
    const Point centre = centreOf(kPanelControls[gesture.control - 1].rect);
    const Point press{centre.x + gesture.offset.x, centre.y + gesture.offset.y};
    const Point once{press.x + gesture.drag.x, press.y + gesture.drag.y};
    const Point twice{once.x + gesture.drag.x, once.y + gesture.drag.y};

    // Some hosts open the editor again at once, in the same callback.
    for (bool reopenInside : {false, true}) {
        SCOPED_TRACE(reopenInside ? "closed and opened again inside the loop" : "closed inside the loop");
        openEditor();
        settledScreen();
        bool closed = false;
        ASSERT_TRUE(play({moveTo(press), pressButton(gesture.button), stay(), stay(), moveTo(once), stay(),
                          moveTo(twice), releaseButton(gesture.button), stay(), stay()},
                         [&] {
                             if (closed)
                                 return;
                             plugin->dispatch(effEditClose);
                             if (reopenInside)
                                 plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(parent)));
                             closed = true;
                         }));
        ASSERT_TRUE(closed) << "the press started a loop that let the host idle";
        idleUntil([] { return false; }, 5);
        XSync(display, False);
        const std::vector<Window> left = childrenOfParent();
        ASSERT_EQ(left.size(), reopenInside ? 1u : 0u) << "only an open editor has a window";

        if (reopenInside)
            editorWindow = left.front();
        else
            openEditor();
        const std::vector<uint32_t> shown = settledScreen();
        EXPECT_NE(shown, std::vector<uint32_t>(shown.size(), 0u)) << "the panel is drawn again";
        plugin->dispatch(effEditClose);
        XSync(display, False);
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, X11CloseInsideMouseLoopTest, ::testing::ValuesIn(kHeldGestures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
