// BMP reading and writing, including files a reader must refuse.
#include "BmpCodec.h"

#include <gtest/gtest.h>

namespace {

// Gives each pixel a colour of its own at the sizes used here, so swapped rows, columns or
// channels show up: (2, 1) becomes red 80, green 60, blue 3.
PixelBuffer sample(int32_t w, int32_t h)
{
    PixelBuffer p(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.at(x, y) = CColor{uint8_t(x * 40), uint8_t(y * 60), uint8_t(x + y)}.toPixel();
    return p;
}

TEST(BmpCodec, RoundTripKeepsPixelsForEveryRowPadding)
{
    // Rows are padded to a multiple of 4 bytes. These widths need 1, 2, 3, 0 and 1 bytes of
    // padding; at width 2 a row of 6 bytes takes 8, and the file 54 + 3 * 8 = 78.
    for (int32_t w : {1, 2, 3, 4, 5}) {
        PixelBuffer p = sample(w, 3);
        std::vector<uint8_t> file = encodeBmp(p);
        EXPECT_EQ(file.size(), 54 + 3 * ((size_t(w) * 3 + 3) & ~size_t(3)));
        PixelBuffer back = decodeBmp(file);
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, 3);
        EXPECT_EQ(back.pixels, p.pixels);
    }
}

TEST(BmpCodec, TopDownAnd32BitFilesRead)
{
    PixelBuffer p = sample(2, 2);
    std::vector<uint8_t> file = encodeBmp(p);
    // Flip to top-down by negating the height and swapping the two rows.
    file[22] = 0xFE;
    // With the 0xFE before them, these bytes make the little-endian height 0xFFFFFFFE, which is
    // -2.
    file[23] = file[24] = file[25] = 0xFF;
    // A row is 6 bytes padded to 8, so the two rows lie at 54 to 61 and 62 to 69.
    std::swap_ranges(file.begin() + 54, file.begin() + 62, file.begin() + 62);
    EXPECT_EQ(decodeBmp(file).pixels, p.pixels);

    std::vector<uint8_t> wide(file.begin(), file.begin() + 54);
    wide[28] = 32;
    wide[22] = 1; // 1 x 1 bottom-up
    // The header was copied after its height became -2, so the 0xFF bytes must be cleared too.
    wide[23] = wide[24] = wide[25] = 0;
    wide[18] = 1;
    // Stored as blue, green, red and a fourth byte, hence the reversed order in the expected
    // colour.
    for (uint8_t b : {0x30, 0x20, 0x10, 0xFF})
        wide.push_back(b);
    PixelBuffer one = decodeBmp(wide);
    ASSERT_EQ(one.width, 1);
    EXPECT_EQ(CColor::fromPixel(one.at(0, 0)), (CColor{0x10, 0x20, 0x30}));
}

TEST(BmpCodec, MalformedFilesGiveAnEmptyPicture)
{
    const std::vector<uint8_t> good = encodeBmp(sample(3, 3));
    // Changes one byte in a fresh copy, so each refusal has a single cause.
    auto broken = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> f = good;
        f[at] = value;
        return decodeBmp(f).width;
    };
    EXPECT_EQ(decodeBmp({}).width, 0);
    EXPECT_EQ(decodeBmp(std::vector<uint8_t>(good.begin(), good.end() - 1)).width, 0) << "truncated pixels";
    EXPECT_EQ(decodeBmp(std::vector<uint8_t>(good.begin(), good.begin() + 30)).width, 0) << "truncated header";
    EXPECT_EQ(broken(0, 'X'), 0) << "signature";
    EXPECT_EQ(broken(28, 8), 0) << "palette bitmaps";
    EXPECT_EQ(broken(30, 1), 0) << "compressed";
    EXPECT_EQ(broken(10, 0xFF), 0) << "pixel data beyond the file";
    EXPECT_EQ(broken(21, 0x80), 0) << "negative width";
    EXPECT_EQ(broken(25, 0x80), 0) << "height INT32_MIN";
    // Byte 20 is the third of the width, so 3 becomes 3 + 0x40 * 65536 = 4194307.
    EXPECT_EQ(broken(20, 0x40), 0) << "absurd width";
}

} // namespace
