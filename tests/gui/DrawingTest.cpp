// The drawing primitives, checked pixel by pixel.
#include "CBitmap.h"
#include "COffscreenContext.h"
#include "PixelOps.h"

#include <gtest/gtest.h>

namespace {

// Test inks that differ from one another and from black and white, so an exact comparison tells
// which call painted a pixel.
constexpr CColor kRed{255, 0, 0};
constexpr CColor kBlue{0, 0, 255};
constexpr CColor kGrey{100, 100, 100};

// The area is half open like the drawing rectangles: right and bottom are left out, so {2, 2, 8,
// 8} covers 6 x 6 = 36 pixels. A comparison adds 0 or 1 to the sum. Only exact matches count, so a
// blended pixel near the colour is missed.
int countPixels(const CDrawContext& c, const CRect& area, CColor color)
{
    int n = 0;
    for (CCoord y = area.top; y < area.bottom; ++y)
        for (CCoord x = area.left; x < area.right; ++x)
            n += c.getPoint({x, y}) == color;
    return n;
}

TEST(Drawing, LineLeavesOutItsEndPixel)
{
    COffscreenContext c(nullptr, 20, 20, kBlackCColor);
    c.setFrameColor(kRed);
    c.drawLine({2, 5}, {12, 5});
    EXPECT_EQ(c.getPoint({2, 5}), kRed);
    EXPECT_EQ(c.getPoint({11, 5}), kRed);
    EXPECT_EQ(c.getPoint({12, 5}), kBlackCColor);
    // Columns 2 to 11 make 12 - 2 = 10 pixels. Counting over the whole surface also shows that
    // nothing stray was painted elsewhere.
    EXPECT_EQ(countPixels(c, c.getSurface().bounds(), kRed), 10);
    // Vertical upwards, as the free-envelope columns are drawn.
    c.drawLine({4, 15}, {4, 9});
    // The pixel left out is the one named second, not the one with the larger coordinate: going up
    // from 15 to 9 paints rows 15 down to 10.
    EXPECT_EQ(c.getPoint({4, 15}), kRed);
    EXPECT_EQ(c.getPoint({4, 10}), kRed);
    EXPECT_EQ(c.getPoint({4, 9}), kBlackCColor);
    // Chained lineTo: the shared corner is drawn once, by the second line.
    c.moveTo({15, 1});
    // Paints columns 15 to 17 and leaves (18, 1) to the next call, which begins there. In an
    // inverting mode a corner painted by both lines would cancel itself.
    c.lineTo({18, 1});
    c.lineTo({18, 4});
    EXPECT_EQ(c.getPoint({18, 1}), kRed);
    EXPECT_EQ(c.getPoint({18, 4}), kBlackCColor);
    // The pen rests on the end pixel although that pixel was not painted, which is what lets a
    // further lineTo continue without a gap.
    EXPECT_EQ(c.getPenPosition(), CPoint(18, 4));
}

TEST(Drawing, DiagonalLineIsOnePixelPerColumn)
{
    COffscreenContext c(nullptr, 10, 10, kBlackCColor);
    c.setFrameColor(kRed);
    // Eight columns wide and four rows high, so x is the longer axis: one pixel per step in x,
    // with y advancing on about every second step.
    c.drawLine({0, 0}, {8, 4});
    for (CCoord x = 0; x < 8; ++x)
        EXPECT_EQ(countPixels(c, {x, 0, x + 1, 10}, kRed), 1) << x;
    // Column 8 holds the excluded end point (8, 4), so nothing may appear from there on.
    EXPECT_EQ(countPixels(c, {8, 0, 10, 10}, kRed), 0);
}

TEST(Drawing, NotXorLineDrawnTwiceVanishes)
{
    COffscreenContext c(nullptr, 16, 16, kGrey);
    // Two background colours, split at column 8, make the horizontal line cross an edge. Restoring
    // it then needs the old value of the pixels themselves, not one known background colour.
    c.setFillColor(CColor{10, 200, 30});
    c.fillRect({0, 0, 8, 16});
    // Taken by value, so the later drawing does not change it and it can serve as the reference
    // for the comparison at the end.
    const PixelBuffer before = c.getSurface();
    c.setFrameColor(CColor{200, 0, 0});
    c.setDrawMode(kNotXorMode);
    c.drawLine({3, 15}, {3, 0});
    // Crosses the vertical line at (3, 7). That pixel is inverted twice with the same colour and
    // is back to its fill already here; the second pair of lines inverts it twice more.
    c.drawLine({0, 7}, {16, 7});
    // NOT-XOR with red (200, 0, 0) over grey (100, 100, 100).
    EXPECT_EQ(c.getPoint({10, 7}), (CColor{uint8_t(~(100 ^ 200)), uint8_t(~100), uint8_t(~100)}));
    // Without this check, a mode that painted nothing at all would pass the comparison that
    // follows.
    EXPECT_NE(c.getSurface().pixels, before.pixels);
    // NOT-XOR undoes itself: ~(~(d ^ s) ^ s) equals d. The lines must repeat the same points and
    // colour, or traces stay behind.
    c.drawLine({3, 15}, {3, 0});
    c.drawLine({0, 7}, {16, 7});
    EXPECT_EQ(c.getSurface().pixels, before.pixels);
}

TEST(Drawing, ClipRectBoundsEveryPrimitive)
{
    COffscreenContext c(nullptr, 20, 20, kBlackCColor);
    // Columns and rows 5 to 9 are inside, 25 of the 400 pixels. The calls below all reach across
    // this area into the rest of the surface.
    const CRect clip(5, 5, 10, 10);
    c.setClipRect(clip);
    c.setFillColor(kRed);
    c.fillRect({0, 0, 20, 20});
    c.setFrameColor(kBlue);
    c.drawLine({0, 7}, {20, 7});
    c.setFontColor(kWhiteCColor);
    c.setFont(kNormalFontVeryBig);
    c.drawString("WWWW", {0, 0, 20, 20});
    CBitmap* bitmap = new CBitmap(PixelBuffer(20, 20, kGrey));
    bitmap->draw(&c, {0, 0, 20, 20});
    bitmap->forget();
    // The primitives may narrow the clip while they work, but must leave it as the caller set it.
    EXPECT_EQ(c.getClipRect(), clip);
    // Looks at the 375 pixels outside the clip, which must still have the initial black. What lies
    // inside does not matter here, since the later calls paint over the earlier ones.
    for (CCoord y = 0; y < 20; ++y)
        for (CCoord x = 0; x < 20; ++x)
            if (!clip.pointInside({x, y})) {
                // Stops at the first stray pixel, as one primitive that ignores the clip would
                // otherwise report hundreds.
                ASSERT_EQ(c.getPoint({x, y}), kBlackCColor) << x << "," << y;
            }
    c.resetClipRect();
    // The fill colour is still the red set above. The pixel lies outside the old clip, so it turns
    // red only if the reset took effect.
    c.fillRect({0, 0, 1, 1});
    EXPECT_EQ(c.getPoint({0, 0}), kRed);
    // A clip beyond the surface is cut to it.
    c.setClipRect({-5, -5, 50, 50});
    EXPECT_EQ(c.getClipRect(), CRect(0, 0, 20, 20));
}

TEST(Drawing, DrawRectOutlinesTheOutermostPixels)
{
    COffscreenContext c(nullptr, 10, 10, kBlackCColor);
    c.setFrameColor(kRed);
    // Covers columns 2 to 5 and rows 2 to 4. The outline is the 4 x 3 = 12 pixels less the two
    // inside, (3, 3) and (4, 3), which gives 10.
    c.drawRect({2, 2, 6, 5});
    EXPECT_EQ(countPixels(c, c.getSurface().bounds(), kRed), 10);
    // The bottom right corner, one less than right and bottom, belongs to the outline; column 6
    // does not.
    EXPECT_EQ(c.getPoint({5, 4}), kRed);
    EXPECT_EQ(c.getPoint({3, 3}), kBlackCColor);
    EXPECT_EQ(c.getPoint({6, 2}), kBlackCColor);
}

TEST(Drawing, AlphaBlendArithmetic)
{
    // Rounded to nearest: (s * a + d * (255 - a) + 127) / 255 per channel.
    struct Case {
        uint32_t dst, src, alpha, expected;
    } cases[] = {
        {0x000000, 0xFFFFFF, 0, 0x000000},   {0x000000, 0xFFFFFF, 255, 0xFFFFFF},
        {0x000000, 0xFFFFFF, 200, 0xC8C8C8}, {0x102030, 0xF0E0D0, 128, 0x808080},
        {0xFF0000, 0x0000FF, 100, 0x9B0064}, {0x646464, 0x646464, 77, 0x646464},
    };
    // Worked for 0xFF0000 under 0x0000FF at 100: red is (255 * 155 + 127) / 255 = 155 = 0x9B and
    // blue is (255 * 100 + 127) / 255 = 100 = 0x64. The last case shows that blending a colour
    // onto itself does not make it drift.
    for (const Case& k : cases) {
        // std::hex stays in force for the rest of the message, so the alpha is printed in
        // hexadecimal too.
        EXPECT_EQ(blendPixel(k.dst, k.src, k.alpha), k.expected) << std::hex << k.dst << " " << k.src << " " << k.alpha;
    }

    COffscreenContext c(nullptr, 4, 1, CColor{0, 0, 0});
    PixelBuffer white(4, 1, kWhiteCColor);
    CBitmap* bitmap = new CBitmap(white);
    // White at 200 over black gives (255 * 200 + 127) / 255 = 200 in the three channels.
    bitmap->drawAlphaBlend(&c, {0, 0, 2, 1}, {0, 0}, 200);
    bitmap->drawAlphaBlend(&c, {2, 0, 3, 1}, {0, 0}, 999); // beyond 255 counts as opaque
    EXPECT_EQ(c.getPoint({0, 0}), (CColor{200, 200, 200}));
    EXPECT_EQ(c.getPoint({2, 0}), kWhiteCColor);
    // Lies beyond both destination rectangles although the bitmap is four pixels wide: the
    // rectangle limits the copy, not the bitmap.
    EXPECT_EQ(c.getPoint({3, 0}), kBlackCColor);
    bitmap->forget();
}

TEST(Drawing, TransparentColourIsKeyedOut)
{
    PixelBuffer art(3, 1);
    art.at(0, 0) = kRed.toPixel();
    art.at(1, 0) = kTransparentCColor.toPixel();
    art.at(2, 0) = kBlue.toPixel();
    CBitmap* bitmap = new CBitmap(art);
    COffscreenContext c(nullptr, 3, 2, kGrey);
    // The same art goes to row 0 with the key colour skipped and to row 1 as a plain copy, where
    // the key colour arrives like any other pixel.
    bitmap->drawTransparent(&c, {0, 0, 3, 1});
    bitmap->draw(&c, {0, 1, 3, 2});
    EXPECT_EQ(c.getPoint({0, 0}), kRed);
    EXPECT_EQ(c.getPoint({1, 0}), kGrey);
    EXPECT_EQ(c.getPoint({2, 0}), kBlue);
    EXPECT_EQ(c.getPoint({1, 1}), kTransparentCColor);
    // The key belongs to the bitmap and there is one at a time: with red as the key, the former
    // key colour is drawn as ordinary paint.
    bitmap->setTransparentColor(kRed);
    // A fresh grey surface, since pixels left by the first drawing would hide whether red was
    // skipped.
    COffscreenContext d(nullptr, 3, 1, kGrey);
    bitmap->drawTransparent(&d, {0, 0, 3, 1});
    EXPECT_EQ(d.getPoint({0, 0}), kGrey);
    EXPECT_EQ(d.getPoint({1, 0}), kTransparentCColor);
    bitmap->forget();
}

TEST(Drawing, BitmapSourceOffsetAndBounds)
{
    // A 2 x 4 strip of two frames; drawing frame 1 into a larger rectangle
    // copies only what the strip has.
    PixelBuffer strip(2, 4);
    // Each pixel carries its own coordinates as (x, y, 7), so a copied pixel tells which source
    // position it came from.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 2; ++x)
            strip.at(x, y) = CColor{uint8_t(x), uint8_t(y), 7}.toPixel();
    CBitmap* bitmap = new CBitmap(strip);
    COffscreenContext c(nullptr, 6, 6, kBlackCColor);
    // Source (0, 2) lands on (1, 1), so (2, 2) shows source (1, 3). The rectangle is 4 x 4, but
    // (3, 1) would need source column 2 and (1, 3) source row 4, which do not exist, so they stay
    // black.
    bitmap->draw(&c, {1, 1, 5, 5}, {0, 2});
    EXPECT_EQ(c.getPoint({1, 1}), (CColor{0, 2, 7}));
    EXPECT_EQ(c.getPoint({2, 2}), (CColor{1, 3, 7}));
    EXPECT_EQ(c.getPoint({3, 1}), kBlackCColor);
    EXPECT_EQ(c.getPoint({1, 3}), kBlackCColor);
    // Offsets outside the bitmap draw nothing rather than read outside it.
    bitmap->draw(&c, {0, 0, 6, 6}, {-100, 1000});
    // An offset equal to the width is the nearest one that lies wholly outside, the place where an
    // off-by-one would show.
    bitmap->draw(&c, {0, 0, 6, 6}, {2, 0});
    EXPECT_EQ(c.getPoint({0, 0}), kBlackCColor);
    bitmap->forget();
}

TEST(Drawing, OffscreenCopyAndCapture)
{
    COffscreenContext off(nullptr, 4, 4, kRed);
    off.setFillColor(kBlue);
    off.fillRect({2, 2, 4, 4});
    COffscreenContext screen(nullptr, 10, 10, kBlackCColor);
    // The offset names the source pixel for the rectangle's corner: screen (5, 5) shows (1, 1),
    // and (7, 7) shows (3, 3), the last one. The rectangle's fourth row and column have no source.
    off.copyFrom(&screen, {5, 5, 9, 9}, {1, 1});
    EXPECT_EQ(screen.getPoint({5, 5}), kRed);
    EXPECT_EQ(screen.getPoint({6, 6}), kBlue);
    EXPECT_EQ(screen.getPoint({7, 7}), kBlue);
    EXPECT_EQ(screen.getPoint({8, 8}), kBlackCColor); // beyond the picture
    EXPECT_EQ(screen.getPoint({4, 4}), kBlackCColor);

    CBitmap* capture = new CBitmap(3, 3);
    // The point is the screen position of the bitmap's top left pixel, so capture (1, 1) is screen
    // (5, 5) and capture (0, 0) is the untouched (4, 4).
    capture->captureFrom(&screen, {4, 4});
    EXPECT_EQ(CColor::fromPixel(capture->getPixels().at(1, 1)), kRed);
    EXPECT_EQ(CColor::fromPixel(capture->getPixels().at(2, 2)), kBlue);
    EXPECT_EQ(CColor::fromPixel(capture->getPixels().at(0, 0)), kBlackCColor);
    capture->forget();
}

TEST(Drawing, TextStaysInItsRectangleAndHonoursAlignment)
{
    // Finds the first and last column holding a pixel that is not pure white, so softened glyph
    // edges count as ink. Without ink it gives (-1, -1), which the check against box.left then
    // rejects.
    auto inkColumns = [](const CDrawContext& c, const CRect& r) {
        CCoord first = -1, last = -1;
        for (CCoord x = r.left; x < r.right; ++x)
            for (CCoord y = r.top; y < r.bottom; ++y)
                if (c.getPoint({x, y}) != kWhiteCColor) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // Leaves only the scan down this column; one inked pixel is enough to settle
                    // it.
                    break;
                }
        return std::pair(first, last);
    };
    const CRect box(10, 10, 90, 24);
    for (int32_t align : {kLeftText, kCenterText, kRightText}) {
        COffscreenContext c(nullptr, 100, 34, kWhiteCColor);
        c.setFont(kNormalFontVerySmall);
        c.setFontColor(kBlackCColor);
        c.drawString("22050", box, false, align);
        // Searches the whole surface rather than the box, as ink that spilled over the sides would
        // otherwise go unseen.
        auto [first, last] = inkColumns(c, c.getSurface().bounds());
        ASSERT_GE(first, box.left) << align;
        ASSERT_LT(last, box.right) << align;
        EXPECT_EQ(countPixels(c, {0, 0, 100, box.top}, kWhiteCColor), 100 * box.top);
        EXPECT_EQ(countPixels(c, {0, box.bottom, 100, 34}, kWhiteCColor), 100 * (34 - box.bottom));
        const int width = last - first + 1;
        EXPECT_GT(width, 18) << "five 9-pixel digits";
        EXPECT_LT(width, 30);
        if (align == kLeftText) {
            EXPECT_LE(first, box.left + 2);
        } else if (align == kRightText) {
            // The last column inside the box is 89, so ink ending at 87 or later passes; glyphs
            // may carry a little blank space at their side.
            EXPECT_GE(last, box.right - 3);
        } else {
            // The box centre is (10 + 90) / 2 = 50. One pixel of difference is allowed for odd
            // widths and the integer division.
            EXPECT_LE(std::abs((first + last + 1) / 2 - (box.left + box.right) / 2), 1);
        }
    }
}

TEST(Drawing, BoldTextIsWiderAndOpaqueFillsTheRectangle)
{
    COffscreenContext c(nullptr, 10, 10);
    c.setFont(kNormalFont);
    const int normal = c.getStringWidth("Cutoff");
    c.setFont(kNormalFont, 0, kBoldFace);
    EXPECT_GT(c.getStringWidth("Cutoff"), normal);
    c.setFont(kSystemFont); // bold by default
    EXPECT_TRUE(c.isFontBold());
    c.setFont(kNormalFontVerySmall, 20);
    EXPECT_EQ(c.getFontSize(), 20);
    c.setFont(99); // unknown ids fall back to the normal font
    // The size 20 given to the previous font does not carry over: a call without a size takes the
    // font's own.
    EXPECT_EQ(c.getFontSize(), 12);

    c.setFillColor(kBlue);
    // With an empty string there are no glyphs to cover the fill, so the full 36 pixels of the
    // rectangle can be counted.
    c.drawString("", {2, 2, 8, 8}, true);
    EXPECT_EQ(countPixels(c, {2, 2, 8, 8}, kBlue), 36);
    EXPECT_EQ(c.getPoint({1, 1}), kBlackCColor);
}

TEST(Drawing, BitmapReferenceCounting)
{
    struct Probe : CBitmap {
        // Points to a flag outside the object, since the object can no longer be asked once its
        // last reference is gone.
        bool* gone;
        Probe(bool* gone) : CBitmap(1, 1), gone(gone) {}
        ~Probe() override { *gone = true; }
    };
    bool gone = false;
    CBitmap* bitmap = new Probe(&gone);
    // A new bitmap already belongs to its creator, so two calls of remember need three calls of
    // forget.
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->remember();
    bitmap->remember();
    EXPECT_EQ(bitmap->getNbReference(), 3);
    bitmap->forget();
    bitmap->forget();
    EXPECT_FALSE(gone);
    bitmap->forget();
    EXPECT_TRUE(gone);
}

TEST(Drawing, MissingResourceIsAnEmptyBitmap)
{
    CBitmap* missing = new CBitmap(-7);
    EXPECT_EQ(missing->getWidth(), 0);
    EXPECT_EQ(missing->getHeight(), 0);
    EXPECT_FALSE(missing->isLoaded());
    COffscreenContext c(nullptr, 2, 2, kGrey);
    // Both ways of drawing must cope with a bitmap of 0 x 0 and leave the surface as it was.
    missing->draw(&c, {0, 0, 2, 2});
    missing->drawAlphaBlend(&c, {0, 0, 2, 2}, {0, 0}, 200);
    EXPECT_EQ(c.getPoint({0, 0}), kGrey);
    missing->forget();
}

} // namespace
