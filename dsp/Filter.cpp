#include "Filter.h"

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
    : sampleRate(44100.0f), sampleTime(1.0f / 44100.0f), lfoValue(0.0f), lfoDepth(0.1f), cutoff(0.0f),
      resonance(0.0f), coef{}, state{}
{
    takeType(kRbjLp);
}

void Filter::setSampleRate(float sr)
{
    sampleRate = sr;
    sampleTime = 1.0f / sr;
    designCurrent = false;
}

void Filter::takeType(int t)
{
    const FilterTypeInfo* info = filterTypeInfo(t);
    type = t;
    structure = info ? info->structure : FilterStructure::silent;
    designer = info ? info->design : nullptr;
}

void Filter::setType(int t)
{
    takeType(t);
    coef.fill(0.0f);
    state.fill(0.0f);
    design(cutoff, resonance);
}

void Filter::design(float c, float r)
{
    designCurrent = designer != nullptr;
    requestedCutoff = c;
    designedLfoValue = lfoValue;
    designedLfoDepth = lfoDepth;
    cutoff = clampUnit(c);
    resonance = r;
    // The LFO offset adds to the cutoff position, the square root of c.
    const float d = clampUnit(std::sqrt(cutoff) + lfoDepth * lfoValue * 0.5f);
    const float e = d * d;

    if (designer)
        designer(coef, e, r, sampleTime);
}

void Filter::copyDesignFrom(const Filter& other)
{
    // The type's structure and design come with it; a modulated unit copies
    // at every sample, nearly always with its type unchanged.
    if (type != other.type) {
        state.fill(0.0f);
        type = other.type;
        structure = other.structure;
        designer = other.designer;
    }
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
