// A peak meter for the editor: a held, decaying peak and the value shown.
#pragma once

#include <cmath>

struct LevelMeter {
    float peak = 0.0f;
    // Square root of the last peak, falling linearly; no lower bound (the
    // editor limits what it draws).
    float display = 0.0f;

    // One step with level v (0 and up); levels above 1, and NaN, count as 1.
    void update(float v)
    {
        if (!(v <= 1.0f))
            v = 1.0f;
        if (v > peak) {
            peak = v;
            display = std::sqrt(v);
        } else {
            display -= 0.00001875f;
            peak *= 0.99995f;
        }
    }
};
