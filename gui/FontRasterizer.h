// Turns text into coverage masks with stb_truetype and the embedded Liberation
// Sans faces. Glyphs are cached per face, size and quarter-pixel position;
// the cache is shared by every editor of the process, whatever thread draws.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <vector>

class FontRasterizer {
public:
    struct Glyph {
        int32_t left = 0; // offset of the mask from the pen position
        int32_t top = 0;  // offset of the mask from the baseline (negative: above)
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> coverage;
    };
    struct LineMetrics {
        float ascent = 0;  // pixels above the baseline
        float descent = 0; // pixels below the baseline, positive
    };
    // Called with each glyph and the whole-pixel pen x at which to place it.
    struct PlacedGlyph {
        const Glyph* glyph;
        int32_t penX;
    };

    static FontRasterizer& instance();

    LineMetrics metrics(bool bold, int32_t pixelSize) const;
    float textWidth(std::string_view text, bool bold, int32_t pixelSize) const;
    // Lays the text out from pen x = 0 on the baseline.
    std::vector<PlacedGlyph> layout(std::string_view text, bool bold, int32_t pixelSize);

    // Code points of the text: UTF-8 where it is valid, each other byte as Latin-1.
    static std::vector<uint32_t> decode(std::string_view text);

private:
    FontRasterizer();
    struct Face;
    const Face& face(bool bold) const;
    const Glyph& glyph(bool bold, int32_t pixelSize, uint32_t codepoint, int32_t quarter);

    std::unique_ptr<Face> regular;
    std::unique_ptr<Face> boldFace;
    std::mutex cacheLock;
    // Entries are never removed, so glyph pointers stay valid.
    std::map<std::tuple<bool, int32_t, uint32_t, int32_t>, Glyph> cache;

public:
    ~FontRasterizer();
};
