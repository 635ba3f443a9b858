// A unit's low-frequency oscillator: a phase counter in samples that reads
// one of three 65536-entry wavetables and yields a value from -1 to 1.
#pragma once

#include <cmath>
#include <cstdint>

class Lfo {
public:
    static constexpr int kTableSize = 65536;

    Lfo();

    // Used to turn speeds into periods; the current period stays.
    void setSampleRate(float sr);
    // Period from a speed value v: v^4 * 100 seconds.
    void setSpeed(float v);
    // New cycle length in samples (0 stops the LFO); the phase keeps its
    // position relative to the cycle.
    void setPeriod(float p);
    // 0 triangle, 1 square, 2 sine; any other value saw.
    void setShape(int s);
    void resetPhase();

    // Advances one sample and returns the waveform there.
    float tick();

    // A period of 0: every tick reads the waveform at index 0.
    bool isStopped() const { return period == 0.0f; }
    // What `ticks` ticks of a stopped LFO do: the phase counts them, up to
    // 2^24, beyond which adding 1 no longer changes a float.
    void skipWhileStopped(int32_t ticks);

    float getPeriod() const { return period; }
    float getTableStep() const { return tableStep; }
    float getPhase() const { return phase; }
    int getShape() const { return shape; }
    float getSampleRate() const { return sampleRate; }

    // The three tables, kTableSize entries each, read-only and shared by
    // every LFO of the process. The triangle and the saw are computed by the
    // compiler, so they cost no start-up time and no memory of their own;
    // the sine is filled on first use (thread-safe), because detmath, which
    // gives every platform the same bits, is not a compile-time function.
    struct Wavetables {
        const float* sine;
        const float* triangle;
        const float* saw;
    };
    static const Wavetables& wavetables();

private:
    float period;
    float tableStep;
    float phase;
    int shape;
    float sampleRate;
    const Wavetables* tables;
};

inline float Lfo::tick()
{
    phase += 1.0f;
    if (phase >= period)
        phase -= period;

    // tableStep * phase can round up to 65536 just before a wrap; NaN,
    // negative and infinite products (from unusable periods) read index 0.
    const float position = tableStep * phase;
    int index = 0;
    if (position > 0.0f && position < INFINITY)
        index = position < 65535.0f ? static_cast<int>(position) : kTableSize - 1;

    switch (shape) {
    case 0: return tables->triangle[index];
    case 1: return tables->sine[index] > 0.0f ? 1.0f : -1.0f;
    case 2: return tables->sine[index];
    default: return tables->saw[index];
    }
}
