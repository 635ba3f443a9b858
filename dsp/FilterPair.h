// The two filters of a unit, left and right, run as one for the length of a
// block: their memory is held as Stereo pairs, which the block loop keeps in
// registers, and each tick runs both channels in one instruction stream.
// Both filters carry the same design, the left one's (the engine designs the
// left filter and copies the design to the right one), so the left filter's
// type and coefficients serve both, read afresh at every tick because the
// design may change between ticks.
#pragma once

#include "Filter.h"

class FilterPair {
public:
    FilterPair(Filter& left, Filter& right) : left(left), right(right)
    {
        for (int i = 0; i < Filter::kNumStates; ++i)
            state[i] = stereo(left.state[i], right.state[i]);
    }
    // Hands the memory back to the filters.
    ~FilterPair()
    {
        for (int i = 0; i < Filter::kNumStates; ++i) {
            left.state[i] = state[i][0];
            right.state[i] = state[i][1];
        }
    }
    FilterPair(const FilterPair&) = delete;
    FilterPair& operator=(const FilterPair&) = delete;

    // One sample on each channel, the bits of each filter's own tick.
    Stereo tick(Stereo x) { return Filter::tickWith(left.type, left.coef, state, x); }

private:
    Filter& left;
    Filter& right;
    Filter::States<Stereo> state;
};
