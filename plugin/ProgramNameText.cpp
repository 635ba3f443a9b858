/*
 * Turns text of unknown encoding into clean UTF-8 in one pass from left to right. Each round
 * decodes the character at the front: a valid one is copied, a byte that starts none goes through
 * the Windows-1252 table, and a control character gives a blank. The bytes used are then dropped,
 * until the text is empty, the output is full or a character cut by truncation is reached.
 */
#include "ProgramNameText.h"

#include <cstdint>

namespace {

// Windows-1252's 0x80 to 0x9F; 0 where the code page defines no character.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Covers the table's zeros too: byte 0x81 maps to 0 and so ends up as a blank.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The length of the valid UTF-8 sequence at the front of `text` and its code
// point; 0 if none starts there. `cut`: the sequence runs past the end.
size_t decodeUtf8(std::string_view text, char32_t& c, bool& cut)
{
    cut = false;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, c = lead & 0x07;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= text.size()) {
            cut = true;
            return 0;
        }
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Rejects what the lead byte alone lets through: E0 80 80 is overlong (0, below 0x800), ED A0
    // 80 is the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Three bytes are enough here: the largest code point passed in is 0x2122, from the table.
size_t encodeUtf8(char32_t c, char (&bytes)[4])
{
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}

} // namespace

void mendProgramName(std::string_view text, bool truncated, char* out, size_t outSize)
{
    size_t written = 0;
    while (!text.empty()) {
        char32_t c = 0;
        bool cut = false;
        char bytes[4];
        size_t length = decodeUtf8(text, c, cut);
        size_t consumed = length;
        if (cut && truncated)
            break;
        if (length > 0 && !isControl(c)) {
            for (size_t i = 0; i < length; ++i)
                bytes[i] = text[i];
        } else {
            if (length == 0) {
                consumed = 1;
                const auto b = static_cast<uint8_t>(text[0]);
                // The index stays within 0 to 31, because decodeUtf8 accepts every byte below
                // 0x80. Byte 0x80 becomes 0x20AC, written as E2 82 AC.
                c = b >= 0xA0 ? b : kWindows1252High[b - 0x80];
            }
            length = isControl(c) ? encodeUtf8(U' ', bytes) : encodeUtf8(c, bytes);
        }
        // A character goes in whole or not at all, with one byte kept for the terminator; an
        // `outSize` of 0 would wrap around here.
        if (written + length > outSize - 1)
            break;
        for (size_t i = 0; i < length; ++i)
            out[written++] = bytes[i];
        text.remove_prefix(consumed);
    }
    out[written] = 0;
}
