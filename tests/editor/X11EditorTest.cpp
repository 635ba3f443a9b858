// The built plug-in in a real X server (Xvfb in CI), driven only through its
// entry point: the editor opens in a window made here, XTest's mouse turns a
// knob and presses a button on it, and the host hears the edits, the effect
// holds the new values and the window shows them.
// gtest first: Xlib's macros (None, Bool, ...) would break its headers.
#include "X11TestSuite.h"

#include <gtest/gtest.h>

#include "HostedEffect.h"
#include "PanelLayout.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Point {
    int x, y;
};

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

Point centreOf(const PanelRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool contains(const PanelRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

class X11EditorTest : public X11TestSuite<::testing::TestWithParam<EditorGesture>> {
protected:

    void SetUp() override
    {
        if (const char* missing = missingServer())
            GTEST_SKIP() << missing;
        std::string reason;
        plugin = HostedEffect::load(DUALFILTER_PLUGIN_PATH, reason);
        ASSERT_TRUE(plugin) << reason;

        ERect* rect = nullptr;
        ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
        // Away from the screen's edges, so a drag may leave the panel.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 60, unsigned(width), unsigned(height),
                                     0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
    }
    void TearDown() override
    {
        if (held) // a failed gesture must not leave the button down for the next test
            XTestFakeButtonEvent(display, 1, False, 0);
        plugin.reset(); // closes the effect, and its editor with it if still open
        if (parent)
            XDestroyWindow(display, parent);
        if (display)
            XSync(display, False);
    }

    void openEditor()
    {
        plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(parent)));
        XSync(display, False);
    }
    std::vector<Window> childrenOfParent()
    {
        Window root = 0, up = 0, *list = nullptr;
        unsigned int count = 0;
        XQueryTree(display, parent, &root, &up, &list, &count);
        std::vector<Window> children(list, list + count);
        XFree(list);
        return children;
    }
    // What the X server shows in the editor's window, as 0xRRGGBB.
    std::vector<uint32_t> screenshot()
    {
        XImage* image = XGetImage(display, editorWindow, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return {};
        std::vector<uint32_t> pixels;
        pixels.reserve(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }
    // Idles the editor, as the host does, until the condition holds.
    template <class Condition>
    bool idleUntil(Condition done)
    {
        for (int i = 0; i < 300; ++i) {
            plugin->dispatch(effEditIdle);
            XSync(display, False);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Idles until two screenshots in a row agree, and returns the last.
    std::vector<uint32_t> settledScreen()
    {
        std::vector<uint32_t> last = screenshot();
        idleUntil([&] {
            std::vector<uint32_t> now = screenshot();
            const bool same = now == last;
            last = std::move(now);
            return same;
        });
        return last;
    }
    bool gestureSent(int32_t opcode) const
    {
        for (const EditRequest& request : plugin->edits())
            if (request.opcode == opcode)
                return true;
        return false;
    }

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
        held = true;
        plugin->setIdleHandler([this] { stepScript(); });
    }
    void stepScript()
    {
        if (!held || !gestureSent(audioMasterBeginEdit))
            return;
        if (nextMove < pendingMoves.size()) {
            movePointer(pendingMoves[nextMove++]);
        } else {
            XTestFakeButtonEvent(display, 1, False, 0);
            held = false;
        }
        XSync(display, False);
    }
    void movePointer(Point inEditor)
    {
        int rootX = 0, rootY = 0;
        Window childAt = 0;
        XTranslateCoordinates(display, editorWindow, DefaultRootWindow(display), inEditor.x, inEditor.y, &rootX,
                              &rootY, &childAt);
        XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, 0);
    }

    std::unique_ptr<HostedEffect> plugin;
    Window parent = 0;
    Window editorWindow = 0;
    int width = 0, height = 0;
    std::vector<Point> pendingMoves;
    size_t nextMove = 0;
    bool held = false;
};

TEST_P(X11EditorTest, TheMouseEditsTheParameterTheHostAndTheWindowFollow)
{
    const EditorGesture& gesture = GetParam();
    const PanelControl& control = kPanelControls[gesture.control - 1];
    ASSERT_EQ(control.parameter, gesture.parameter);
    plugin->setParameter(gesture.parameter, gesture.startValue);

    openEditor();
    const std::vector<Window> children = childrenOfParent();
    ASSERT_EQ(children.size(), 1u) << "the editor made its window in ours";
    editorWindow = children[0];
    const std::vector<uint32_t> before = settledScreen();
    ASSERT_EQ(before.size(), size_t(width) * size_t(height));
    ASSERT_NE(before, std::vector<uint32_t>(before.size(), 0u)) << "the panel is drawn";

    plugin->clearAutomation();
    pressAndScript(centreOf(control.rect), gesture.moves);
    ASSERT_TRUE(idleUntil([&] {
        stepScript(); // a button takes its press without tracking: release it here
        return !held && gestureSent(audioMasterEndEdit);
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
