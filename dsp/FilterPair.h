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
        takeCoefficients();
    }

    // One sample on each channel, the bits of each filter's own tick.
    Stereo tick(Stereo x) { return Filter::tickWith(left.structure, coefficients, state, x); }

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
};
