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
        if (redesigned) {
            for (int i = 0; i < Filter::kNumCoefficients; ++i)
                left.coef[i] = coefficients[i][0];
            right.copyDesignFrom(left);
        }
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
        if (takeDesignInputs(c, r, lfoValue))
            design();
    }

    // The two halves of updateCoefficients: the inputs, answering whether a
    // design is due, and the design.
    bool takeDesignInputs(float c, float r, float lfoValue)
    {
        left.setLfoValue(lfoValue);
        return left.takeDesignInputs(c, r);
    }
    void design()
    {
        left.runDesign();
        tookDesign();
    }
    // The designs due in two units at once: one run in lanes where both
    // filters have the same design for lanes.
    static void designBoth(FilterPair& a, FilterPair& b)
    {
        const FilterDesignLanes lanes = a.left.designerLanes;
        if (!lanes || lanes != b.left.designerLanes) {
            a.design();
            b.design();
            return;
        }
        FilterCoefficientLanes coef{};
        lanes(coef, FloatLanes{a.left.position, b.left.position}, FloatLanes{a.left.resonance, b.left.resonance},
              FloatLanes{a.left.sampleTime, b.left.sampleTime});
        // The left filters take their coefficients when the block ends.
        for (int i = 0; i < Filter::kNumCoefficients; ++i) {
            a.coefficients[i] = __builtin_shufflevector(coef[i], coef[i], 0, 0, 0, 0);
            b.coefficients[i] = __builtin_shufflevector(coef[i], coef[i], 1, 1, 1, 1);
        }
        a.redesigned = b.redesigned = true;
        a.resting = b.resting = false;
    }

    // One sample on each channel, the bits of each filter's own tick.
    Stereo tick(Stereo x) { return Filter::tickWith(left.structure, coefficients, state, x); }

    // tick, for input that is mostly silence: a silent tick that leaves the
    // memory's bits as they were gives the same output at every further
    // silent tick of the same design, so the pair rests on it, and decayed
    // tails cost a compare per sample. A pair looks for rest once, at its
    // first silent tick, so that a decaying tail costs no more than sound.
    Stereo tickMostlySilent(Stereo x)
    {
        // Both zeros read as +0 in the tick: one case.
        if (resting) {
            if (allOf(x == 0.0f))
                return restingOutput;
            resting = false;
        }
        if (lookedForRest || !allOf(x == 0.0f))
            return tick(x);
        lookedForRest = true;
        const Filter::States<Stereo> before = state;
        restingOutput = tick(x);
        LaneMask same = std::bit_cast<LaneMask>(before[0]) == std::bit_cast<LaneMask>(state[0]);
        for (int i = 1; i < Filter::kNumStates; ++i)
            same &= std::bit_cast<LaneMask>(before[i]) == std::bit_cast<LaneMask>(state[i]);
        resting = allOf(same);
        return restingOutput;
    }

    // The last tick came from rest.
    bool isResting() const { return resting; }

private:
    void tookDesign()
    {
        redesigned = true;
        resting = false;
        takeCoefficients();
    }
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
    bool lookedForRest = false;
    Stereo restingOutput{};
};
