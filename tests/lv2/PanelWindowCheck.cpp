// The panel as an X server shows it, against the VST 2 editor's own picture
// of a new effect: finds the panel's window under a host's window, prints its
// id, writes both pictures as PNG files and says how many pixels differ.
// usage: lv2-panel-window-check <host window id> <output dir>
// Exit 0 when there is a window of the panel's size and every pixel is the editor's.
#include "CreateEffect.h"
#include "DualFilter.h"
#include "DualFilterEditor.h"
#include "PngWriter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

intptr_t VSTCALLBACK quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

uint32_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long top = mask >> std::countr_zero(mask);
    return static_cast<uint32_t>(value * 255 / top);
}

// The innermost window of the panel's size under `window` (itself included), or 0.
Window panelWindow(Display* display, Window window, int32_t width, int32_t height)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = panelWindow(display, children[i], width, height);
        if (children)
            XFree(children);
    }
    XWindowAttributes attributes{};
    if (!found && XGetWindowAttributes(display, window, &attributes) && attributes.width == width &&
        attributes.height == height)
        found = window;
    return found;
}

// Null-sized if there is no such window or it cannot be read.
PixelBuffer panelPixels(Window hostWindow, int32_t width, int32_t height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    PixelBuffer picture;
    XWindowAttributes attributes{};
    const Window window = panelWindow(display, hostWindow, width, height);
    if (window)
        std::printf("panel 0x%lx\n", window);
    if (window && XGetWindowAttributes(display, window, &attributes)) {
        if (XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                      AllPlanes, ZPixmap)) {
            picture = PixelBuffer(attributes.width, attributes.height);
            for (int32_t y = 0; y < picture.height; ++y)
                for (int32_t x = 0; x < picture.width; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    picture.at(x, y) = channel(pixel, image->red_mask) << 16 |
                                       channel(pixel, image->green_mask) << 8 | channel(pixel, image->blue_mask);
                }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return picture;
}

PixelBuffer editorPixels()
{
    DualFilter effect(quietHost);
    if (!attachEditor(effect))
        return {};
    auto& editor = *static_cast<DualFilterEditor*>(effect.getEditor());
    editor.open(nullptr);
    editor.idle();
    PixelBuffer picture(610, 260);
    PanelPixels request{picture.width, picture.height, picture.pixels.data()};
    return editor.copyPanelPixels(request) ? picture : PixelBuffer{};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lv2-panel-window-check <window id> <output dir>\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const std::string dir = argv[2];
    const PixelBuffer expected = editorPixels();
    const PixelBuffer shown = panelPixels(window, expected.width, expected.height);
    if (shown.width == 0 || expected.width == 0) {
        std::fprintf(stderr, "lv2-panel-window-check: no panel under window %s, or no editor\n", argv[1]);
        return 1;
    }
    writePng((dir + "/window.png").c_str(), shown);
    writePng((dir + "/vst-editor.png").c_str(), expected);
    size_t differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i)
        differing += shown.pixels[i] != expected.pixels[i] ? 1 : 0;
    std::printf("%zu of %zu pixels differ from the VST 2 editor's\n", differing, shown.pixels.size());
    return differing == 0 ? 0 : 1;
}
