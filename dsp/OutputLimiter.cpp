#include "OutputLimiter.h"

#include "DetMath.h"

#include <array>
#include <cmath>

namespace {

// Computed by the compiler: no start-up time, no memory of its own.
constexpr std::array<float, OutputLimiter::kTableSize> makeGains()
{
    std::array<float, OutputLimiter::kTableSize> gains{};
    for (int i = 0; i < OutputLimiter::kTableSize; ++i)
        gains[i] = i < 4096 ? 1.0f : 4096.0f / static_cast<float>(i);
    return gains;
}

constexpr std::array<float, OutputLimiter::kTableSize> kGains = makeGains();

} // namespace

const float* OutputLimiter::gainTable()
{
    return kGains.data();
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
