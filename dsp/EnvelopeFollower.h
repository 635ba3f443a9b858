// Follows the level of a signal with separate attack and release factors.
#pragma once

struct EnvelopeFollower {
    float envelope = 0.0f;    // the output, 0 and up
    float peakHold = 0.0f;    // held input peak, peak-hold mode only
    float attackCoef = 0.0f;  // per-sample factors: exp(-1 / time constant)
    float releaseCoef = 0.0f;

    // One step with level x (0 and up; levels above 1 are allowed). The
    // caller gates it (a neutral amount skips the step) and flushes the
    // fields it wants free of denormals; nothing is flushed here.
    //
    // Peak-hold mode attacks only while x exceeds the slowly decaying held
    // peak and releases otherwise, even when x lies above the envelope.
    // Plain mode attacks whenever x exceeds the envelope.
    void follow(float x, bool peakHoldMode)
    {
        const bool attacking = peakHoldMode ? x > peakHold : x > envelope;
        if (peakHoldMode) {
            if (attacking)
                peakHold = x;
            else
                peakHold = static_cast<float>(peakHold * 0.99995);
        }
        envelope = x + (envelope - x) * (attacking ? attackCoef : releaseCoef);
    }
};
