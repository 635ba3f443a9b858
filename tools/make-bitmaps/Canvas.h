// Anti-aliased painting for the bitmap art: shapes are given as signed
// distance functions (negative inside, in pixels) and blended by coverage;
// text goes through the toolkit's own drawing context and fonts.
#pragma once

#include "CDrawContext.h"
#include "PixelBuffer.h"

#include <functional>

struct Rgb {
    double r = 0, g = 0, b = 0;
    static Rgb of(CColor c) { return {double(c.red), double(c.green), double(c.blue)}; }
    CColor color() const;
    Rgb mix(const Rgb& other, double t) const { return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t}; }
    Rgb scaled(double f) const { return {r * f, g * f, b * f}; }
};

class Canvas {
public:
    Canvas(int32_t width, int32_t height, Rgb fill);

    using Distance = std::function<double(double x, double y)>;
    using Shade = std::function<Rgb(double x, double y)>;

    // Paints where the distance is negative, with soft one-pixel edges, over box only.
    void paint(const CRect& box, const Distance& distance, const Shade& shade, double alpha = 1.0);
    void paint(const CRect& box, const Distance& distance, Rgb color, double alpha = 1.0);

    void fillRect(const CRect& r, Rgb color) { fillRoundRect(r, 0, color); }
    void fillRoundRect(const CRect& r, double radius, Rgb color, double alpha = 1.0);
    void fillRoundRect(const CRect& r, double radius, const Shade& shade);
    void strokeRoundRect(const CRect& r, double radius, double width, Rgb color, double alpha = 1.0);
    void fillCircle(double cx, double cy, double radius, Rgb color, double alpha = 1.0);
    void fillCircle(double cx, double cy, double radius, const Shade& shade);
    void line(double x0, double y0, double x1, double y1, double width, Rgb color, double alpha = 1.0);
    // An arc of the circle around (cx, cy), angles in degrees clockwise from
    // straight up, with round ends.
    void arc(double cx, double cy, double radius, double from, double to, double width, Rgb color);
    // A polyline through the points, for waveform icons.
    void polyline(const std::vector<std::pair<double, double>>& points, double width, Rgb color);

    void text(const char* text, const CRect& rect, Rgb color, int32_t fontId, int32_t align = kCenterText,
              int32_t size = 0, int32_t face = -1);
    int32_t textWidth(const char* text, int32_t fontId, int32_t size = 0, int32_t face = -1);

    // Copies another picture in at (x, y).
    void place(const PixelBuffer& picture, CCoord x, CCoord y);

    PixelBuffer& pixels() { return buffer; }
    int32_t width() const { return buffer.width; }
    int32_t height() const { return buffer.height; }

private:
    PixelBuffer buffer;
    CDrawContext context;
};

// Distance helpers.
double roundRectDistance(double x, double y, const CRect& r, double radius);
double segmentDistance(double x, double y, double x0, double y0, double x1, double y1);
