// The built plug-in in a real X server (Xvfb in CI), driven only through its
// entry point: the editor opens in a window made here, XTest's mouse turns a
// knob and presses a button on it, and the host hears the edits, the effect
// holds the new values and the window shows them.
// gtest first: Xlib's macros (None, Bool, ...) would break its headers.
#include <gtest/gtest.h>

#include "X11EditorFixture.h"

#include <ostream>

namespace {

struct EditorGesture {
    const char* name;
    int control; // panel number, 1 to 62
    int32_t parameter;
    float startValue;
    std::vector<Point> moves; // where the held pointer goes, one step per host idle
    float endValue;
};

void PrintTo(const EditorGesture& gesture, std::ostream* out)
{
    *out << gesture.name;
}

// Knobs turn by 1/200 of the range per pixel of vertical travel.
const EditorGesture kGestures[] = {
    {"CutoffKnobDraggedUp", 21, kCutoff, 0.5f, {{100, 30}, {100, 16}, {100, -4}}, 0.7f},
    {"RoutingButtonClicked", 14, kRouting, 0.0f, {}, 1.0f},
    // Held below the floor for several idles: the host hears the floor once.
    {"GainKnobHeldBelowItsFloor", 27, kGain, 0.3f, std::vector<Point>(8, {514, 92}), 0.05f},
    // One pixel up from OFF reaches the slowest running speed, and stays there.
    {"SpeedKnobStepsOutOfOff", 23, kSpeed, 0.0f, std::vector<Point>(8, {318, 35}), 0.04f},
};

class X11EditorTest : public X11EditorFixture<::testing::TestWithParam<EditorGesture>> {
protected:
    // Presses at `where` and, once a control has begun its edit, takes the
    // next step of the script at each call: a move while moves remain, then
    // the release. Runs from the host's idle while the control tracks the mouse.
    void pressAndScript(Point where, const std::vector<Point>& moves)
    {
        pendingMoves = moves;
        nextMove = 0;
        movePointer(where);
        XTestFakeButtonEvent(display, 1, True, 0);
        XSync(display, False);
        heldButtons.push_back(1);
        plugin->setIdleHandler([this] { stepScript(); });
    }
    void stepScript()
    {
        if (heldButtons.empty() || !gestureSent(audioMasterBeginEdit))
            return;
        if (nextMove < pendingMoves.size()) {
            movePointer(pendingMoves[nextMove++]);
        } else {
            XTestFakeButtonEvent(display, 1, False, 0);
            heldButtons.clear();
        }
        XSync(display, False);
    }

    std::vector<Point> pendingMoves;
    size_t nextMove = 0;
};

TEST_P(X11EditorTest, TheMouseEditsTheParameterTheHostAndTheWindowFollow)
{
    const EditorGesture& gesture = GetParam();
    const PanelControl& control = kPanelControls[gesture.control - 1];
    ASSERT_EQ(control.parameter, gesture.parameter);
    plugin->setParameter(gesture.parameter, gesture.startValue);

    openEditor();
    const std::vector<uint32_t> before = settledScreen();
    ASSERT_EQ(before.size(), size_t(width) * size_t(height));
    ASSERT_NE(before, std::vector<uint32_t>(before.size(), 0u)) << "the panel is drawn";

    plugin->clearAutomation();
    pressAndScript(centreOf(control.rect), gesture.moves);
    ASSERT_TRUE(idleUntil([&] {
        stepScript(); // a button takes its press without tracking: release it here
        return heldButtons.empty() && gestureSent(audioMasterEndEdit);
    })) << "the press reached the control and the release ended its edit";
    plugin->setIdleHandler(nullptr);

    const float value = plugin->getParameter(gesture.parameter);
    EXPECT_FLOAT_EQ(value, gesture.endValue);

    const std::vector<EditRequest>& edits = plugin->edits();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front(), (EditRequest{audioMasterBeginEdit, gesture.parameter, 0.0f}));
    EXPECT_EQ(edits.back(), (EditRequest{audioMasterEndEdit, gesture.parameter, 0.0f}));
    for (size_t i = 1; i + 1 < edits.size(); ++i) {
        EXPECT_EQ(edits[i].opcode, audioMasterAutomate) << "request " << i;
        EXPECT_EQ(edits[i].index, gesture.parameter) << "request " << i;
    }
    EXPECT_EQ(edits[edits.size() - 2].value, value) << "the host's last value is the effect's";
    for (size_t i = 2; i + 1 < edits.size(); ++i)
        EXPECT_NE(edits[i].value, edits[i - 1].value) << "request " << i << " repeats the one before";

    // The window changed at the control, and only where the parameter is shown.
    const std::vector<uint32_t> after = settledScreen();
    ASSERT_EQ(after.size(), before.size());
    int changedAtControl = 0, changedElsewhere = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            if (before[at] == after[at])
                continue;
            bool showsParameter = false;
            for (const PanelControl& row : kPanelControls)
                showsParameter |= row.parameter == gesture.parameter && contains(row.rect, x, y);
            if (contains(control.rect, x, y))
                ++changedAtControl;
            else if (!showsParameter)
                ++changedElsewhere;
        }
    EXPECT_GT(changedAtControl, 0);
    EXPECT_EQ(changedElsewhere, 0);

    plugin->dispatch(effEditClose);
    XSync(display, False);
    EXPECT_TRUE(childrenOfParent().empty()) << "closing took the editor's window away";
}

INSTANTIATE_TEST_SUITE_P(Gestures, X11EditorTest, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
