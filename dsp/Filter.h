// One channel of one filter unit: any of the fifteen algorithms of
// FilterType, designed for a cutoff position, a resonance and the unit's LFO
// offset, turning one sample into one sample.
//
// All fields and results are 32-bit floats, and so is the arithmetic, in the
// order written; a double constant makes its operation double, rounded to
// float when stored. Powers multiply from the left (f * f * f * f) before any
// factor applies. The designs evaluate their trigonometric and exponential
// functions with detmath, so every platform computes identical coefficients.
// Single-threaded: the owner serialises designs, type changes and ticks.
#pragma once

#include "Denormal.h"
#include "FilterType.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

class Filter {
public:
    static constexpr int kNumCoefficients = 6;
    static constexpr int kNumStates = 5;

    Filter();
    virtual ~Filter() = default;

    // The rate the next design is made for; current coefficients stay.
    void setSampleRate(float sr);
    // The unit's signed LFO depth and current LFO value; both take effect at
    // the next design.
    void setLfoDepth(float depth) { lfoDepth = depth; }
    void setLfoValue(float value) { lfoValue = value; }

    // Switches the algorithm, clears coefficients and state and redesigns
    // with the last cutoff and resonance. An index outside 0..14 is kept
    // but designs nothing, and tick then returns 0.
    void setType(int t);

    // Designs the coefficients for cutoff c (the square of the cutoff
    // position; clamped to [0, 1]) and resonance r (0 to 1, not clamped).
    // Answers whether anything changed: a request with the inputs of the
    // current design (a unit whose LFO and follower hold still) keeps it.
    bool updateCoefficients(float c, float r)
    {
        if (designCurrent && sameBits(c, requestedCutoff) && sameBits(r, resonance) &&
            sameBits(lfoValue, designedLfoValue) && sameBits(lfoDepth, designedLfoDepth))
            return false;
        design(c, r);
        return true;
    }

    // Gives this filter the design of `other` (type, cutoff, resonance, LFO
    // value and depth, coefficients) but keeps its own state, so both
    // channels of a unit are designed once. A different type clears the
    // state, as setType would.
    void copyDesignFrom(const Filter& other);

    // One sample. Denormal input and state values count as 0. A result that
    // is not finite clears the state and gives 0, so a burst of NaN or
    // infinite input does not leave the filter stuck.
    float tick(float x);

    // One sample on each channel of a unit, as tick does. The two filters
    // of a unit share their type, so one dispatch on it serves both.
    static void tickPair(Filter& left, Filter& right, float& l, float& r);

    float getSampleRate() const { return sampleRate; }
    float getLfoValue() const { return lfoValue; }
    float getLfoDepth() const { return lfoDepth; }
    int getType() const { return type; }
    float getCutoff() const { return cutoff; }
    float getResonance() const { return resonance; }
    const std::array<float, kNumCoefficients>& getCoefficients() const { return coef; }
    const std::array<float, kNumStates>& getState() const { return state; }

private:
    // Coefficient and state slots of the biquads.
    enum BiquadCoefficient { kA0, kA1, kA2, kB0, kB1, kB2 };
    enum BiquadState { kX1, kX2, kY1, kY2 };

    static bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
    void design(float c, float r);
    void designRbjLowPass(float e, float r);
    void designRbjBandPass(float e, float r);
    void designRbjHighPass(float e, float r);
    void designTweakedLowPass(float e, float r);
    void designTweakedHighPass(float e, float r);
    void designZoelzerLowPass(float e, float r);
    void designMoog1(float e, float r);
    void designMoog2(float e, float r);
    void designMoog3(float e, float r);
    void designResoLowPass(float e, float r);
    void designStateVariable(float e, float r);

    // x beyond +-1 becomes +-replacement: the ladders' input limit.
    static float limit(float x, float replacement)
    {
        if (x > 1.0f)
            return replacement;
        if (x < -1.0f)
            return -replacement;
        return x;
    }
    // Flushes the inputs, then runs each filter's algorithm (all of the
    // same type) on its own sample, in place.
    template <size_t N>
    static void tickEach(Filter* const (&filters)[N], float (&samples)[N]);
    // Runs tick function `Step` on each filter and clears the state of any
    // whose result is not finite.
    template <auto Step, size_t N>
    static void runEach(Filter* const (&filters)[N], float (&samples)[N]);

    float tickBiquad(float x);
    float tickMoog1(float x);
    float tickMoog2(float x);
    float tickMoog3(float x);
    float tickResoLowPass(float x);
    float tickStateVariable(float x);

    float sampleRate;
    float sampleTime;
    float lfoValue;
    float lfoDepth;
    int type;
    float cutoff;
    float resonance;
    std::array<float, kNumCoefficients> coef;
    std::array<float, kNumStates> state;

    // The inputs of the current coefficients; type and sample-rate changes
    // clear designCurrent.
    bool designCurrent = false;
    float requestedCutoff = 0.0f;
    float designedLfoValue = 0.0f;
    float designedLfoDepth = 0.0f;
};

// The ticks run at every sample inside the engine's loop: inline, so that
// loop keeps its values in registers across them.

inline float Filter::tick(float x)
{
    Filter* const filters[1] = {this};
    float samples[1] = {x};
    tickEach(filters, samples);
    return samples[0];
}

inline void Filter::tickPair(Filter& left, Filter& right, float& l, float& r)
{
    if (left.type != right.type) {
        l = left.tick(l);
        r = right.tick(r);
        return;
    }
    Filter* const filters[2] = {&left, &right};
    float samples[2] = {l, r};
    tickEach(filters, samples);
    l = samples[0];
    r = samples[1];
}

template <size_t N>
inline void Filter::tickEach(Filter* const (&filters)[N], float (&samples)[N])
{
    for (float& x : samples)
        x = flushDenormal(x);
    switch (filters[0]->type) {
    case kRbjLp:
    case kBiquLp:
    case kBiquHp:
    case kZoelLp:
    case kRbjBp:
    case kRbjHp: runEach<&Filter::tickBiquad>(filters, samples); break;
    case kMoogLp1: runEach<&Filter::tickMoog1>(filters, samples); break;
    case kMoogLp2: runEach<&Filter::tickMoog2>(filters, samples); break;
    case kMoogLp3:
    case kMoogBp3:
    case kMoogHp3: runEach<&Filter::tickMoog3>(filters, samples); break;
    case kResoLp: runEach<&Filter::tickResoLowPass>(filters, samples); break;
    case kStvLp:
    case kStvBp:
    case kStvHp: runEach<&Filter::tickStateVariable>(filters, samples); break;
    default:
        for (float& x : samples)
            x = 0.0f;
    }
}

template <auto Step, size_t N>
inline void Filter::runEach(Filter* const (&filters)[N], float (&samples)[N])
{
    for (size_t i = 0; i < N; ++i) {
        Filter& filter = *filters[i];
        const float y = (filter.*Step)(samples[i]);
        if (std::isfinite(y)) {
            samples[i] = y;
        } else {
            filter.state.fill(0.0f);
            samples[i] = 0.0f;
        }
    }
}

// Direct form I, dividing by a0 at every sample. The memory holds flushed
// values (x was flushed on entry, x1 and y1 when they were stored), so only
// the new output needs flushing.
inline float Filter::tickBiquad(float x)
{
    if (coef[kA0] == 0.0f) // not designed yet
        return 0.0f;
    const float x1 = state[kX1];
    const float x2 = state[kX2];
    const float y1 = state[kY1];
    const float y2 = state[kY2];
    const float y = (coef[kB0] * x + coef[kB1] * x1 + coef[kB2] * x2 - coef[kA1] * y1 - coef[kA2] * y2) / coef[kA0];
    state[kX2] = x1;
    state[kX1] = x;
    state[kY2] = y1;
    state[kY1] = flushDenormal(y);
    return y;
}

// Four one-pole stages, each adding 0.3 of its previous input.
inline float Filter::tickMoog1(float x)
{
    const float f = coef[0];
    const float fb = coef[1];
    const float p = coef[2];
    const float s0 = flushDenormal(state[0]);
    const float s1 = flushDenormal(state[1]);
    const float s2 = flushDenormal(state[2]);
    const float s3 = flushDenormal(state[3]);
    const float s4 = flushDenormal(state[4]);
    const float in = (x - fb * s4) * p;
    const float o1 = static_cast<float>(in + 0.3 * s0 + (1.0f - f) * s1);
    const float o2 = static_cast<float>(o1 + 0.3 * s1 + (1.0f - f) * s2);
    const float o3 = static_cast<float>(o2 + 0.3 * s2 + (1.0f - f) * s3);
    const float o4 = static_cast<float>(o3 + 0.3 * s3 + (1.0f - f) * s4);
    state = {in, o1, o2, o3, o4};
    return o4;
}

// Four bilinear stages with inverted feedback and a cubic clipper.
inline float Filter::tickMoog2(float x)
{
    const float kk = coef[0];
    const float p = coef[1];
    const float fbk = coef[2];
    const float s0 = flushDenormal(state[0]);
    const float y1 = flushDenormal(state[1]);
    const float y2 = flushDenormal(state[2]);
    const float y3 = flushDenormal(state[3]);
    const float y4 = flushDenormal(state[4]);
    const float in = limit(x, 0.99f) - fbk * y4;
    const float w1 = (in + s0) * p - kk * y1;
    const float w2 = (w1 + y1) * p - kk * y2;
    const float w3 = (w2 + y2) * p - kk * y3;
    float w4 = (w3 + y3) * p - kk * y4;
    w4 = w4 - w4 * w4 * w4 * 0.16666667f;
    state = {in, w1, w2, w3, w4};
    return w4;
}

// One ladder read at three points. The third stage's memory takes the second
// stage's output, not its own.
inline float Filter::tickMoog3(float x)
{
    const float p = coef[0];
    const float f = coef[1];
    const float fb = coef[2];
    const float b0 = flushDenormal(state[0]);
    const float b1 = flushDenormal(state[1]);
    const float b2 = flushDenormal(state[2]);
    const float b3 = flushDenormal(state[3]);
    const float b4 = flushDenormal(state[4]);
    const float in = limit(x, 0.95f) - fb * b4;
    const float w1 = (in + b0) * p - b1 * f;
    const float w2 = (w1 + b1) * p - b2 * f;
    const float w3 = (w2 + b2) * p - b3 * f;
    float w4 = (w3 + b3) * p - b4 * f;
    w4 = w4 - w4 * w4 * w4 * 0.166667f;
    state = {in, w1, w2, w2, w4};
    if (type == kMoogBp3)
        return 3.0f * (w3 - w4);
    if (type == kMoogHp3)
        return in - w4;
    return w4;
}

inline float Filter::tickResoLowPass(float x)
{
    const float f = coef[0];
    const float fb = coef[1];
    float b0 = flushDenormal(state[0]);
    float b1 = flushDenormal(state[1]);
    b0 = b0 + f * (x - b0 + fb * (b0 - b1));
    b1 = b1 + f * (b0 - b1);
    state[0] = b0;
    state[1] = b1;
    return b1;
}

// One update per sample; the cubic term on the band state bounds the output
// when the damping q turns slightly negative at full resonance.
inline float Filter::tickStateVariable(float x)
{
    const float q = coef[0];
    const float f = coef[1];
    const float xs = static_cast<float>(x * std::sqrt(q * 0.5 + 0.01));
    const float low = flushDenormal(state[0]);
    float band = flushDenormal(state[1]);
    band = static_cast<float>(band - 0.001 * (band * band * band));
    const float high = xs - low - q * band;
    band = band + f * high;
    const float newLow = low + f * band;
    state[0] = newLow;
    state[1] = band;
    state[2] = high;
    if (type == kStvBp)
        return band;
    if (type == kStvHp)
        return high;
    return newLow;
}
