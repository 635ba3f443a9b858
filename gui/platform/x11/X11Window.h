// The X11 backend: a child window inside the host's parent window, on the
// backend's own display connection (opened with the window, closed with it).
// Presents the frame buffer with XPutImage, answers Expose, delivers presses
// from the events it pumps at each idle, and reads the live pointer with
// XQueryPointer for tracking loops. Inside those it also takes the keyboard's
// Escape while the pointer is over it.
#pragma once

#include "../PlatformWindow.h"

#include <X11/Xlib.h>

#include <vector>

class X11Window : public PlatformWindow {
public:
    // Null if there is no display or the parent window is not usable.
    static std::unique_ptr<X11Window> create(Window parent, int32_t width, int32_t height, PlatformEventSink& sink);
    ~X11Window() override;

    void present(const PixelBuffer& frameBuffer, const CRect& area) override;
    void pumpEvents(bool insideMouseLoop) override;
    int32_t getMouseButtons() override;
    CPoint getMouseLocation() override;
    bool isPointerAvailable() override { return true; }

    Window getWindow() const { return window; }

private:
    X11Window(Display* display, PlatformEventSink& sink) : display(display), sink(sink) {}
    bool open(Window parent, int32_t width, int32_t height);
    uint32_t toVisualPixel(uint32_t pixel) const;

    Display* display;
    PlatformEventSink& sink;
    Window window = 0;
    Colormap colormap = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Channel placement in the visual's pixels.
    int redShift = 16, greenShift = 8, blueShift = 0;
    uint32_t opaqueBits = 0;
    std::vector<uint32_t> staging;
    CPoint lastLocation;
    bool takingKeys = false;
};
