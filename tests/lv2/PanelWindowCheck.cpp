// The panel as an X server shows it, against the VST 2 editor's own picture
// of a new effect: writes both as PNG files and says how many pixels differ.
// usage: lv2-panel-window-check <window id> <output dir>
// Exit 0 when the window is the panel's size and every pixel is the editor's.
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

// Null-sized if the window cannot be read.
PixelBuffer windowPixels(Window window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    PixelBuffer picture;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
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
    const PixelBuffer shown = windowPixels(window);
    const PixelBuffer expected = editorPixels();
    if (shown.width == 0 || expected.width == 0) {
        std::fprintf(stderr, "lv2-panel-window-check: cannot read window %s or make the editor\n", argv[1]);
        return 1;
    }
    writePng((dir + "/window.png").c_str(), shown);
    writePng((dir + "/vst-editor.png").c_str(), expected);
    if (shown.width != expected.width || shown.height != expected.height) {
        std::printf("window is %dx%d, the panel %dx%d\n", shown.width, shown.height, expected.width, expected.height);
        return 1;
    }
    size_t differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i)
        differing += shown.pixels[i] != expected.pixels[i] ? 1 : 0;
    std::printf("%zu of %zu pixels differ from the VST 2 editor's\n", differing, shown.pixels.size());
    return differing == 0 ? 0 : 1;
}
