// The two filters of a unit, left and right, run as one for the length of a
// block: their memory is held as Stereo pairs, and each tick runs both
// channels in one instruction stream.
// Both filters carry one design: the pair designs the left filter, keeps each
// coefficient in every lane, and hands the design to the right filter when
// the block ends.
#pragma once

#include "Filter.h"

class FilterPair {
public:
    FilterPair(Filter& left, Filter& right) : left(left), right(right)
    {
        for (int i = 0; i < Filter::kNumStates; ++i)
            state[i] = stereo(left.state[i], right.state[i]);
        takeCoefficients();
    }
    // Hands the design and the memory back to the filters.
    ~FilterPair()
    {
        if (redesigned)
            right.copyDesignFrom(left);
        for (int i = 0; i < Filter::kNumStates; ++i) {
            left.state[i] = state[i][0];
            right.state[i] = state[i][1];
        }
    }
    FilterPair(const FilterPair&) = delete;
    FilterPair& operator=(const FilterPair&) = delete;

    // Filter::updateCoefficients for both channels, with the LFO value the
    // design is to use.
    void updateCoefficients(float c, float r, float lfoValue)
    {
        left.setLfoValue(lfoValue);
        if (!left.updateCoefficients(c, r))
            return;
        redesigned = true;
        resting = false;
        takeCoefficients();
    }

    // One sample on each channel, the bits of each filter's own tick.
    Stereo tick(Stereo x) { return Filter::tickWith(left.structure, coefficients, state, x); }

    // tick, for input that is mostly silence: a silent tick that leaves the
    // memory's bits as they were gives the same output at every further
    // silent tick of the same design, so the pair rests on it, and decayed
    // tails cost one compare per sample.
    Stereo tickMostlySilent(Stereo x)
    {
        // Both zeros read as +0 in the tick: one case.
        if (!allOf(x == 0.0f)) {
            resting = false;
            return tick(x);
        }
        if (resting)
            return restingOutput;
        const Filter::States<Stereo> before = state;
        restingOutput = tick(x);
        LaneMask same = std::bit_cast<LaneMask>(before[0]) == std::bit_cast<LaneMask>(state[0]);
        for (int i = 1; i < Filter::kNumStates; ++i)
            same &= std::bit_cast<LaneMask>(before[i]) == std::bit_cast<LaneMask>(state[i]);
        resting = allOf(same);
        return restingOutput;
    }

private:
    void takeCoefficients()
    {
        for (int i = 0; i < Filter::kNumCoefficients; ++i)
            coefficients[i] = Stereo{} + left.coef[i];
    }

    Filter& left;
    Filter& right;
    Filter::States<Stereo> state;
    std::array<Stereo, Filter::kNumCoefficients> coefficients;
    // The left filter was redesigned in this block.
    bool redesigned = false;
    bool resting = false;
    Stereo restingOutput{};
};
