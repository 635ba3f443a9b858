#include "OutputLimiter.h"

#include "DetMath.h"

#include <cmath>

namespace {

struct GainTable {
    GainTable()
    {
        for (int i = 0; i < OutputLimiter::kTableSize; ++i)
            gains[i] = i < 4096 ? 1.0f : 4096.0f / static_cast<float>(i);
    }
    float gains[OutputLimiter::kTableSize];
};

} // namespace

const float* OutputLimiter::gainTable()
{
    static const GainTable shared;
    return shared.gains;
}

OutputLimiter::OutputLimiter() : releaseCoef(0.0), gainLeft(1.0f), gainRight(1.0f), table(gainTable())
{
    setSampleRate(44100.0f);
}

void OutputLimiter::setSampleRate(float sr)
{
    if (!(sr > 0.0f && std::isfinite(sr)))
        return;
    // Covers all but 0.001 of the distance back to unity gain in 75 ms.
    releaseCoef = 1.0 - detmath::pow(0.001, 1.0 / (75.0 * sr * 0.001));
}
