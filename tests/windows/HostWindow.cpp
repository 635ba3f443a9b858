/*
 * Opens a real window, pumps its messages and copies its pixels into a PixelBuffer. Creation ends
 * with a round of pumping, so a new window has had time to show before the caller uses it. Later
 * paints that a capture should include need another pumpMessages call first.
 */
#include "HostWindow.h"

HWND makeHostWindow(int32_t width, int32_t height)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW hostClass{};
        hostClass.lpfnWndProc = DefWindowProcW;
        hostClass.hInstance = GetModuleHandleW(nullptr);
        hostClass.lpszClassName = L"HostWindow";
        registered = RegisterClassW(&hostClass) != 0;
    }
    RECT outer{0, 0, width, height};
    // Grows the client area by borders and caption; left and top turn negative, hence the
    // differences below.
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    HWND host = CreateWindowExW(0, L"HostWindow", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    pumpMessages();
    return host;
}

void pumpMessages()
{
    MSG message;
    // An empty queue does not end the wait: late messages get twenty rounds with 10 ms sleeps.
    for (int round = 0; round < 20; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

PixelBuffer captureWindow(HWND window, int32_t width, int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as a PixelBuffer
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    PixelBuffer picture(width, height);
    if (dib && bits && memory) {
        HGDIOBJ previous = SelectObject(memory, dib);
        HDC screen = GetDC(window);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        ReleaseDC(window, screen);
        // GDI may batch the blit, so it must be finished before the bits are read directly.
        GdiFlush();
        const auto* shown = static_cast<const uint32_t*>(bits);
        // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is cleared to keep
        // comparisons exact.
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = shown[i] & 0xFFFFFF;
        // A bitmap still selected into a context cannot be deleted.
        SelectObject(memory, previous);
    }
    if (memory)
        DeleteDC(memory);
    if (dib)
        DeleteObject(dib);
    return picture;
}
