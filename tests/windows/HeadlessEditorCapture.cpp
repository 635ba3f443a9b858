// The Linux side of the Windows picture comparison: the effect, built in,
// with its editor opened headless in the captured state (CapturedEditor.h).
// Writes what the headless window shows as a BMP and, given the Windows
// build's capture, requires the two to be equal pixel for pixel.
// usage: headless-editor-capture OUT_BMP [WINDOWS_BMP]
#include "AEffGUIEditor.h"
#include "AudioEffect.h"
#include "BmpCodec.h"
#include "CFrame.h"
#include "CapturedEditor.h"
#include "CreateEffect.h"
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Answers the version query with 2400 and every other opcode with 0, so the effect gets no time
// info and no sample rate from this host.
intptr_t VSTCALLBACK hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Returns 1 so that main can report and exit in a single return; a wrong argument count exits with
// 2 instead.
int fail(const std::string& why)
{
    std::fprintf(stderr, "headless-editor-capture: %s\n", why.c_str());
    return 1;
}

// A file that cannot be opened yields no bytes rather than an error here; main judges the result
// by whether the decoded picture has pixels.
PixelBuffer readBmp(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decodeBmp(bytes);
}

// Prints where the pictures differ; true if they do not.
bool compare(const PixelBuffer& headless, const PixelBuffer& windows)
{
    // Sizes come first because the loops below index both pictures by the headless dimensions.
    if (headless.width != windows.width || headless.height != windows.height) {
        std::printf("DIFFERENT: the Linux picture is %dx%d, the Windows one %dx%d\n", headless.width, headless.height,
                    windows.width, windows.height);
        return false;
    }
    int64_t differing = 0;
    // The box starts inside out, so the first differing pixel sets all four edges through min and
    // max. Right and bottom are exclusive: a lone difference at (5, 7) gives (5, 7) to (6, 8).
    CRect box(headless.width, headless.height, 0, 0);
    for (int32_t y = 0; y < headless.height; ++y)
        for (int32_t x = 0; x < headless.width; ++x)
            if (headless.at(x, y) != windows.at(x, y)) {
                if (differing++ == 0)
                    std::printf("first difference at (%d, %d): %06x on Linux, %06x on Windows\n", x, y,
                                headless.at(x, y), windows.at(x, y));
                box = CRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                            std::max(box.bottom, y + 1));
            }
    if (differing == 0) {
        std::printf("same: the editor's %dx%d pixels\n", headless.width, headless.height);
        return true;
    }
    std::printf("DIFFERENT: %lld pixels, within (%d, %d) to (%d, %d)\n", static_cast<long long>(differing), box.left,
                box.top, box.right, box.bottom);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: headless-editor-capture OUT_BMP [WINDOWS_BMP]\n");
        return 2;
    }
    AEffect* effect = createEffectInstance(hostCallback);
    if (!effect)
        return fail("no effect");
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    if (!openCapturedEditor(*effect, nullptr, [] {}))
        return fail("the editor did not open");
    auto* editor = static_cast<AEffGUIEditor*>(static_cast<AudioEffect*>(effect->object)->getEditor());
    // The picture is copied out while the editor is open, since frame and window are reached
    // through it; the copy is still needed after the close calls below.
    const PixelBuffer picture = static_cast<HeadlessWindow*>(editor->getFrame()->getPlatformWindow())->getScreen();
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);

    const std::vector<uint8_t> bmp = encodeBmp(picture);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    if (!out.good())
        return fail(std::string("cannot write ") + argv[1]);
    if (argc == 2)
        return 0;
    const PixelBuffer windows = readBmp(argv[2]);
    if (windows.pixels.empty())
        return fail(std::string(argv[2]) + " is no BMP picture");
    // Exit code 1 covers a mismatch as well as the failures above, so a caller tells them apart
    // only by the output.
    return compare(picture, windows) ? 0 : 1;
}
