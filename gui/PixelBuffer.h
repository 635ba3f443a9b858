// A block of 32-bit pixels (0x00RRGGBB), rows top to bottom. Frame buffers,
// off-screen contexts and bitmaps all keep their pixels in one.
#pragma once

#include "CColor.h"
#include "CRect.h"

#include <cstdint>
#include <vector>

struct PixelBuffer {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int32_t width, int32_t height, CColor fill = kBlackCColor)
        : width(width > 0 && height > 0 ? width : 0), height(width > 0 && height > 0 ? height : 0),
          pixels(size_t(this->width) * size_t(this->height), fill.toPixel())
    {
    }

    CRect bounds() const { return {0, 0, width, height}; }
    uint32_t* row(int32_t y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* row(int32_t y) const { return pixels.data() + size_t(y) * size_t(width); }
    // Unchecked: callers clip first.
    uint32_t& at(int32_t x, int32_t y) { return row(y)[x]; }
    uint32_t at(int32_t x, int32_t y) const { return row(y)[x]; }
};
