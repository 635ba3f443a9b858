// The smoothed values' one-pole glide toward their targets, per sample.
#pragma once

#include "Denormal.h"

#include <bit>
#include <cstdint>

inline float glide(float smoothed, float target)
{
    constexpr float kSmoothing = 0.008f;
    smoothed = flushDenormal(smoothed);
    // Arrived: the step would add exactly 0. Skipping it keeps a settled
    // value off the loop's critical path.
    if (smoothed == target)
        return smoothed;
    return smoothed + (target - smoothed) * kSmoothing;
}

// A smoothed value gliding toward a target that holds for a block. A value
// one step leaves as it is, arrived or stuck a rounding step short of the
// target, stays so for the whole block: it is found out once, at the start,
// and the frames skip its step.
class BlockGlide {
public:
    BlockGlide(float& smoothed, float target)
        : smoothed(smoothed), target(target),
          settled(std::bit_cast<uint32_t>(glide(smoothed, target)) == std::bit_cast<uint32_t>(smoothed))
    {
    }

    // The next sample's value.
    float step()
    {
        if (!settled)
            smoothed = glide(smoothed, target);
        return smoothed;
    }

private:
    float& smoothed;
    const float target;
    const bool settled;
};
