// The Win32 backend: a child window inside the host's parent HWND, of a
// window class private to the plug-in's module. The frame buffer is copied
// into a DIB section and blitted on presents and WM_PAINT; presses arrive
// through the window procedure; tracking loops read the live mouse with
// GetAsyncKeyState and GetCursorPos. The window, its DIB and (with the last
// window) the class are gone when the object is.
#pragma once

#include "../PlatformWindow.h"

#include <windows.h>

class Win32Window : public PlatformWindow {
public:
    // Null if the parent is no window or the window cannot be made.
    static std::unique_ptr<Win32Window> create(HWND parent, int32_t width, int32_t height, PlatformEventSink& sink);
    ~Win32Window() override;

    void present(const PixelBuffer& frameBuffer, const CRect& area) override;
    void pumpEvents(bool insideMouseLoop) override;
    int32_t getMouseButtons() override;
    CPoint getMouseLocation() override;
    bool isPointerAvailable() override { return true; }

    HWND getWindow() const { return window; }

private:
    Win32Window(int32_t width, int32_t height, PlatformEventSink& sink) : width(width), height(height), sink(sink) {}
    bool open(HWND parent);
    void blit(HDC target, const CRect& area);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    int32_t width;
    int32_t height;
    PlatformEventSink& sink;
    HWND window = nullptr;
    HDC memoryContext = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    uint32_t* dibPixels = nullptr; // top-down rows of 0x00RRGGBB, the frame buffer's own layout
    bool classRegistered = false;
    CPoint lastLocation;
    bool escapeHeld = true;
};
