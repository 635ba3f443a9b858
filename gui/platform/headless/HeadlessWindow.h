// A window without a screen, for tests and for rendering pictures. What is
// presented lands in a screen picture; the mouse is a script of (buttons,
// position) states. getMouseLocation moves on to the next state (after the
// last one the buttons are up), getMouseButtons reports the current one, and
// pumping delivers a press wherever the script goes from no button to some.
#pragma once

#include "../PlatformWindow.h"

#include <deque>

class HeadlessWindow : public PlatformWindow {
public:
    HeadlessWindow(int32_t width, int32_t height, PlatformEventSink& sink);

    void present(const PixelBuffer& frameBuffer, const CRect& area) override;
    void pumpEvents(bool insideMouseLoop) override;
    int32_t getMouseButtons() override { return current.buttons; }
    CPoint getMouseLocation() override;
    bool isPointerAvailable() override { return !script.empty() || current.buttons != 0; }

    // Script: appends one state.
    void scriptMouse(int32_t buttons, const CPoint& where);
    // Script: a press and a release at one point.
    void scriptClick(const CPoint& where, int32_t buttons = 1);
    size_t scriptLength() const { return script.size(); }

    // What the window shows.
    const PixelBuffer& getScreen() const { return screen; }
    int32_t getPresentCount() const { return presents; }

private:
    struct MouseState {
        int32_t buttons = 0;
        CPoint where;
    };
    void advance();

    PlatformEventSink& sink;
    PixelBuffer screen;
    std::deque<MouseState> script;
    MouseState current;
    int32_t presents = 0;
};
