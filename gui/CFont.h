// The toolkit's font table. Every entry is drawn with Liberation Sans, which
// has Arial's metrics; the fonts are built into the binary.
#pragma once

#include <cstdint>

enum CFont : int32_t {
    kSystemFont = 0,          // 12 px, bold
    kNormalFontVeryBig = 1,   // 18 px
    kNormalFontBig = 2,       // 14 px
    kNormalFont = 3,          // 12 px
    kNormalFontSmall = 4,     // 11 px
    kNormalFontSmaller = 5,   // 10 px
    kNormalFontVerySmall = 6, // 9 px
    kSymbolFont = 7,          // 13 px; no Symbol face ships, so it is Liberation Sans too
    kNumFonts = 8,
};

// Text face bits for CDrawContext::setFont.
enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1,
};

enum CHoriTxtAlign : int32_t {
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

struct FontTableEntry {
    int32_t pixelSize;
    int32_t face;
};

// Size and face of each font id; ids outside the table use kNormalFont.
FontTableEntry fontTableEntry(int32_t fontId);
