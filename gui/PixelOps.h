// Per-pixel arithmetic shared by the drawing primitives.
#pragma once

#include <cstdint>

// src over dst with weight alpha / 255, rounded to nearest, per channel.
constexpr uint32_t blendPixel(uint32_t dst, uint32_t src, uint32_t alpha)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t s = (src >> shift) & 0xFF;
        uint32_t d = (dst >> shift) & 0xFF;
        out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

// The self-inverse pen: applying it twice gives the original pixel back.
constexpr uint32_t notXorPixel(uint32_t dst, uint32_t pen)
{
    return ~(dst ^ pen) & 0x00FFFFFFu;
}
