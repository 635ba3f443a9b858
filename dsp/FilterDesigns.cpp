/*
 * Computes the coefficients for the biquad, ladder, two-pole and state-variable structures. Each
 * design writes its slots from its arguments alone, so calls may come in any order. The biquads
 * first turn e and the sample time into an angle, then take its sine and cosine or its tangent;
 * the two tweaked ones divide by a0 and store 1 there, while the other four leave a0 undivided. Of
 * the remaining designs only designMoog2 reads the sample time, so the others tune relative to the
 * sample rate.
 */
#include "FilterDesigns.h"

#include "DetMath.h"

namespace {

// --- Biquads ----------------------------------------------------------------

// At 44100 Hz, 137158.796875 * sampleTime is 0.99 pi: the RBJ low-pass
// reaches about 21.8 kHz at e = 1. The offsets keep the angle above 0 when
// the cutoff closes.
float rbjLowPassAngle(float e, float sampleTime)
{
    return 137158.796875f * e * sampleTime + 0.001f;
}

// The RBJ band- and high-pass and the Zoelzer low-pass.
float wideAngle(float e, float sampleTime)
{
    return 137155.890625f * e * sampleTime + 0.005f;
}

// The tweaked biquads' tangent argument: half the angle.
float tweakedHalfAngle(float e, float sampleTime)
{
    return 68579.3984375f * e * sampleTime + 0.001f;
}

// What every RBJ design derives from its angle w: cos w, and sin w over
// twice the quality factor 4 (r + 0.03).
struct RbjTerms {
    float cs;
    float alpha;
};

RbjTerms rbjTerms(float w, float r)
{
    const detmath::SinCos sc = detmath::sincos(w);
    // The 0.03 keeps the divisor above 0 at r = 0; 0.125 is 1 / (2 * 4).
    return {static_cast<float>(sc.cos), static_cast<float>(sc.sin) / (r + 0.03f) * 0.125f};
}

} // namespace

void designRbjLowPass(FilterCoefficients& coef, float e, float r, float sampleTime)
{
    const auto [cs, alpha] = rbjTerms(rbjLowPassAngle(e, sampleTime), r);
    coef[kB0] = (1.0f - cs) * 0.5f;
    coef[kB1] = 1.0f - cs;
    coef[kB2] = coef[kB0];
    // Only a0 takes the 1.4, so the a's sum to 0.4 alpha more than the b's and the gain at DC
    // stays below 1.
    coef[kA0] = 1.0f + 1.4f * alpha;
    coef[kA1] = -2.0f * cs;
    coef[kA2] = 1.0f - alpha;
}

void designRbjBandPass(FilterCoefficients& coef, float e, float r, float sampleTime)
{
    const auto [cs, alpha] = rbjTerms(wideAngle(e, sampleTime), r);
    coef[kB0] = alpha;
    coef[kB1] = 0.0f;
    coef[kB2] = -alpha;
    coef[kA0] = 1.0f + alpha;
    coef[kA1] = -2.0f * cs;
    coef[kA2] = 1.0f - alpha;
}

void designRbjHighPass(FilterCoefficients& coef, float e, float r, float sampleTime)
{
    const auto [cs, alpha] = rbjTerms(wideAngle(e, sampleTime), r);
    coef[kB0] = (1.0f + cs) * 0.5f;
    coef[kB1] = -(1.0f + cs);
    coef[kB2] = coef[kB0];
    coef[kA0] = 1.0f + alpha;
    coef[kA1] = -2.0f * cs;
    coef[kA2] = 1.0f - alpha;
}

void designTweakedLowPass(FilterCoefficients& coef, float e, float r, float sampleTime)
{
    // Without the angle's offset the tangent would be 0 at e = 0 and its inverse infinite.
    const float k = 1.0f / static_cast<float>(detmath::tan(tweakedHalfAngle(e, sampleTime)));
    const float k2 = k * k;
    // r = 0 gives nearly the square root of 2, a Butterworth response; raising r lowers the
    // damping.
    const float q = (1.0f - r) * 1.4142f;
    const float a = 1.0f / (q * k + k2 + 1.0f);
    coef[kB0] = a;
    coef[kB1] = 2.0f * a;
    coef[kB2] = a;
    coef[kA0] = 1.0f;
    coef[kA1] = 2.0f * (1.0f - k2) * a;
    coef[kA2] = (1.0f - q * k + k2) * a;
}

void designTweakedHighPass(FilterCoefficients& coef, float e, float r, float sampleTime)
{
    const float k = static_cast<float>(detmath::tan(tweakedHalfAngle(e, sampleTime)));
    const float k2 = k * k;
    const float q = (1.025f - r) * 1.4142f; // keeps some damping at r = 1
    const float a = 1.0f / (q * k + k2 + 1.0f);
    coef[kB0] = a;
    coef[kB1] = -2.0f * a;
    coef[kB2] = a;
    coef[kA0] = 1.0f;
    coef[kA1] = 2.0f * (k2 - 1.0f) * a;
    coef[kA2] = (1.0f - q * k + k2) * a;
}

void designZoelzerLowPass(FilterCoefficients& coef, float e, float r, float sampleTime)
{
    // At 44100 Hz and e = 1 the half angle is about 1.5576, just below pi / 2, where the tangent
    // would change sign.
    const float k = static_cast<float>(detmath::tan(wideAngle(e, sampleTime) * 0.5f));
    const float k2 = k * k;
    const float kq = k / (4.0f * r + 0.01f);
    coef[kB0] = k2;
    coef[kB1] = 2.0f * k2;
    coef[kB2] = k2;
    coef[kA0] = kq + k2 + 1.0f;
    coef[kA1] = 2.0f * k2 - 2.0f;
    coef[kA2] = 1.0f - kq + k2;
}

// --- Ladders, the two-pole low-pass and the state-variable filter -----------

void designMoog1(FilterCoefficients& coef, float e, float r, float)
{
    const float f = static_cast<float>(1.1484 * e + 0.005);
    coef[0] = f;
    // Feedback eases from about 4 r to 3.2 r as the cutoff opens.
    coef[1] = r * (4.0f - 0.6f * (f * f));
    coef[2] = 0.35013f * (f * f * f * f);
}

void designMoog2(FilterCoefficients& coef, float e, float r, float sampleTime)
{
    const float k = 44100.0f * e * sampleTime;
    const float kk = 3.6f * k - 1.6f * (k * k) - 1.0f;
    const float p = (kk + 1.0f) * 0.5f;
    // Runs from about 4 at p = 0 to 1 at p = 1; k = 0.5 gives kk = 0.4, p = 0.7 and a scale near
    // 1.52.
    const float scale = static_cast<float>(detmath::exp((1.0f - p) * 1.386249f));
    coef[0] = kk;
    coef[1] = p;
    coef[2] = r * scale;
    coef[3] = scale;
}

void designMoog3(FilterCoefficients& coef, float e, float r, float)
{
    const float q = 1.0f - e;
    const float p = e * (1.0f + 0.8f * q);
    coef[0] = p;
    coef[1] = 2.0f * p - 1.0f;
    // The factor on r falls from 3.8 at e = 0 to 1 at e = 1.
    coef[2] = r * (1.0f + 0.5f * q * (1.0f - q + 5.6f * (q * q)));
}

void designResoLowPass(FilterCoefficients& coef, float e, float r, float)
{
    const float f = static_cast<float>(0.99 * e);
    coef[0] = f;
    // The 0.99 in f keeps this divisor near 0.01 at e = 1, where feedback reaches about 101 r.
    coef[1] = r + r / (1.0f - f);
}

void designStateVariable(FilterCoefficients& coef, float e, float r, float)
{
    const float t = r - 1.0f;
    const float u = 0.1f * t * (1.0f - t * (0.5f + 0.333333f * t));
    // The bracket is the cubic series of exp(u). r = 1 gives u = 0, a quarter turn and almost no
    // damping; r = 0 gives a damping near 0.344.
    const float angle = 1.570798f * (1.0f + u * (1.0f + u * (0.5f + 0.1666666f * u)));
    coef[0] = 2.0f * static_cast<float>(detmath::cos(angle));
    coef[1] = 0.75f * e;
}
