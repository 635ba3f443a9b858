// A free-envelope curve: one height in pixels per column of the drawing, and
// the ramp every new program and every new drawing start with. The step is
// the double just below 20/77, so entries 77 and 154 of curve 1 are 29 and 49.
#pragma once

#include <cstdint>

constexpr int kCurveLength = 200;

constexpr int32_t defaultCurve1Point(int32_t entry)
{
    return static_cast<int32_t>(entry * 0.2597402597402597 + 10.0);
}

constexpr int32_t defaultCurve2Point(int32_t entry)
{
    return 50 - defaultCurve1Point(entry);
}
