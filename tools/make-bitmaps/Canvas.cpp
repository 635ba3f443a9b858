/*
 * Turns shapes into pixels. The shape methods build a bounding box and a distance function and
 * hand both to `paint`, which blends a colour over what the buffer already holds, so later calls
 * cover earlier ones. Text and placed pictures go through the drawing context instead, which draws
 * into the same buffer.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds before clamping, so 254.6 becomes 255 and a colour scaled out of range saturates instead
// of wrapping.
uint8_t channel(double v)
{
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

CColor Rgb::color() const
{
    return {channel(r), channel(g), channel(b)};
}

// The context takes the buffer's address, so `buffer` must stay declared before `context` and the
// two must not be separated by a move.
Canvas::Canvas(int32_t width, int32_t height, Rgb fill) : buffer(width, height, fill.color()), context(nullptr, &buffer)
{
}

void Canvas::paint(const CRect& box, const Distance& distance, const Shade& shade, double alpha)
{
    CRect area = box;
    // The negative inset grows the area by two pixels so soft edges outside the box are kept;
    // bounding it to the buffer then keeps every access in range.
    area.inset(-2, -2);
    area.bound(buffer.bounds());
    for (CCoord y = area.top; y < area.bottom; ++y)
        for (CCoord x = area.left; x < area.right; ++x) {
            // Distances are measured at pixel centres.
            const double px = x + 0.5, py = y + 0.5;
            // A centre right on the edge gets coverage 0.5, one 0.25 outside gets 0.25, and one
            // half a pixel or more inside gets 1, before alpha.
            const double coverage = std::clamp(0.5 - distance(px, py), 0.0, 1.0) * alpha;
            if (coverage <= 0.0)
                continue;
            const Rgb under = Rgb::of(CColor::fromPixel(buffer.at(x, y)));
            buffer.at(x, y) = under.mix(shade(px, py), coverage).color().toPixel();
        }
}

void Canvas::paint(const CRect& box, const Distance& distance, Rgb color, double alpha)
{
    paint(box, distance, [color](double, double) { return color; }, alpha);
}

// Shrinks the rectangle by the radius, measures the distance to that core and subtracts the radius
// again. For a 10 by 10 box at the origin with radius 2, the point (10, 5) has qx = 2 and qy = -3,
// giving 2 + 0 - 2 = 0, on the edge; the centre gives -5.
double roundRectDistance(double x, double y, const CRect& r, double radius)
{
    const double cx = (r.left + r.right) * 0.5, cy = (r.top + r.bottom) * 0.5;
    const double hx = r.width() * 0.5 - radius, hy = r.height() * 0.5 - radius;
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double segmentDistance(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    // t is the nearest point's place along the segment, held to its ends. A segment of no length
    // counts as a point, which avoids dividing by zero.
    const double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

void Canvas::fillRoundRect(const CRect& r, double radius, Rgb color, double alpha)
{
    paint(r, [&](double x, double y) { return roundRectDistance(x, y, r, radius); }, color, alpha);
}

void Canvas::fillRoundRect(const CRect& r, double radius, const Shade& shade)
{
    paint(r, [&](double x, double y) { return roundRectDistance(x, y, r, radius); }, shade);
}

void Canvas::strokeRoundRect(const CRect& r, double radius, double width, Rgb color, double alpha)
{
    CRect mid = r;
    // The band lies wholly inside the rectangle: with width 1 the result is 0 at the edge and one
    // pixel in, and -0.5 halfway between.
    paint(r, [&](double x, double y) { return std::abs(roundRectDistance(x, y, mid, radius) + width * 0.5) - width * 0.5; },
          color, alpha);
}

void Canvas::fillCircle(double cx, double cy, double radius, Rgb color, double alpha)
{
    // The casts drop fractions and the right and bottom edges are exclusive, hence the added 1.
    const CRect box(CCoord(cx - radius), CCoord(cy - radius), CCoord(cx + radius) + 1, CCoord(cy + radius) + 1);
    paint(box, [&](double x, double y) { return std::hypot(x - cx, y - cy) - radius; }, color, alpha);
}

void Canvas::fillCircle(double cx, double cy, double radius, const Shade& shade)
{
    const CRect box(CCoord(cx - radius), CCoord(cy - radius), CCoord(cx + radius) + 1, CCoord(cy + radius) + 1);
    paint(box, [&](double x, double y) { return std::hypot(x - cx, y - cy) - radius; }, shade);
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, Rgb color, double alpha)
{
    const CRect box(CCoord(std::min(x0, x1) - width), CCoord(std::min(y0, y1) - width),
                    CCoord(std::max(x0, x1) + width) + 1, CCoord(std::max(y0, y1) + width) + 1);
    paint(box, [&](double x, double y) { return segmentDistance(x, y, x0, y0, x1, y1) - width * 0.5; }, color, alpha);
}

void Canvas::arc(double cx, double cy, double radius, double from, double to, double width, Rgb color)
{
    // Callers may give the angles in either order, as a centred knob does when it turns left of
    // the middle.
    if (to < from)
        std::swap(from, to);
    const double a0 = from * kPi / 180.0, a1 = to * kPi / 180.0;
    auto at = [&](double a) { return std::pair(cx + radius * std::sin(a), cy - radius * std::cos(a)); };
    const auto [sx, sy] = at(a0);
    const auto [ex, ey] = at(a1);
    const CRect box(CCoord(cx - radius - width), CCoord(cy - radius - width), CCoord(cx + radius + width) + 1,
                    CCoord(cy + radius + width) + 1);
    paint(box, [&](double x, double y) {
        double a = std::atan2(x - cx, cy - y); // clockwise from up, -pi to pi
        const double mid = (a0 + a1) * 0.5;
        // Brings the angle within half a turn of the arc's middle so the comparison below works
        // across the wrap at 180 degrees. For an arc from 170 to 190, a point at -175 becomes 185
        // and counts as inside.
        while (a < mid - kPi)
            a += 2 * kPi;
        while (a > mid + kPi)
            a -= 2 * kPi;
        if (a >= a0 && a <= a1)
            return std::abs(std::hypot(x - cx, y - cy) - radius) - width * 0.5;
        // Past the sweep, the distance to the nearer end point gives the round ends.
        return std::min(std::hypot(x - sx, y - sy), std::hypot(x - ex, y - ey)) - width * 0.5;
    }, color);
}

void Canvas::polyline(const std::vector<std::pair<double, double>>& points, double width, Rgb color)
{
    if (points.size() < 2)
        return;
    double minX = points[0].first, maxX = minX, minY = points[0].second, maxY = minY;
    for (const auto& [x, y] : points) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const CRect box(CCoord(minX - width), CCoord(minY - width), CCoord(maxX + width) + 1, CCoord(maxY + width) + 1);
    paint(box, [&](double x, double y) {
        double d = 1e9;
        // Taking the nearest segment paints the whole line in one pass, so the soft edges at
        // joints are not blended twice.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            d = std::min(d, segmentDistance(x, y, points[i].first, points[i].second, points[i + 1].first,
                                            points[i + 1].second));
        return d - width * 0.5;
    }, color);
}

void Canvas::text(const char* text, const CRect& rect, Rgb color, int32_t fontId, int32_t align, int32_t size,
                  int32_t face)
{
    context.resetClipRect();
    // `textWidth` changes the same context's font, so it is set again for every string.
    context.setFont(fontId, size, face);
    context.setFontColor(color.color());
    context.drawString(text, rect, false, align);
}

int32_t Canvas::textWidth(const char* text, int32_t fontId, int32_t size, int32_t face)
{
    context.setFont(fontId, size, face);
    return context.getStringWidth(text);
}

void Canvas::place(const PixelBuffer& picture, CCoord x, CCoord y)
{
    context.resetClipRect();
    context.blit(picture, CRect(x, y, x + picture.width, y + picture.height), CPoint(0, 0));
}
