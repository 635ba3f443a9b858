// Loads a plug-in DLL as a Windows host does, opens its editor in a window
// of its own in the captured state (CapturedEditor.h), and writes what the
// window system shows of the editor window as a BMP, to be compared with the
// Linux build's headless picture of the same state.
// usage: win32-editor-capture PLUGIN_DLL OUT_BMP
#include "BmpCodec.h"
#include "CapturedEditor.h"
#include "HostWindow.h"
#include "HostedEffect.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

int fail(const std::string& why)
{
    std::fprintf(stderr, "win32-editor-capture: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: win32-editor-capture PLUGIN_DLL OUT_BMP\n");
        return 2;
    }
    std::string error;
    auto host = HostedEffect::load(argv[1], error);
    if (!host)
        return fail(error);
    ERect* rect = nullptr;
    if (host->dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect)
        return fail("the plug-in reports no editor size");
    const int32_t width = rect->right - rect->left;
    const int32_t height = rect->bottom - rect->top;

    HWND parent = makeHostWindow(width, height);
    if (!parent)
        return fail("no host window (a display is needed)");
    if (!openCapturedEditor(host->record(), parent, pumpMessages))
        return fail("the editor did not open");
    HWND editor = GetWindow(parent, GW_CHILD);
    RECT client{};
    if (!editor || !GetClientRect(editor, &client) || client.right != width || client.bottom != height)
        return fail("the editor made no child window of " + std::to_string(width) + " by " +
                    std::to_string(height));
    const PixelBuffer picture = captureWindow(editor, width, height);
    // The host window goes with the process: destroying it would wait two
    // seconds for a window manager Xvfb does not have.
    host->dispatch(effEditClose);

    const std::vector<uint8_t> bmp = encodeBmp(picture);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    return out.good() ? 0 : fail(std::string("cannot write ") + argv[2]);
}
