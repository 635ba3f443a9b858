// A colour: red, green and blue, 0 to 255 each.
#pragma once

#include <cstdint>

struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    constexpr bool operator==(const CColor&) const = default;

    // The frame buffer's pixel format: 0x00RRGGBB in a 32-bit word.
    constexpr uint32_t toPixel() const
    {
        return (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
    }
    static constexpr CColor fromPixel(uint32_t p)
    {
        return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    }
};

inline constexpr CColor kBlackCColor{0, 0, 0};
inline constexpr CColor kWhiteCColor{255, 255, 255};
inline constexpr CColor kGreyCColor{127, 127, 127};
// Pixels of this colour are keyed out by CBitmap::drawTransparent unless the
// bitmap is given another transparent colour.
inline constexpr CColor kTransparentCColor{255, 0, 255};
