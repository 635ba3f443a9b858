/*
 * Draws lines, rectangles, text and bitmaps into a pixel buffer. Writes are limited to the clip,
 * which is kept inside the surface, so the inner loops index pixels without further checks. Each
 * drawing call adds what it touched to one damage rectangle, which takeDamage hands out and
 * resets. Colours, font, pen and draw mode persist between calls; the draw mode affects plot and
 * fillRect, but not text or blits.
 */
#include "CDrawContext.h"

#include "CFrame.h"
#include "FontRasterizer.h"
#include "PixelOps.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

CDrawContext::CDrawContext(CFrame* frame, PixelBuffer* surface) : frame(frame), surface(surface), clip(surface->bounds())
{
}

int32_t CDrawContext::getMouseButtons()
{
    return frame ? frame->getMouseButtons() : 0;
}

void CDrawContext::getMouseLocation(CPoint& where)
{
    if (frame)
        frame->getMouseLocation(where);
}

void CDrawContext::setClipRect(const CRect& rect)
{
    clip = rect;
    clip.bound(surface->bounds());
}

void CDrawContext::plot(CCoord x, CCoord y, uint32_t pixel)
{
    if (!clip.pointInside({x, y}))
        return;
    uint32_t& dst = surface->at(x, y);
    dst = drawMode == kNotXorMode ? notXorPixel(dst, pixel) : pixel;
    touch({x, y, x + 1, y + 1});
}

void CDrawContext::lineTo(const CPoint& point)
{
    // Bresenham from the pen to the point, leaving the point itself out.
    const uint32_t pixel = frameColor.toPixel();
    int64_t x = pen.x, y = pen.y;
    // dy is kept negative, so err balances both axes. From (0,0) to (3,1), dx is 3, dy is -1 and
    // err starts at 2; the loop plots (0,0), (1,0) and (2,1), then stops at the end point. The
    // 64-bit type leaves room for distant coordinates and for doubling err.
    const int64_t dx = std::llabs(int64_t(point.x) - x), dy = -std::llabs(int64_t(point.y) - y);
    const int sx = x < point.x ? 1 : -1, sy = y < point.y ? 1 : -1;
    int64_t err = dx + dy;
    // A line wholly to one side of the clip draws nothing.
    if ((x < clip.left && point.x < clip.left) || (x >= clip.right && point.x >= clip.right) ||
        (y < clip.top && point.y < clip.top) || (y >= clip.bottom && point.y >= clip.bottom)) {
        // The pen moves even when nothing is drawn, so a following lineTo starts at the right
        // place.
        pen = point;
        return;
    }
    while (x != point.x || y != point.y) {
        plot(CCoord(x), CCoord(y), pixel);
        int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    pen = point;
}

void CDrawContext::drawRect(const CRect& rect)
{
    if (rect.isEmpty())
        return;
    // Right and bottom are exclusive: a rectangle from 0 to 10 has its last column at 9.
    const CCoord r = rect.right - 1, b = rect.bottom - 1;
    const uint32_t pixel = frameColor.toPixel();
    for (CCoord x = rect.left; x <= r; ++x) {
        plot(x, rect.top, pixel);
        // In a rectangle one pixel high both edges are the same row; plotting it twice in NOT-XOR
        // mode would restore the pixels and leave no line. The side columns below skip the corners
        // and a doubled column for the same reason.
        if (b != rect.top)
            plot(x, b, pixel);
    }
    for (CCoord y = rect.top + 1; y < b; ++y) {
        plot(rect.left, y, pixel);
        if (r != rect.left)
            plot(r, y, pixel);
    }
}

void CDrawContext::fillRect(const CRect& rect)
{
    CRect area = rect;
    area.bound(clip);
    if (area.isEmpty())
        return;
    const uint32_t pixel = fillColor.toPixel();
    for (CCoord y = area.top; y < area.bottom; ++y) {
        uint32_t* row = surface->row(y);
        for (CCoord x = area.left; x < area.right; ++x)
            row[x] = drawMode == kNotXorMode ? notXorPixel(row[x], pixel) : pixel;
    }
    touch(area);
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color)
{
    plot(point.x, point.y, color.toPixel());
}

CColor CDrawContext::getPoint(const CPoint& point) const
{
    // Tests the surface and not the clip, so pixels outside the clip can still be read.
    if (!surface->bounds().pointInside(point))
        return kBlackCColor;
    return CColor::fromPixel(surface->at(point.x, point.y));
}

void CDrawContext::setFont(int32_t fontId, int32_t size, int32_t style)
{
    FontTableEntry entry = fontTableEntry(fontId);
    // Size and style fall back separately: kNormalFontBig with size 0 and kBoldFace gives 14 px
    // bold, and a negative style takes the table's face.
    fontSize = size > 0 ? size : entry.pixelSize;
    fontBold = ((style < 0 ? entry.face : style) & kBoldFace) != 0;
}

int32_t CDrawContext::getStringWidth(const char* text)
{
    if (!text)
        return 0;
    return int32_t(std::ceil(FontRasterizer::instance().textWidth(text, fontBold, fontSize)));
}

void CDrawContext::drawString(const char* text, const CRect& rect, bool opaque, int32_t align)
{
    // area limits what is painted, while the text is placed from the full rect, so a changed clip
    // does not shift it.
    CRect area = rect;
    area.bound(clip);
    if (area.isEmpty())
        return;
    if (opaque) {
        const uint32_t pixel = fillColor.toPixel();
        for (CCoord y = area.top; y < area.bottom; ++y)
            for (CCoord x = area.left; x < area.right; ++x)
                surface->at(x, y) = pixel;
        touch(area);
    }
    if (!text || !*text)
        return;
    FontRasterizer& fonts = FontRasterizer::instance();
    const std::string_view line(text);
    const FontRasterizer::LineMetrics m = fonts.metrics(fontBold, fontSize);
    // Centres ascent plus descent in the height. With height 20, ascent 11 and descent 3, the
    // baseline lies (20 - 14) / 2 + 11 = 14 pixels below the top.
    const CCoord baseline =
        rect.top + CCoord(std::lround((float(rect.height()) - (m.ascent + m.descent)) * 0.5f + m.ascent));
    const float width = fonts.textWidth(line, fontBold, fontSize);
    CCoord x = rect.left + 1;
    // Text wider than the rectangle gets a start left of it and is cut at both edges.
    if (align == kCenterText)
        x = rect.left + CCoord(std::lround((float(rect.width()) - width) * 0.5f));
    else if (align == kRightText)
        x = rect.right - 1 - CCoord(std::ceil(width));
    const uint32_t color = fontColor.toPixel();
    for (const FontRasterizer::PlacedGlyph& placed : fonts.layout(line, fontBold, fontSize)) {
        const FontRasterizer::Glyph& g = *placed.glyph;
        const CCoord gx = x + placed.penX + g.left, gy = baseline + g.top;
        CRect box(gx, gy, gx + g.width, gy + g.height);
        box.bound(area);
        for (CCoord y = box.top; y < box.bottom; ++y) {
            // Coverage is indexed from the glyph's uncut corner gx, gy, so a glyph cut by area
            // still reads the matching values.
            const uint8_t* cov = g.coverage.data() + size_t(y - gy) * size_t(g.width);
            uint32_t* row = surface->row(y);
            for (CCoord px = box.left; px < box.right; ++px) {
                uint32_t a = cov[px - gx];
                if (a)
                    row[px] = blendPixel(row[px], color, a);
            }
        }
        touch(box);
    }
}

void CDrawContext::blit(const PixelBuffer& source, const CRect& dest, const CPoint& sourceOffset, Blit mode,
                        uint32_t key, uint32_t alpha)
{
    // Only the part of dest that has source pixels behind it and lies in the clip.
    CRect area = dest;
    area.bound(clip);
    // This is where the whole source would land. With dest.left 10, an offset of 4 and a source 20
    // wide it spans columns 6 to 25, so columns 10 to 25 are drawn from source columns 4 to 19.
    // The rest of a larger dest stays untouched.
    area.bound(CRect(dest.left - sourceOffset.x, dest.top - sourceOffset.y,
                     dest.left - sourceOffset.x + source.width, dest.top - sourceOffset.y + source.height));
    if (area.isEmpty())
        return;
    const CCoord dx = sourceOffset.x - dest.left, dy = sourceOffset.y - dest.top;
    alpha = alpha > 255 ? 255 : alpha;
    for (CCoord y = area.top; y < area.bottom; ++y) {
        const uint32_t* src = source.row(y + dy);
        uint32_t* dst = surface->row(y);
        for (CCoord x = area.left; x < area.right; ++x) {
            uint32_t s = src[x + dx];
            if (mode == Blit::copy)
                dst[x] = s;
            else if (mode == Blit::keyed) {
                // The whole 32-bit word is compared, so a pixel with a different top byte is not
                // keyed out.
                if (s != key)
                    dst[x] = s;
            } else
                dst[x] = blendPixel(dst[x], s, alpha);
        }
    }
    touch(area);
}

CRect CDrawContext::takeDamage()
{
    CRect taken = damage;
    damage = CRect();
    return taken;
}
