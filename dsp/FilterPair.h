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
        if (needsDesign(c, r, lfoValue))
            design(c, r);
    }

    // Whether the filters' type has a design for lanes.
    bool designsInLanes() const { return left.designerLanes != nullptr; }

    // The two halves of updateCoefficients: whether a design is due, and the
    // design.
    bool needsDesign(float c, float r, float lfoValue)
    {
        left.setLfoValue(lfoValue);
        return left.needsDesign(c, r);
    }
    void design(float c, float r)
    {
        left.design(c, r);
        redesigned = true;
        takeCoefficients();
    }
    // The designs due in two units at once: one run in lanes where both
    // filters have the same design for lanes. Out of line, as the single
    // designs are, so that the engine's loop makes one call for both.
    [[gnu::noinline]] static void designBoth(FilterPair& a, float cA, float rA, FilterPair& b, float cB, float rB)
    {
        const FilterDesignLanes lanes = a.left.designerLanes;
        if (!lanes || lanes != b.left.designerLanes) {
            a.design(cA, rA);
            b.design(cB, rB);
            return;
        }
        a.left.prepareDesign(cA, rA);
        b.left.prepareDesign(cB, rB);
        FilterCoefficientLanes coef{};
        lanes(coef, FloatLanes{a.left.position, b.left.position}, FloatLanes{a.left.resonance, b.left.resonance},
              FloatLanes{a.left.sampleTime, b.left.sampleTime});
        // The left filters take their coefficients when the block ends.
        for (int i = 0; i < Filter::kNumCoefficients; ++i) {
            a.coefficients[i] = __builtin_shufflevector(coef[i], coef[i], 0, 0, 0, 0);
            b.coefficients[i] = __builtin_shufflevector(coef[i], coef[i], 1, 1, 1, 1);
        }
        a.redesigned = b.redesigned = true;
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
