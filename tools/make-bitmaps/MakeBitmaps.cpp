// Draws the panel's 27 bitmaps and writes them as 24-bit BMP files:
//   make-bitmaps <output directory>
// The output is the same on every run, so the files in the repository can be
// checked against a fresh run.
#include "Art.h"
#include "BmpCodec.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

// One bitmap to write: id and name form the file name, make draws the picture, and width and
// height are the size it must come out at, which main checks before writing.
struct Entry {
    int32_t id;
    const char* name;
    int32_t width, height;
    std::function<PixelBuffer()> make;
};

const char* const kShapes[] = {"triangle", "square", "sine", "sawtooth"};
const char* const kPresetMenu[] = {"copy", "paste", "load .fxp", "save .fxp"};

// Joins four pictures of the same popup side by side, passing k = 0 to 3 to makePopup, where the
// plain popups in main pass -1. Picture k starts at x = k * width: with width 85, picture 2 starts
// at x 170 and the strip is 340 wide. The last argument compares array addresses, so it is true
// only when the caller passes kShapes itself.
PixelBuffer strip(const char* const* entries, int32_t width)
{
    PixelBuffer all(width * 4, 52);
    for (int32_t k = 0; k < 4; ++k) {
        PixelBuffer one = makePopup(entries, 4, width, k, entries == kShapes);
        // Copies exactly width by 52 pixels, so makePopup must return a picture at least that
        // large for four entries.
        for (int32_t y = 0; y < 52; ++y)
            for (int32_t x = 0; x < width; ++x)
                all.at(k * width + x, y) = one.at(x, y);
    }
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const Entry entries[] = {
        {128, "background", 610, 260, makeBackground},
        {129, "knob", 33, 1947, [] { return makeKnobStrip(false); }},
        {130, "display", 38, 14, [] { return makeDisplayBackground(false); }},
        {131, "filter-type", 41, 16, makeFilterTypeBackground},
        {132, "on-switch", 26, 34, makeOnSwitch},
        {133, "sync-grid", 63, 675, makeSyncGrid},
        {134, "routing", 90, 70, makeRouting},
        {135, "free-envelope", 114, 50, makeFreeEnvelopeBackground},
        {136, "link-switch", 27, 38, makeLinkSwitch},
        {137, "speed-display", 38, 14, [] { return makeDisplayBackground(true); }},
        {138, "information", 610, 260, makeInformation},
        {139, "filter-meter-lit", 109, 5, [] { return makeMeter(true, false); }},
        {140, "filter-meter-dark", 109, 5, [] { return makeMeter(false, false); }},
        {141, "follower-type", 21, 26, [] { return makeTextSwitch("PK", "ENV"); }},
        {142, "centred-knob", 33, 1947, [] { return makeKnobStrip(true); }},
        {143, "io-meter-lit", 109, 5, [] { return makeMeter(true, true); }},
        {144, "io-meter-dark", 109, 5, [] { return makeMeter(false, true); }},
        {145, "follower-source", 21, 26, [] { return makeTextSwitch("IN", "F1"); }},
        {146, "lfo-shapes", 21, 52, makeLfoShapes},
        {147, "free-envelope-switch", 20, 20, makeSmallSwitch},
        {148, "preset-led", 5, 10, makePresetLed},
        {149, "preset-field", 114, 28, makePresetField},
        {150, "lfo-shape-popup", 340, 52, [] { return strip(kShapes, 85); }},
        {151, "lfo-shape-popup-plain", 85, 52, [] { return makePopup(kShapes, 4, 85, -1, true); }},
        {152, "preset-menu-plain", 71, 52, [] { return makePopup(kPresetMenu, 4, 71, -1, false); }},
        {153, "preset-menu", 284, 52, [] { return strip(kPresetMenu, 71); }},
        {154, "preset-button", 12, 28, makePresetButton},
    };
    // Works through the table in order and stops at the first failure; files written before it
    // stay in the directory.
    for (const Entry& entry : entries) {
        const PixelBuffer picture = entry.make();
        // The table's size is a second statement of what the drawing code produces. When a
        // picture's size changes, its row here must change too, or the run ends before that file
        // is opened.
        if (picture.width != entry.width || picture.height != entry.height) {
            std::fprintf(stderr, "bitmap %d is %dx%d, not %dx%d\n", entry.id, picture.width, picture.height,
                         entry.width, entry.height);
            return 1;
        }
        // For example, id 128 becomes 128-background.bmp. The directory must already exist, as it
        // is not created here.
        const std::string path = std::string(argv[1]) + "/" + std::to_string(entry.id) + "-" + entry.name + ".bmp";
        const std::vector<uint8_t> bytes = encodeBmp(picture);
        FILE* file = std::fopen(path.c_str(), "wb");
        // The null test comes first, so fwrite never gets a null file; the same distinction
        // decides below whether there is a file to close.
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            if (file)
                std::fclose(file);
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
