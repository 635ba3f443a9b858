// A peak meter for the editor: a held, decaying peak and the value shown.
// Level is a float for one meter, or FloatLanes for four side by side, each
// lane exactly a meter of its own.
#pragma once

#include "Stereo.h"

template <typename Level>
struct PeakMeter {
    Level peak{};
    // Square root of the last peak, falling linearly; no lower bound (the
    // editor limits what it draws).
    Level display{};

    // One step with level v (0 and up); levels above 1, and NaN, count as 1.
    void update(Level v)
    {
        v = atMostOne(v);
        const auto rising = v > peak;
        peak = select(rising, v, peak * 0.99995f);
        display = select(rising, squareRoot(v), display - 0.00001875f);
    }
};

using LevelMeter = PeakMeter<float>;
using LevelMeters = PeakMeter<FloatLanes>; // lanes indexed by MeterId
