// Holds the final output within +-1: instant attack, 75 ms release, the
// reciprocal of the level looked up in a table instead of divided. As the
// chain's last stage it is also its last guard: whatever reaches it, what
// leaves is finite.
#pragma once

#include "Stereo.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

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
        const Stereo limited = samples * stereo(updateGain(samples[0], gainLeft), updateGain(samples[1], gainRight));
        // The interpolated reciprocal can round a product to one step above
        // full scale, and a subnormal one further: back to full scale. An
        // infinity or NaN leaves as silence.
        samples = select(isFinite(samples), withinOne(limited), Stereo{});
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
        const float a = std::fabs(y) * 4096.0f;
        // Below full scale the table reads exactly 1, so a gain at rest stays
        // 1: the common case skips the interpolation and the release.
        if (a < 4096.0f && gain == 1.0f)
            return gain;
        float target;
        if (a <= 32760.0f) {
            const int i = static_cast<int>(a);
            target = table[i] + (table[i + 1] - table[i]) * (a - static_cast<float>(i));
        } else
            target = reciprocalBeyondTable(std::fabs(y));
        if (target < gain)
            gain = target;
        else
            gain = static_cast<float>(gain + (target - gain) * releaseCoef);
        return gain;
    }

    // Levels past the table's end are rare enough to divide. A level that is
    // not a number at all (infinity, NaN) closes the gain, which then opens
    // with the release as after any peak.
    static float reciprocalBeyondTable(float level)
    {
        return level <= std::numeric_limits<float>::max() ? 1.0f / level : 0.0f;
    }

    double releaseCoef;
    float gainLeft;
    float gainRight;
    const float* table;
};
