// The built plug-in in a real X server (Xvfb in CI), driven only through its
// entry point: the editor opens in a window made here and XTest's mouse and
// keyboard act on it, as a user would. Include after gtest: Xlib's macros
// (None, Bool, ...) would break its headers.
#pragma once

#include "X11TestSuite.h"

#include "HostedEffect.h"
#include "PanelLayout.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct Point {
    int x, y;
};

inline Point centreOf(const PanelRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline bool contains(const PanelRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// One step of what the user does, in editor coordinates; buttons are X's (1
// left, 3 right).
struct UserStep {
    enum Kind { move, press, release, key, stay, run } kind;
    Point at{};
    unsigned int button = 1;
    KeySym keySym = 0;
    std::function<void()> action{}; // test code at this point of the script (a screenshot)
};

inline UserStep moveTo(Point at)
{
    return {UserStep::move, at};
}
inline UserStep pressButton(unsigned int button = 1)
{
    return {UserStep::press, {}, button};
}
inline UserStep releaseButton(unsigned int button = 1)
{
    return {UserStep::release, {}, button};
}
inline UserStep typeKey(KeySym keySym)
{
    return {UserStep::key, {}, 0, keySym};
}
inline UserStep stay()
{
    return {UserStep::stay};
}
inline UserStep runHere(std::function<void()> action)
{
    return {UserStep::run, {}, 0, 0, std::move(action)};
}
// Press and release where the pointer is, with time for the editor to take the press.
inline std::vector<UserStep> clickAt(Point at, unsigned int button = 1)
{
    return {moveTo(at), pressButton(button), stay(), releaseButton(button), stay()};
}

inline std::vector<UserStep> then(std::vector<UserStep> first, const std::vector<UserStep>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
// Idles for the editor to draw what the last step opened.
inline std::vector<UserStep> settle()
{
    return {stay(), stay(), stay(), stay(), stay()};
}

// The toolkit's pop-up menu: a 2-pixel border, then 16 pixels per entry.
constexpr int kMenuBorder = 2;
constexpr int kMenuRowHeight = 16;

inline Point menuEntryCentre(const PanelRect& menu, int entry)
{
    return {menu.left + 40, menu.top + kMenuBorder + entry * kMenuRowHeight + kMenuRowHeight / 2};
}

template <class TestBase = ::testing::Test>
class X11EditorFixture : public X11TestSuite<TestBase> {
protected:
    using X11TestSuite<TestBase>::display;

    void SetUp() override
    {
        if (const char* missing = this->missingServer())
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
        // A failed gesture must not leave a button down for the next test.
        for (unsigned int button : heldButtons)
            XTestFakeButtonEvent(display, button, False, 0);
        heldButtons.clear();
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
        const std::vector<Window> children = childrenOfParent();
        ASSERT_EQ(children.size(), 1u) << "the editor made its window in ours";
        editorWindow = children[0];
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
    bool idleUntil(Condition done, int rounds = 300)
    {
        for (int i = 0; i < rounds; ++i) {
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
    // The smallest rectangle holding every pixel that differs (an opened pop-up).
    PanelRect differingArea(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) const
    {
        int left = width, top = height, right = 0, bottom = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (before[size_t(y * width + x)] != after[size_t(y * width + x)]) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        return right > left ? PanelRect{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)}
                            : PanelRect{0, 0, 0, 0};
    }
    bool gestureSent(int32_t opcode) const
    {
        for (const EditRequest& request : plugin->edits())
            if (request.opcode == opcode)
                return true;
        return false;
    }

    // Plays the steps one per idle, whichever comes: the host's own idle
    // (effEditIdle) or the idle a control's tracking loop gives the host.
    // `onHostIdle` runs at every idle the editor gives the host, after the step.
    // True once every step was played and the editor has idled past the last;
    // false if a loop was still running long after, which the host then ends
    // by closing the editor.
    bool play(const std::vector<UserStep>& steps, std::function<void()> onHostIdle = {})
    {
        script.assign(steps.begin(), steps.end());
        int idlesAfterScript = 0;
        bool stuck = false;
        plugin->setIdleHandler([&, onHostIdle] {
            playNextStep();
            if (onHostIdle)
                onHostIdle();
            if (script.empty() && ++idlesAfterScript == 300) {
                stuck = true;
                plugin->dispatch(effEditClose);
            }
        });
        const bool done = idleUntil([&] {
            playNextStep();
            return script.empty();
        });
        // The last step's effect arrives with the idle after it.
        idleUntil([] { return false; }, 3);
        plugin->setIdleHandler(nullptr);
        return done && !stuck;
    }
    void playNextStep()
    {
        if (script.empty())
            return;
        const UserStep step = script.front();
        script.pop_front();
        switch (step.kind) {
        case UserStep::move:
            movePointer(step.at);
            break;
        case UserStep::press:
            XTestFakeButtonEvent(display, step.button, True, 0);
            heldButtons.push_back(step.button);
            break;
        case UserStep::release:
            XTestFakeButtonEvent(display, step.button, False, 0);
            std::erase(heldButtons, step.button);
            break;
        case UserStep::key: {
            const KeyCode code = XKeysymToKeycode(display, step.keySym);
            XTestFakeKeyEvent(display, code, True, 0);
            XTestFakeKeyEvent(display, code, False, 0);
            break;
        }
        case UserStep::stay:
            break;
        case UserStep::run:
            step.action();
            break;
        }
        XSync(display, False);
    }
    void movePointer(Point inEditor)
    {
        int rootX = 0, rootY = 0;
        Window childAt = 0;
        XTranslateCoordinates(display, parent, DefaultRootWindow(display), inEditor.x, inEditor.y, &rootX, &rootY,
                              &childAt);
        XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, 0);
    }
    // The parameters the host was told of as automation, in order, repeats removed.
    std::vector<int32_t> automatedParameters() const
    {
        std::vector<int32_t> found;
        for (const AutomationEvent& e : plugin->automation())
            if (std::find(found.begin(), found.end(), e.index) == found.end())
                found.push_back(e.index);
        return found;
    }

    std::unique_ptr<HostedEffect> plugin;
    Window parent = 0;
    Window editorWindow = 0;
    int width = 0, height = 0;
    std::deque<UserStep> script;
    std::vector<unsigned int> heldButtons;
};
