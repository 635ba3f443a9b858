// A rectangle in frame coordinates: left and top inside, right and bottom
// just outside.
#pragma once

#include "CPoint.h"

#include <algorithm>

// Because right and bottom are excluded, width is simply right - left, and neighbours that share
// an edge have no pixel in common. Nothing forces the sides into order, so a rectangle may be
// inverted, and isEmpty counts that as empty. The changing methods work in place and return the
// rectangle itself for chaining.
struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord left, CCoord top, CCoord right, CCoord bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    constexpr CRect(const CPoint& topLeft, CCoord width, CCoord height)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + width), bottom(topLeft.y + height)
    {
    }

    constexpr CCoord width() const { return right - left; }
    constexpr CCoord height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr CPoint topLeft() const { return {left, top}; }

    constexpr bool pointInside(const CPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Touching is not overlapping: 0 to 10 and 10 to 20 do not intersect.
    constexpr bool intersects(const CRect& r) const
    {
        return !isEmpty() && !r.isEmpty() && left < r.right && r.left < right && top < r.bottom && r.top < bottom;
    }

    constexpr CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    constexpr CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    // Negative amounts grow the rectangle. Too large ones invert it: 0 to 10 inset by 6 becomes 6
    // to 4, which is empty.
    constexpr CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // Shrinks this rectangle to its overlap with r (empty if none).
    constexpr CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        // Uses the left just computed, so the width cannot go negative: 0 to 10 bound by 20 to 30
        // gives left 20, then right max(20, 10) = 20.
        right = std::max(left, std::min(right, r.right));
        bottom = std::max(top, std::min(bottom, r.bottom));
        return *this;
    }
    // Grows this rectangle to cover r as well; an empty side is ignored.
    constexpr CRect& unite(const CRect& r)
    {
        if (r.isEmpty())
            return *this;
        // Without this, an empty rectangle at the origin would stretch the result to include 0, 0.
        if (isEmpty())
            return *this = r;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }
    constexpr bool operator==(const CRect&) const = default;
};
