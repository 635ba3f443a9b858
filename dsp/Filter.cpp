#include "Filter.h"

#include "DetMath.h"
#include "Denormal.h"
#include "FilterType.h"

#include <cmath>

namespace {

float clampUnit(float x)
{
    if (!(x > 0.0f)) // also NaN
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

} // namespace

Filter::Filter()
    : sampleRate(44100.0f), sampleTime(1.0f / 44100.0f), lfoValue(0.0f), lfoDepth(0.1f), type(kRbjLp), cutoff(0.0f),
      resonance(0.0f), coef{}, state{}
{
}

void Filter::setSampleRate(float sr)
{
    sampleRate = sr;
    sampleTime = 1.0f / sr;
    designCurrent = false;
}

void Filter::setType(int t)
{
    type = t;
    coef.fill(0.0f);
    state.fill(0.0f);
    design(cutoff, resonance);
}

void Filter::design(float c, float r)
{
    designCurrent = type >= 0 && type < kNumFilterTypes;
    requestedCutoff = c;
    designedLfoValue = lfoValue;
    designedLfoDepth = lfoDepth;
    cutoff = clampUnit(c);
    resonance = r;
    // The LFO offset adds to the cutoff position, the square root of c.
    const float d = clampUnit(std::sqrt(cutoff) + lfoDepth * lfoValue * 0.5f);
    const float e = d * d;

    switch (type) {
    case kRbjLp: designRbjLowPass(e, r); break;
    case kRbjBp: designRbjBandPass(e, r); break;
    case kRbjHp: designRbjHighPass(e, r); break;
    case kBiquLp: designTweakedLowPass(e, r); break;
    case kBiquHp: designTweakedHighPass(e, r); break;
    case kZoelLp: designZoelzerLowPass(e, r); break;
    case kMoogLp1: designMoog1(e, r); break;
    case kMoogLp2: designMoog2(e, r); break;
    case kMoogLp3:
    case kMoogBp3:
    case kMoogHp3: designMoog3(e, r); break;
    case kResoLp: designResoLowPass(e, r); break;
    case kStvLp:
    case kStvBp:
    case kStvHp: designStateVariable(e, r); break;
    default: break;
    }
}

void Filter::copyDesignFrom(const Filter& other)
{
    if (type != other.type)
        state.fill(0.0f);
    type = other.type;
    cutoff = other.cutoff;
    resonance = other.resonance;
    lfoValue = other.lfoValue;
    lfoDepth = other.lfoDepth;
    coef = other.coef;
    designCurrent = other.designCurrent;
    requestedCutoff = other.requestedCutoff;
    designedLfoValue = other.designedLfoValue;
    designedLfoDepth = other.designedLfoDepth;
}

// --- Biquads: coefficients a0..a2, b0..b2; memory x1, x2, y1, y2 ------------

// At 44100 Hz, 137158.796875 * sampleTime is 0.99 pi: the cutoff reaches
// about 21.8 kHz at e = 1. The offsets keep w above 0 when the cutoff closes.
void Filter::designRbjLowPass(float e, float r)
{
    const float w = 137158.796875f * e * sampleTime + 0.001f;
    const detmath::SinCos sc = detmath::sincos(w);
    const float cs = static_cast<float>(sc.cos);
    const float alpha = static_cast<float>(sc.sin) / (r + 0.03f) * 0.125f;
    coef[kB0] = (1.0f - cs) * 0.5f;
    coef[kB1] = 1.0f - cs;
    coef[kB2] = coef[kB0];
    coef[kA0] = 1.0f + 1.4f * alpha;
    coef[kA1] = -2.0f * cs;
    coef[kA2] = 1.0f - alpha;
}

void Filter::designRbjBandPass(float e, float r)
{
    const float w = 137155.890625f * e * sampleTime + 0.005f;
    const detmath::SinCos sc = detmath::sincos(w);
    const float alpha = static_cast<float>(sc.sin) / (r + 0.03f) * 0.125f;
    coef[kB0] = alpha;
    coef[kB1] = 0.0f;
    coef[kB2] = -alpha;
    coef[kA0] = 1.0f + alpha;
    coef[kA1] = -2.0f * static_cast<float>(sc.cos);
    coef[kA2] = 1.0f - alpha;
}

void Filter::designRbjHighPass(float e, float r)
{
    const float w = 137155.890625f * e * sampleTime + 0.005f;
    const detmath::SinCos sc = detmath::sincos(w);
    const float cs = static_cast<float>(sc.cos);
    const float alpha = static_cast<float>(sc.sin) / (r + 0.03f) * 0.125f;
    coef[kB0] = (1.0f + cs) * 0.5f;
    coef[kB1] = -(1.0f + cs);
    coef[kB2] = coef[kB0];
    coef[kA0] = 1.0f + alpha;
    coef[kA1] = -2.0f * cs;
    coef[kA2] = 1.0f - alpha;
}

void Filter::designTweakedLowPass(float e, float r)
{
    const float k = 1.0f / static_cast<float>(detmath::tan(68579.3984375f * e * sampleTime + 0.001f));
    const float k2 = k * k;
    const float q = (1.0f - r) * 1.4142f;
    const float a = 1.0f / (q * k + k2 + 1.0f);
    coef[kB0] = a;
    coef[kB1] = 2.0f * a;
    coef[kB2] = a;
    coef[kA0] = 1.0f;
    coef[kA1] = 2.0f * (1.0f - k2) * a;
    coef[kA2] = (1.0f - q * k + k2) * a;
}

void Filter::designTweakedHighPass(float e, float r)
{
    const float k = static_cast<float>(detmath::tan(68579.3984375f * e * sampleTime + 0.001f));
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

void Filter::designZoelzerLowPass(float e, float r)
{
    const float k = static_cast<float>(detmath::tan((137155.890625f * e * sampleTime + 0.005f) * 0.5f));
    const float k2 = k * k;
    const float kq = k / (4.0f * r + 0.01f);
    coef[kB0] = k2;
    coef[kB1] = 2.0f * k2;
    coef[kB2] = k2;
    coef[kA0] = kq + k2 + 1.0f;
    coef[kA1] = 2.0f * k2 - 2.0f;
    coef[kA2] = 1.0f - kq + k2;
}

// --- Type 1: coefficients f, fb, p; memory s0 (scaled input), s1..s4 -------

void Filter::designMoog1(float e, float r)
{
    const float f = static_cast<float>(1.1484 * e + 0.005);
    coef[0] = f;
    coef[1] = r * (4.0f - 0.6f * (f * f));
    coef[2] = 0.35013f * (f * f * f * f);
}

// --- Type 2: coefficients kk, p, fbk, scale; memory s0 (input), y1..y4 -----

void Filter::designMoog2(float e, float r)
{
    const float k = 44100.0f * e * sampleTime;
    const float kk = 3.6f * k - 1.6f * (k * k) - 1.0f;
    const float p = (kk + 1.0f) * 0.5f;
    const float scale = static_cast<float>(detmath::exp((1.0f - p) * 1.386249f));
    coef[0] = kk;
    coef[1] = p;
    coef[2] = r * scale;
    coef[3] = scale;
}

// --- Types 3, 11, 12: coefficients p, f, fb; memory b0 (input), b1..b4 -----

void Filter::designMoog3(float e, float r)
{
    const float q = 1.0f - e;
    const float p = e * (1.0f + 0.8f * q);
    coef[0] = p;
    coef[1] = 2.0f * p - 1.0f;
    coef[2] = r * (1.0f + 0.5f * q * (1.0f - q + 5.6f * (q * q)));
}

// --- Type 4: coefficients f, fb; memory b0, b1 ------------------------------

void Filter::designResoLowPass(float e, float r)
{
    const float f = static_cast<float>(0.99 * e);
    coef[0] = f;
    coef[1] = r + r / (1.0f - f);
}

// --- Types 5, 13, 14: coefficients q, f; memory low, band, high -------------

void Filter::designStateVariable(float e, float r)
{
    const float t = r - 1.0f;
    const float u = 0.1f * t * (1.0f - t * (0.5f + 0.333333f * t));
    const float angle = 1.570798f * (1.0f + u * (1.0f + u * (0.5f + 0.1666666f * u)));
    coef[0] = 2.0f * static_cast<float>(detmath::cos(angle));
    coef[1] = 0.75f * e;
}

