// The X11 backend in a real X server (Xvfb in CI): the frame opens a child
// window in a parent made here, shows its frame buffer there, and a click
// sent through XTest reaches a control.
// gtest first: Xlib's macros (None, Bool, ...) would break its headers.
#include "X11TestSuite.h"

#include <gtest/gtest.h>

#include "GuiTestSupport.h"

#include "CAnimKnob.h"
#include "COnOffButton.h"
#include "platform/x11/X11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Three clearly different colours, so one pixel read back tells the background, the off half and
// the on half apart.
constexpr CColor kPaper{40, 44, 52};
constexpr CColor kOff{200, 30, 30};
constexpr CColor kOn{30, 200, 60};

class X11WindowTest : public X11TestSuite<::testing::Test> {
protected:
    // GTEST_SKIP returns from here, so on a skip neither the parent nor the effect is made, yet
    // TearDown still runs.
    void SetUp() override
    {
        if (const char* missing = missingServer())
            GTEST_SKIP() << missing;
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
        XMapWindow(display, parent);
        // Waits until the server has handled the requests, so the window exists before its id goes
        // to the editor.
        XSync(display, False);

        RecordingHost::calls = &calls;
        effect = new TestEffect;
        editor = new TestEditor(effect);
        editor->open(reinterpret_cast<void*>(uintptr_t(parent)));
    }
    void TearDown() override
    {
        // A null effect means SetUp skipped, and there is nothing to take down.
        if (!effect)
            return;
        // The effect goes first, while the call list and the parent window still exist. The static
        // pointer is then cleared so that it doesn't outlive this fixture's vector.
        delete effect;
        RecordingHost::calls = nullptr;
        XDestroyWindow(display, parent);
        XSync(display, False);
    }
    // Idles the editor, as the host does, until the condition holds.
    template <class Condition>
    bool idleUntil(Condition done)
    {
        // At most 300 rounds with 10 ms pauses, so a condition that never holds gives up after 3
        // seconds or a little more. The condition is tested before the pause, so one that holds in
        // the first round costs no sleep.
        for (int i = 0; i < 300; ++i) {
            editor->idle();
            XSync(display, False);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // What the X server shows at a point of the frame's child window.
    CColor onScreen(int x, int y)
    {
        auto* native = dynamic_cast<X11Window*>(editor->getFrame()->getPlatformWindow());
        // Reads one pixel back from the server rather than from the frame buffer, so it proves the
        // drawing really reached the window.
        XImage* image = XGetImage(display, native->getWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return {1, 2, 3};
        // The image is 1 by 1, so its pixel is at 0, 0 whatever x and y were. The unpacking
        // expects red in bits 16 to 23: kOff arrives as 0xC81E1E and becomes 200, 30, 30. When the
        // image can't be had, the colour 1, 2, 3 matches none of the three constants and the
        // comparison fails.
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    }

    Window parent = 0;
    std::vector<HostCall> calls;
    TestEffect* effect = nullptr;
    TestEditor* editor = nullptr;
};

TEST_F(X11WindowTest, ShowsTheFrameBufferAndAClickReachesAControl)
{
    CFrame* frame = editor->getFrame();
    auto* native = dynamic_cast<X11Window*>(frame->getPlatformWindow());
    ASSERT_NE(native, nullptr) << "the frame made an X11 child window";
    Window root = 0, parentOfChild = 0, *children = nullptr;
    unsigned int count = 0;
    // Only the parent is of interest, but Xlib allocates the child list and the caller has to free
    // it.
    XQueryTree(display, native->getWindow(), &root, &parentOfChild, &children, &count);
    XFree(children);
    EXPECT_EQ(parentOfChild, parent);

    CBitmap* paper = new CBitmap(PixelBuffer(200, 100, kPaper));
    frame->setBackground(paper);
    // Drops the test's own reference once the frame has the bitmap; the same goes for the strip
    // after the button is made.
    paper->forget();
    // Two stacked frames of 26 by 17, the size of the button: rows 0 to 16 are off, rows 17 to 33
    // are on.
    PixelBuffer halves(26, 34, kOff);
    for (int32_t y = 17; y < 34; ++y)
        for (int32_t x = 0; x < 26; ++x)
            halves.at(x, y) = kOn.toPixel();
    CBitmap* strip = new CBitmap(halves);
    RecordingListener listener;
    auto* button = new COnOffButton({120, 40, 146, 57}, &listener, 7, strip);
    strip->forget();
    frame->addView(button);

    // The point 130, 45 lies inside the button, whose value is still off; 10, 10 lies outside it
    // and must show the background.
    ASSERT_TRUE(idleUntil([&] { return onScreen(130, 45) == kOff; }));
    EXPECT_EQ(onScreen(10, 10), kPaper);

    int rootX = 0, rootY = 0;
    Window childAt = 0;
    // XTest moves the pointer in root window coordinates, so the point inside the button is
    // translated first. The motion has to come before the press, because the server delivers a
    // button event to the window under the pointer.
    XTranslateCoordinates(display, native->getWindow(), DefaultRootWindow(display), 130, 48, &rootX, &rootY,
                          &childAt);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XSync(display, False);
    // The report is awaited before the button is released, so the press alone has to cause it.
    EXPECT_TRUE(idleUntil([&] { return !listener.reports.empty(); }));
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);

    EXPECT_EQ(listener.reports, (std::vector<Report>{{7, 1.0f}}));
    EXPECT_TRUE(idleUntil([&] { return onScreen(130, 45) == kOn; })) << "the window shows the lower half now";
    std::vector<HostCall> gestures;
    // Other host calls are left out, so just the edit gesture is compared: one begin and one end,
    // in that order, both for parameter 7.
    for (const HostCall& c : calls)
        if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit)
            gestures.push_back(c);
    EXPECT_EQ(gestures, (std::vector<HostCall>{{audioMasterBeginEdit, 7}, {audioMasterEndEdit, 7}}));
}

TEST_F(X11WindowTest, TheWheelOverAKnobTurnsIt)
{
    CFrame* frame = editor->getFrame();
    auto* native = dynamic_cast<X11Window*>(frame->getPlatformWindow());
    ASSERT_NE(native, nullptr);
    RecordingListener listener;
    auto* knob = new CAnimKnob({20, 20, 53, 53}, &listener, 2, 59, 33, nullptr);
    knob->setValue(0.5f);
    frame->addView(knob);
    // The knob has no bitmap, so no pixel could tell that it was drawn; its dirty flag is awaited
    // instead.
    ASSERT_TRUE(idleUntil([&] { return !knob->isDirty(); }));
    int rootX = 0, rootY = 0;
    Window childAt = 0;
    XTranslateCoordinates(display, native->getWindow(), DefaultRootWindow(display), 30, 30, &rootX, &rootY, &childAt);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, 0);
    // X delivers the wheel as buttons, and button 4 is one notch up. That notch adds 0.01, from
    // 0.5 to 0.51.
    XTestFakeButtonEvent(display, 4, True, 0);
    XTestFakeButtonEvent(display, 4, False, 0);
    XSync(display, False);
    EXPECT_TRUE(idleUntil([&] { return !listener.reports.empty(); }));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.51f);
}

TEST_F(X11WindowTest, ClosingTheEditorRemovesTheChildWindow)
{
    editor->close();
    XSync(display, False);
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, parent, &root, &up, &children, &count);
    XFree(children);
    EXPECT_EQ(count, 0u);
    // Opening again makes a new child.
    editor->open(reinterpret_cast<void*>(uintptr_t(parent)));
    // The parent is still the same window, so a count of 1 also shows that no child of the first
    // opening was left behind.
    XSync(display, False);
    XQueryTree(display, parent, &root, &up, &children, &count);
    XFree(children);
    EXPECT_EQ(count, 1u);
}

TEST_F(X11WindowTest, AnUnusableParentFallsBackToDrawingOffScreen)
{
    editor->close();
    editor->open(reinterpret_cast<void*>(uintptr_t(0x7FFFFFF0))); // no such window
    ASSERT_NE(editor->getFrame(), nullptr);
    // The frame must exist all the same, with some other platform window behind it, and idling it
    // must work.
    EXPECT_EQ(dynamic_cast<X11Window*>(editor->getFrame()->getPlatformWindow()), nullptr);
    editor->idle();
}

} // namespace
