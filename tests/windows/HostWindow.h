// What the Windows checks do as a host does with windows: a top-level
// window for an editor to open in, the message loop, and reading back the
// pixels a window shows.
#pragma once

#include "PixelBuffer.h"

#include <windows.h>

// A visible top-level window whose client area is width by height; null
// without a display.
HWND makeHostWindow(int32_t width, int32_t height);
// Runs the message loop for a while, so windows paint and presses arrive.
void pumpMessages();
// What the window system shows of the window's top-left width by height.
PixelBuffer captureWindow(HWND window, int32_t width, int32_t height);
