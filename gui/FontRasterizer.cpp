/*
 * Turns UTF-8 text into positioned coverage bitmaps using stb_truetype and two embedded faces.
 * Text is decoded to code points, a pen walks along them adding advances and kerning, and each
 * glyph is rendered once per face, size, code point and quarter-pixel shift, then kept in a cache.
 * textWidth repeats the pen's arithmetic without rendering, so measuring and placing must be
 * changed together. The cache is the shared mutable state, and layout holds its lock while using
 * it.
 */
#include "FontRasterizer.h"

#include "EmbeddedFonts.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <cmath>

// stbtt_fontinfo keeps a pointer to the font data rather than a copy, so the data must outlive the
// face. If parsing fails, valid stays false and the metrics stay 0.
struct FontRasterizer::Face {
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    bool valid = false;

    Face(const unsigned char* data)
    {
        valid = stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
        if (valid) {
            int lineGap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        }
    }
    // Makes pixelSize the height of the em square, not the distance from ascent to descent.
    float scale(int32_t pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, float(pixelSize)); }
};

FontRasterizer& FontRasterizer::instance()
{
    static FontRasterizer rasterizer;
    return rasterizer;
}

FontRasterizer::FontRasterizer()
    : regular(std::make_unique<Face>(kLiberationSansRegular)), boldFace(std::make_unique<Face>(kLiberationSansBold))
{
}

// Defined here because destroying the unique_ptr members needs Face to be a complete type.
FontRasterizer::~FontRasterizer() = default;

// Bold falls back to regular if it failed to parse. The regular face may be invalid too, so
// callers check valid.
const FontRasterizer::Face& FontRasterizer::face(bool bold) const
{
    return bold && boldFace->valid ? *boldFace : *regular;
}

FontRasterizer::LineMetrics FontRasterizer::metrics(bool bold, int32_t pixelSize) const
{
    const Face& f = face(bold);
    if (!f.valid)
        return {};
    float s = f.scale(pixelSize);
    // The font gives descent as a negative number below the baseline; negating it returns a
    // positive distance.
    return {float(f.ascent) * s, -float(f.descent) * s};
}

// Never fails: a byte that starts no valid sequence is passed through as the code point of the
// same number. ASCII takes that route too, since it has no continuation bytes.
std::vector<uint32_t> FontRasterizer::decode(std::string_view text)
{
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(text[k])); };
        uint32_t b0 = byte(i);
        int extra = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : 0;
        // The chain above gives such bytes 2, as they also pass the 0xE0 test.
        if (b0 >= 0xF5)
            extra = 0;
        // Keeps the payload bits of the lead byte; each continuation byte adds six. For C3 A9 this
        // is 3, then 3 * 64 + 0x29 = 0xE9.
        uint32_t cp = extra == 1 ? b0 & 0x1F : extra == 2 ? b0 & 0x0F : b0 & 0x07;
        // A sequence cut off by the end of the text is rejected here, before its missing bytes are
        // read.
        bool ok = extra > 0 && i + size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            if ((byte(i + size_t(k)) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
        }
        // Overlong forms, surrogates and out-of-range values are not UTF-8.
        if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.push_back(cp);
            i += size_t(extra) + 1;
        } else {
            out.push_back(b0);
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still recognised.
            ++i;
        }
    }
    return out;
}

float FontRasterizer::textWidth(std::string_view text, bool bold, int32_t pixelSize) const
{
    const Face& f = face(bold);
    if (!f.valid || pixelSize <= 0)
        return 0;
    float s = f.scale(pixelSize);
    float width = 0;
    std::vector<uint32_t> cps = decode(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&f.info, int(cps[i]), &advance, &bearing);
        width += float(advance) * s;
        if (i + 1 < cps.size())
            width += float(stbtt_GetCodepointKernAdvance(&f.info, int(cps[i]), int(cps[i + 1]))) * s;
    }
    return width;
}

// Call with cacheLock held and a valid face, as layout does. The result refers to the cached
// entry.
const FontRasterizer::Glyph& FontRasterizer::glyph(bool bold, int32_t pixelSize, uint32_t codepoint, int32_t quarter)
{
    auto key = std::make_tuple(bold, pixelSize, codepoint, quarter);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    Glyph g;
    const Face& f = face(bold);
    float s = f.scale(pixelSize);
    float shift = float(quarter) * 0.25f;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&f.info, int(codepoint), s, s, shift, 0.0f, &x0, &y0, &x1, &y1);
    // The box is relative to the pen on the baseline with y downwards, so top is usually negative.
    g.left = x0;
    g.top = y0;
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
    // A blank such as a space has an empty box; it is cached without pixels.
    if (g.width > 0 && g.height > 0)
        stbtt_MakeCodepointBitmapSubpixel(&f.info, g.coverage.data(), g.width, g.height, g.width, s, s, shift, 0.0f,
                                          int(codepoint));
    return cache.emplace(key, std::move(g)).first->second;
}

std::vector<FontRasterizer::PlacedGlyph> FontRasterizer::layout(std::string_view text, bool bold, int32_t pixelSize)
{
    std::vector<PlacedGlyph> placed;
    const Face& f = face(bold);
    if (!f.valid || pixelSize <= 0)
        return placed;
    float s = f.scale(pixelSize);
    std::vector<uint32_t> cps = decode(text);
    // Held for the whole loop, as each glyph call may insert into the cache.
    const std::lock_guard<std::mutex> hold(cacheLock);
    float pen = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        // floor rather than truncation keeps the fraction from going negative if kerning pulls the
        // pen below 0. A pen at 12.6 gives whole 12 and quarter 2, a shift of half a pixel.
        float whole = std::floor(pen);
        int32_t quarter = int32_t((pen - whole) * 4.0f);
        // Stores a pointer into the cache, so entries must stay in place while placed glyphs are
        // in use.
        placed.push_back({&glyph(bold, pixelSize, cps[i], quarter), int32_t(whole)});
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&f.info, int(cps[i]), &advance, &bearing);
        pen += float(advance) * s;
        if (i + 1 < cps.size())
            pen += float(stbtt_GetCodepointKernAdvance(&f.info, int(cps[i]), int(cps[i + 1]))) * s;
    }
    return placed;
}
