#include "Win32Window.h"

#include "../../MouseButtons.h"
#include "ModuleHandle.h"

#include <windowsx.h>

#include <algorithm>

namespace {

const wchar_t kClassName[] = L"DualFilterEditorWindow";

// Editors open at once in one process share the class; the last one to
// close unregisters it, so an unloaded DLL leaves no class behind.
int openWindows = 0;

bool registerWindowClass(HINSTANCE module, WNDPROC procedure)
{
    if (openWindows++ > 0)
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
        return true;
    --openWindows;
    return false;
}

void unregisterWindowClass(HINSTANCE module)
{
    if (--openWindows == 0)
        UnregisterClassW(kClassName, module);
}

bool keyDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

int32_t modifierButtons()
{
    int32_t buttons = 0;
    if (keyDown(VK_SHIFT))
        buttons |= kShift;
    if (keyDown(VK_CONTROL))
        buttons |= kControl;
    if (keyDown(VK_MENU))
        buttons |= kAlt;
    return buttons;
}

// The button and key state a mouse message carries.
int32_t buttonsOfMessage(WPARAM keys)
{
    int32_t buttons = 0;
    if (keys & MK_LBUTTON)
        buttons |= kLButton;
    if (keys & MK_MBUTTON)
        buttons |= kMButton;
    if (keys & MK_RBUTTON)
        buttons |= kRButton;
    if (keys & MK_SHIFT)
        buttons |= kShift;
    if (keys & MK_CONTROL)
        buttons |= kControl;
    if (GetKeyState(VK_MENU) < 0)
        buttons |= kAlt;
    return buttons;
}

} // namespace

std::unique_ptr<Win32Window> Win32Window::create(HWND parent, int32_t width, int32_t height, PlatformEventSink& sink)
{
    if (!parent || !IsWindow(parent) || width <= 0 || height <= 0 || !storedModuleHandle())
        return nullptr;
    std::unique_ptr<Win32Window> window(new Win32Window(width, height, sink));
    if (!window->open(parent))
        return nullptr;
    return window;
}

bool Win32Window::open(HWND parent)
{
    HINSTANCE module = storedModuleHandle();
    if (!registerWindowClass(module, windowProc))
        return false;
    classRegistered = true;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as the frame buffer
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    memoryContext = CreateCompatibleDC(nullptr);
    if (!dib || !bits || !memoryContext)
        return false;
    dibPixels = static_cast<uint32_t*>(bits);
    std::fill_n(dibPixels, size_t(width) * size_t(height), 0u);
    previousBitmap = SelectObject(memoryContext, dib);

    window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height, parent,
                             nullptr, module, this);
    return window != nullptr;
}

Win32Window::~Win32Window()
{
    if (window)
        DestroyWindow(window); // its WM_NCDESTROY forgets it
    if (memoryContext) {
        if (previousBitmap)
            SelectObject(memoryContext, previousBitmap);
        DeleteDC(memoryContext);
    }
    if (dib)
        DeleteObject(dib);
    if (classRegistered)
        unregisterWindowClass(storedModuleHandle());
}

void Win32Window::blit(HDC target, const CRect& area)
{
    BitBlt(target, area.left, area.top, area.width(), area.height(), memoryContext, area.left, area.top, SRCCOPY);
}

void Win32Window::present(const PixelBuffer& frameBuffer, const CRect& area)
{
    CRect shown = area;
    shown.bound(frameBuffer.bounds());
    shown.bound(CRect(0, 0, width, height));
    if (shown.isEmpty() || !window)
        return;
    GdiFlush(); // GDI must be done with the DIB before its memory changes
    for (int32_t y = shown.top; y < shown.bottom; ++y)
        std::copy_n(frameBuffer.row(y) + shown.left, shown.width(), dibPixels + size_t(y) * size_t(width) + shown.left);
    if (HDC target = GetDC(window)) {
        blit(target, shown);
        ReleaseDC(window, target);
    }
}

void Win32Window::pumpEvents(bool insideMouseLoop)
{
    // Outside a tracking loop the host's message loop delivers our messages.
    // Inside one it does not run, so paint and drop presses here, waiting a
    // little for input instead of spinning.
    if (!insideMouseLoop || !window) {
        escapeHeld = true; // a key already down when a loop starts is not for it
        return;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    // The keyboard's focus stays with the host, so Escape is read as the
    // buttons are, while the host's window is the one the user works in.
    const bool escape = keyDown(VK_ESCAPE) && GetForegroundWindow() == GetAncestor(window, GA_ROOT);
    if (escape && !escapeHeld)
        sink.onEscape();
    escapeHeld = escape;
    MSG message;
    while (window && PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int32_t Win32Window::getMouseButtons()
{
    // GetAsyncKeyState reads the physical buttons: undo a swap of left and right.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int32_t buttons = modifierButtons();
    if (keyDown(swapped ? VK_RBUTTON : VK_LBUTTON))
        buttons |= kLButton;
    if (keyDown(VK_MBUTTON))
        buttons |= kMButton;
    if (keyDown(swapped ? VK_LBUTTON : VK_RBUTTON))
        buttons |= kRButton;
    return buttons;
}

CPoint Win32Window::getMouseLocation()
{
    POINT point;
    if (window && GetCursorPos(&point) && ScreenToClient(window, &point))
        lastLocation = CPoint(point.x, point.y);
    return lastLocation;
}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window = window; // messages arrive before CreateWindowEx returns
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Also when the host destroys its parent window first.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (HDC target = BeginPaint(window, &paint)) {
            const RECT& r = paint.rcPaint;
            blit(target, CRect(r.left, r.top, r.right, r.bottom));
            EndPaint(window, &paint);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        sink.onMouseDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), buttonsOfMessage(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; // screen coordinates
        ScreenToClient(window, &point);
        const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        sink.onWheel(CPoint(point.x, point.y), notches, buttonsOfMessage(GET_KEYSTATE_WPARAM(wParam)));
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, int32_t width, int32_t height,
                                                   PlatformEventSink& sink)
{
    return Win32Window::create(static_cast<HWND>(parent), width, height, sink);
}
