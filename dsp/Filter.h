// One channel of one filter unit: any of the filter types of kFilterTypes,
// designed for a cutoff position, a resonance and the unit's LFO offset,
// turning one sample into one sample.
//
// All fields and results are 32-bit floats, and so is the arithmetic, in the
// order written; a double constant makes its operation double, rounded to
// float when stored. The designs live in FilterDesigns.
// Single-threaded: the owner serialises designs, type changes and ticks.
#pragma once

#include "Denormal.h"
#include "FilterType.h"
#include "Stereo.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>

class Filter {
public:
    static constexpr int kNumCoefficients = static_cast<int>(std::tuple_size_v<FilterCoefficients>);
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
    // with the last cutoff and resonance. An index outside the table is kept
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

    // One sample. Denormal input and state values count as 0. A filter that
    // has run away (input and output together reach kRunawayBound, or are
    // not finite) clears its state and gives 0, so neither unstable settings
    // nor a burst of NaN, infinite or huge input leave it stuck.
    float tick(float x);

    // Far above any sound result, far below overflow. Measured at r = 1 over
    // every type, cutoff positions 0..1 with LFO offsets and sweeps, on +-1
    // noise, squares and sines at the ringing frequency and the worst-case
    // +-1 sequence: stable settings peak at 6.4e4 (type 4 at e = 1); type 6's
    // undamped poles gain at most 2.8e4 per second of input locked to them.
    // Runaways (ladders 2 and 3 near full resonance and high cutoff, biquads
    // redesigned every sample) pass 1e12 within 2 s. Gains after the filter
    // keep 1e10 finite.
    static constexpr float kRunawayBound = 1e10f;

    float getSampleRate() const { return sampleRate; }
    float getLfoValue() const { return lfoValue; }
    float getLfoDepth() const { return lfoDepth; }
    int getType() const { return type; }
    float getCutoff() const { return cutoff; }
    float getResonance() const { return resonance; }
    const std::array<float, kNumCoefficients>& getCoefficients() const { return coef; }
    const std::array<float, kNumStates>& getState() const { return state; }

private:
    friend class FilterPair;

    using Coefficients = FilterCoefficients;
    template <typename Sample>
    using States = std::array<Sample, kNumStates>;

    // State slots of the biquads.
    enum BiquadState { kX1, kX2, kY1, kY2 };

    static bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
    // x == 0 (either sign), as an integer test: cheaper than a float compare.
    static bool isZero(float x) { return (std::bit_cast<uint32_t>(x) << 1) == 0; }
    // Sets type with the structure and design of its row, resolved here so
    // that neither designs nor ticks look the row up.
    void takeType(int t);
    void design(float c, float r);

    // The algorithms, written once for a plain float and for a Stereo pair
    // of samples sharing one design: each step is lane-wise, so a pair gives
    // each channel exactly the bits of its own tick.
    // Coefs: the coefficients as floats, or (for a pair) each in every lane.
    template <typename Sample, typename Coefs>
    static Sample tickWith(FilterStructure structure, const Coefs& coef, States<Sample>& state, Sample x);
    template <typename Sample, typename Coefs>
    static Sample tickBiquad(const Coefs& coef, States<Sample>& state, Sample x);
    // The ladders' memory as they read it: every value flushed.
    template <typename Sample>
    static States<Sample> flushed(const States<Sample>& state)
    {
        return {flushDenormal(state[0]), flushDenormal(state[1]), flushDenormal(state[2]), flushDenormal(state[3]),
                flushDenormal(state[4])};
    }
    template <typename Sample, typename Coefs>
    static Sample tickMoog1(const Coefs& coef, States<Sample>& state, Sample x);
    template <typename Sample, typename Coefs>
    static Sample tickMoog2(const Coefs& coef, States<Sample>& state, Sample x);
    template <typename Sample, typename Coefs>
    static Sample tickMoog3(FilterStructure structure, const Coefs& coef, States<Sample>& state, Sample x);
    template <typename Sample, typename Coefs>
    static Sample tickResoLowPass(const Coefs& coef, States<Sample>& state, Sample x);
    template <typename Sample, typename Coefs>
    static Sample tickStateVariable(FilterStructure structure, const Coefs& coef, States<Sample>& state, Sample x);

    float sampleRate;
    float sampleTime;
    float lfoValue;
    float lfoDepth;
    int type;
    FilterStructure structure;
    FilterDesign designer; // nullptr outside the table
    float cutoff;
    float resonance;
    Coefficients coef;
    States<float> state;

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
    return tickWith(structure, coef, state, x);
}

namespace filter_detail {

// x beyond +-1 becomes +-replacement: the ladders' input limit.
inline float limit(float x, float replacement)
{
    if (x > 1.0f)
        return replacement;
    if (x < -1.0f)
        return -replacement;
    return x;
}

inline Stereo limit(Stereo x, float replacement)
{
    // Within the limits, as nearly always: a predicted branch keeps the
    // blend off the ladder's chain of dependent steps.
    if (allOf(absolute(x) <= 1.0f))
        return x;
    return select(x > 1.0f, Stereo{} + replacement, select(x < -1.0f, Stereo{} - replacement, x));
}

} // namespace filter_detail

template <typename Sample, typename Coefs>
inline Sample Filter::tickWith(FilterStructure structure, const Coefs& coef, States<Sample>& state, Sample x)
{
    using enum FilterStructure;
    x = flushDenormal(x);
    Sample y;
    // A structure with several outputs runs one body that picks its output:
    // a copy per output would swell the engine's loop, which inlines this.
    switch (structure) {
    case biquad: y = tickBiquad(coef, state, x); break;
    case moogLadder1: y = tickMoog1(coef, state, x); break;
    case moogLadder2: y = tickMoog2(coef, state, x); break;
    case ladder3LowPass:
    case ladder3BandPass:
    case ladder3HighPass: y = tickMoog3(structure, coef, state, x); break;
    case resoLowPass: y = tickResoLowPass(coef, state, x); break;
    case stateVariableLowPass:
    case stateVariableBandPass:
    case stateVariableHighPass: y = tickStateVariable(structure, coef, state, x); break;
    default: return Sample{};
    }
    // One compare, false for NaN: the sum propagates it from x and y.
    const auto sound = absolute(x) + absolute(y) < kRunawayBound;
    if (allOf(sound))
        return y;
    for (Sample& value : state)
        value = select(sound, value, Sample{});
    return select(sound, y, Sample{});
}

// Memory x1, x2 (inputs), y1, y2 (outputs).
// Direct form I, dividing by a0 at every sample. The memory holds flushed
// values (x was flushed on entry, x1 and y1 when they were stored), so only
// the new output needs flushing.
template <typename Sample, typename Coefs>
inline Sample Filter::tickBiquad(const Coefs& coef, States<Sample>& state, Sample x)
{
    if (isZero(firstLane(coef[kA0]))) // not designed yet
        return Sample{};
    const Sample x1 = state[kX1];
    const Sample x2 = state[kX2];
    const Sample y1 = state[kY1];
    const Sample y2 = state[kY2];
    const Sample y = (coef[kB0] * x + coef[kB1] * x1 + coef[kB2] * x2 - coef[kA1] * y1 - coef[kA2] * y2) / coef[kA0];
    state[kX2] = x1;
    state[kX1] = x;
    state[kY2] = y1;
    state[kY1] = flushDenormal(y);
    return y;
}

// Four one-pole stages, each adding 0.3 of its previous input. Memory: the
// scaled input and the four stage outputs.
template <typename Sample, typename Coefs>
inline Sample Filter::tickMoog1(const Coefs& coef, States<Sample>& state, Sample x)
{
    const auto f = coef[0];
    const auto fb = coef[1];
    const auto p = coef[2];
    const auto [s0, s1, s2, s3, s4] = flushed(state);
    const Sample in = (x - fb * s4) * p;
    const Sample o1 = narrow(widen(in) + 0.3 * widen(s0) + widen((1.0f - f) * s1));
    const Sample o2 = narrow(widen(o1) + 0.3 * widen(s1) + widen((1.0f - f) * s2));
    const Sample o3 = narrow(widen(o2) + 0.3 * widen(s2) + widen((1.0f - f) * s3));
    const Sample o4 = narrow(widen(o3) + 0.3 * widen(s3) + widen((1.0f - f) * s4));
    state = {in, o1, o2, o3, o4};
    return o4;
}

// Four bilinear stages with inverted feedback and a cubic clipper. Memory:
// the feedback-corrected input and the four stage outputs.
template <typename Sample, typename Coefs>
inline Sample Filter::tickMoog2(const Coefs& coef, States<Sample>& state, Sample x)
{
    const auto kk = coef[0];
    const auto p = coef[1];
    const auto fbk = coef[2];
    const auto [s0, y1, y2, y3, y4] = flushed(state);
    const Sample in = filter_detail::limit(x, 0.99f) - fbk * y4;
    const Sample w1 = (in + s0) * p - kk * y1;
    const Sample w2 = (w1 + y1) * p - kk * y2;
    const Sample w3 = (w2 + y2) * p - kk * y3;
    Sample w4 = (w3 + y3) * p - kk * y4;
    w4 = w4 - w4 * w4 * w4 * 0.16666667f;
    state = {in, w1, w2, w3, w4};
    return w4;
}

// One ladder read at three points. Memory: the feedback-corrected input and
// the stage outputs, where the third stage's takes the second stage's output,
// not its own.
template <typename Sample, typename Coefs>
inline Sample Filter::tickMoog3(FilterStructure structure, const Coefs& coef, States<Sample>& state, Sample x)
{
    const auto p = coef[0];
    const auto f = coef[1];
    const auto fb = coef[2];
    const auto [b0, b1, b2, b3, b4] = flushed(state);
    const Sample in = filter_detail::limit(x, 0.95f) - fb * b4;
    const Sample w1 = (in + b0) * p - b1 * f;
    const Sample w2 = (w1 + b1) * p - b2 * f;
    const Sample w3 = (w2 + b2) * p - b3 * f;
    Sample w4 = (w3 + b3) * p - b4 * f;
    w4 = w4 - w4 * w4 * w4 * 0.166667f;
    state = {in, w1, w2, w2, w4};
    if (structure == FilterStructure::ladder3BandPass)
        return 3.0f * (w3 - w4);
    if (structure == FilterStructure::ladder3HighPass)
        return in - w4;
    return w4;
}

// Two one-pole sections with feedback of their difference.
template <typename Sample, typename Coefs>
inline Sample Filter::tickResoLowPass(const Coefs& coef, States<Sample>& state, Sample x)
{
    const auto f = coef[0];
    const auto fb = coef[1];
    Sample b0 = flushDenormal(state[0]);
    Sample b1 = flushDenormal(state[1]);
    b0 = b0 + f * (x - b0 + fb * (b0 - b1));
    b1 = b1 + f * (b0 - b1);
    state[0] = b0;
    state[1] = b1;
    return b1;
}

// One update per sample; the cubic term on the band state bounds the output
// when the damping q turns slightly negative at full resonance. Memory: low,
// band, high.
template <typename Sample, typename Coefs>
inline Sample Filter::tickStateVariable(FilterStructure structure, const Coefs& coef, States<Sample>& state, Sample x)
{
    const auto q = coef[0];
    const auto f = coef[1];
    const Sample xs = narrow(widen(x) * std::sqrt(firstLane(q) * 0.5 + 0.01));
    const Sample low = flushDenormal(state[0]);
    Sample band = flushDenormal(state[1]);
    band = narrow(widen(band) - 0.001 * widen(band * band * band));
    const Sample high = xs - low - q * band;
    band = band + f * high;
    const Sample newLow = low + f * band;
    state[0] = newLow;
    state[1] = band;
    state[2] = high;
    if (structure == FilterStructure::stateVariableBandPass)
        return band;
    if (structure == FilterStructure::stateVariableHighPass)
        return high;
    return newLow;
}
