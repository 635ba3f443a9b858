#include "../linux/LinuxFileChooser.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace {

// The host's top-level window holding the editor's parent: the window a
// dialog is to stay in front of. 0 if there is no display or no such window.
unsigned long topLevelOf(void* parent)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    // A parent the host has already destroyed must not end the process.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window window = Window(reinterpret_cast<uintptr_t>(parent));
    for (;;) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &up, &children, &count)) {
            window = 0;
            break;
        }
        if (children)
            XFree(children);
        if (up == root || up == 0)
            break;
        window = up;
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return window;
}

} // namespace

std::unique_ptr<FileChooser> createPlatformFileChooser()
{
    return std::make_unique<LinuxFileChooser>(topLevelOf);
}
