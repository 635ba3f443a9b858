// What the toolkit needs from a windowing system: a window showing the frame
// buffer, the live mouse state for tracking loops, and events. One backend
// per system (headless, X11, Win32) implements it.
#pragma once

#include "../CRect.h"
#include "../PixelBuffer.h"

#include <cstdint>
#include <memory>

// The frame's side: the backend reports events here.
class PlatformEventSink {
public:
    // A button went down at where; buttons holds the kLButton ... kAlt bits.
    virtual void onMouseDown(const CPoint& where, int32_t buttons) = 0;
    // The wheel turned by distance notches (positive: away from the user).
    virtual void onWheel(const CPoint& where, float distance, int32_t buttons) = 0;
    // Escape went down while a mouse loop ran (a backend reports keys only then).
    virtual void onEscape() = 0;
    // The window lost this part of its picture and must be shown again.
    virtual void onExpose(const CRect& area) = 0;

protected:
    ~PlatformEventSink() = default;
};

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    // Shows the area of the frame buffer in the window.
    virtual void present(const PixelBuffer& frameBuffer, const CRect& area) = 0;
    // Handles pending events. Inside a mouse tracking loop no new press is
    // delivered; a backend may wait there a few milliseconds for input.
    virtual void pumpEvents(bool insideMouseLoop) = 0;
    virtual int32_t getMouseButtons() = 0;
    // Pointer position relative to the window, also when it is outside.
    virtual CPoint getMouseLocation() = 0;
    // False once no further mouse input can come (a finished script), so
    // loops that wait for a click end.
    virtual bool isPointerAvailable() = 0;
};

// The system's own window inside the host's parent window; defined by the
// backend library the binary links (x11, win32, or headless where there is no
// windowing system). May return null if the window cannot be made.
std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, int32_t width, int32_t height,
                                                   PlatformEventSink& sink);
