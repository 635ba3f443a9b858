// The coefficient designs of the filter types. Each turns the frequency
// position e (0 to 1), the resonance r and the sample time into the
// coefficients its per-sample structure reads; slots it does not use keep
// the zero that a type change put there.
//
// All arithmetic is 32-bit float in the order written; a double constant
// makes its operation double, rounded to float when stored. Powers multiply
// from the left (f * f * f * f) before any factor applies. Trigonometric and
// exponential functions come from detmath, so every platform computes
// identical coefficients.
#pragma once

#include <array>

using FilterCoefficients = std::array<float, 6>;

// The biquads' coefficient slots.
enum BiquadCoefficient { kA0, kA1, kA2, kB0, kB1, kB2 };

using FilterDesign = void (*)(FilterCoefficients& coef, float e, float r, float sampleTime);

// Biquads: a0..a2, b0..b2.
void designRbjLowPass(FilterCoefficients& coef, float e, float r, float sampleTime);
void designRbjBandPass(FilterCoefficients& coef, float e, float r, float sampleTime);
void designRbjHighPass(FilterCoefficients& coef, float e, float r, float sampleTime);
void designTweakedLowPass(FilterCoefficients& coef, float e, float r, float sampleTime);
void designTweakedHighPass(FilterCoefficients& coef, float e, float r, float sampleTime);
void designZoelzerLowPass(FilterCoefficients& coef, float e, float r, float sampleTime);
// Ladder 1: f, fb, p.
void designMoog1(FilterCoefficients& coef, float e, float r, float sampleTime);
// Ladder 2: kk, p, fbk, scale.
void designMoog2(FilterCoefficients& coef, float e, float r, float sampleTime);
// Ladder 3 (all three outputs): p, f, fb.
void designMoog3(FilterCoefficients& coef, float e, float r, float sampleTime);
// Two-pole resonant low-pass: f, fb.
void designResoLowPass(FilterCoefficients& coef, float e, float r, float sampleTime);
// State-variable (all three outputs): q, f.
void designStateVariable(FilterCoefficients& coef, float e, float r, float sampleTime);
