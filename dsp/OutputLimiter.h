// Holds the final output within +-1: instant attack, 75 ms release, the
// reciprocal of the level looked up in a table instead of divided.
#pragma once

#include "Stereo.h"

#include <bit>
#include <cmath>
#include <cstdint>

class OutputLimiter {
public:
    static constexpr int kTableSize = 32768;

    OutputLimiter();

    // Recomputes the release factor; a rate that is not a positive finite
    // number keeps the previous one.
    void setSampleRate(float sr);

    // Multiplies both channels by their updated gains.
    void apply(Stereo& samples)
    {
        // Both gains at rest and both samples below full scale: the gains
        // stay 1, and so do the samples (checked for both at once).
        if (isOne(gainLeft) && isOne(gainRight) && allOf(absolute(samples) * 4096.0f < 4096.0f))
            return;
        // One multiplication by both gains: writing single lanes would go
        // through memory.
        samples *= stereo(updateGain(samples[0], gainLeft), updateGain(samples[1], gainRight));
    }

    double getReleaseCoef() const { return releaseCoef; }
    float getGainLeft() const { return gainLeft; }
    float getGainRight() const { return gainRight; }

    // gainTable[i] = 1 up to level 1 (i = 4096), then 4096 / i; read-only,
    // one for the process.
    static const float* gainTable();

private:
    // An integer comparison: no float compare and parity test per gain.
    static bool isOne(float gain) { return std::bit_cast<uint32_t>(gain) == std::bit_cast<uint32_t>(1.0f); }

    float updateGain(float y, float& gain) const
    {
        float a = std::fabs(y) * 4096.0f;
        // Below full scale the table reads exactly 1, so a gain at rest stays
        // 1: the common case skips the interpolation and the release.
        if (a < 4096.0f && gain == 1.0f)
            return gain;
        if (!(a <= 32760.0f)) // also NaN: its gain heads for that of the top level
            a = 32760.0f;
        const int i = static_cast<int>(a);
        const float target = table[i] + (table[i + 1] - table[i]) * (a - static_cast<float>(i));
        if (target < gain)
            gain = target;
        else
            gain = static_cast<float>(gain + (target - gain) * releaseCoef);
        return gain;
    }

    double releaseCoef;
    float gainLeft;
    float gainRight;
    const float* table;
};
