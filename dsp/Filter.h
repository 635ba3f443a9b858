// One channel of one filter unit: any of the fifteen algorithms of
// FilterType, designed for a cutoff position, a resonance and the unit's LFO
// offset, turning one sample into one sample.
//
// All fields and results are 32-bit floats. The designs evaluate their
// trigonometric and exponential functions with detmath, so every platform
// computes identical coefficients. Single-threaded: the owner serialises
// designs, type changes and ticks.
#pragma once

#include <array>
#include <bit>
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

    float getSampleRate() const { return sampleRate; }
    float getLfoValue() const { return lfoValue; }
    float getLfoDepth() const { return lfoDepth; }
    int getType() const { return type; }
    float getCutoff() const { return cutoff; }
    float getResonance() const { return resonance; }
    const std::array<float, kNumCoefficients>& getCoefficients() const { return coef; }
    const std::array<float, kNumStates>& getState() const { return state; }

private:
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
