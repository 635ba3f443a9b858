/*
 * Looks up pixel size and face in a fixed table whose rows follow the order of the font ids.
 */
#include "CFont.h"

FontTableEntry fontTableEntry(int32_t fontId)
{
    static constexpr FontTableEntry table[kNumFonts] = {
        {12, kBoldFace}, {18, kNormalFace}, {14, kNormalFace}, {12, kNormalFace},
        {11, kNormalFace}, {10, kNormalFace}, {9, kNormalFace}, {13, kNormalFace},
    };
    if (fontId < 0 || fontId >= kNumFonts)
        return table[kNormalFont];
    return table[fontId];
}
