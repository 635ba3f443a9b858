// The filter types by index, one row each: names, family, coefficient design
// and the per-sample structure that runs it. The order is part of the
// parameter values, the editor's displays and menus and the stored programs:
// it never changes. A new type is an enumerator, a row and its design.
#pragma once

#include "FilterDesigns.h"

#include <iterator>

enum FilterType : int {
    kRbjLp,
    kMoogLp1,
    kMoogLp2,
    kMoogLp3,
    kResoLp,
    kStvLp,
    kBiquLp,
    kBiquHp,
    kZoelLp,
    kRbjBp,
    kRbjHp,
    kMoogBp3,
    kMoogHp3,
    kStvBp,
    kStvHp,
    kNumFilterTypes
};

enum class FilterFamily { lowPass, bandPass, highPass };

// What a sample runs through: the structure, and where one structure gives
// several outputs, the one it returns.
enum class FilterStructure {
    silent, // an index outside the table: designs nothing, gives 0
    biquad,
    moogLadder1,
    moogLadder2,
    ladder3LowPass,
    ladder3BandPass,
    ladder3HighPass,
    resoLowPass,
    stateVariableLowPass,
    stateVariableBandPass,
    stateVariableHighPass,
};

struct FilterTypeInfo {
    FilterType type;
    const char* shortName; // the editor's display
    const char* longName;  // the editor's menu
    FilterFamily family;
    FilterDesign design;
    FilterStructure structure;
};

inline constexpr FilterTypeInfo kFilterTypes[] = {
    {kRbjLp, "RBJ LP", "RBJ audio EQ biquad filter LP", FilterFamily::lowPass, designRbjLowPass,
     FilterStructure::biquad},
    {kMoogLp1, "MoogLP1", "Stilson/Smith Moog VCF 24dB reso LP (Variation 1)", FilterFamily::lowPass, designMoog1,
     FilterStructure::moogLadder1},
    {kMoogLp2, "MoogLP2", "Stilson/Smith Moog VCF 24dB reso LP", FilterFamily::lowPass, designMoog2,
     FilterStructure::moogLadder2},
    {kMoogLp3, "MoogLP3", "Stilson/Smith Moog VCF 24dB reso LP (mad dentist Variation)", FilterFamily::lowPass,
     designMoog3, FilterStructure::ladder3LowPass},
    {kResoLp, "resoLP", "reso LP (Paul Kellet)", FilterFamily::lowPass, designResoLowPass,
     FilterStructure::resoLowPass},
    {kStvLp, "stv_LP", "State variable filter LP  (Double Sampled)", FilterFamily::lowPass, designStateVariable,
     FilterStructure::stateVariableLowPass},
    {kBiquLp, "biquLP", "tweaked biquad LP", FilterFamily::lowPass, designTweakedLowPass, FilterStructure::biquad},
    {kBiquHp, "biquHP", "tweaked biquad HP", FilterFamily::highPass, designTweakedHighPass, FilterStructure::biquad},
    {kZoelLp, "ZoelLP", "Zoelzer biquad LP", FilterFamily::lowPass, designZoelzerLowPass, FilterStructure::biquad},
    {kRbjBp, "RBJ BP", "RBJ audio EQ biquad filter BP", FilterFamily::bandPass, designRbjBandPass,
     FilterStructure::biquad},
    {kRbjHp, "RBJ HP", "RBJ audio EQ biquad filter HP", FilterFamily::highPass, designRbjHighPass,
     FilterStructure::biquad},
    {kMoogBp3, "MoogBP3", "Stilson/Smith Moog VCF 6dB reso BP", FilterFamily::bandPass, designMoog3,
     FilterStructure::ladder3BandPass},
    {kMoogHp3, "MoogHP3", "Stilson/Smith Moog VCF 6dB reso HP", FilterFamily::highPass, designMoog3,
     FilterStructure::ladder3HighPass},
    {kStvBp, "stv_BP", "State variable filter BP  (Double Sampled)", FilterFamily::bandPass, designStateVariable,
     FilterStructure::stateVariableBandPass},
    {kStvHp, "stv_HP", "State variable filter HP  (Double Sampled)", FilterFamily::highPass, designStateVariable,
     FilterStructure::stateVariableHighPass},
};

static_assert(std::size(kFilterTypes) == kNumFilterTypes, "one row per filter type");

constexpr bool rowsFollowTheIndices()
{
    int index = 0;
    for (const FilterTypeInfo& row : kFilterTypes)
        if (row.type != index++)
            return false;
    return true;
}
static_assert(rowsFollowTheIndices(), "row i describes type i");

// The row of any index; nullptr outside the table.
constexpr const FilterTypeInfo* filterTypeInfo(int type)
{
    return type >= 0 && type < kNumFilterTypes ? &kFilterTypes[type] : nullptr;
}

// The names of any index; an index outside the table gets "".
const char* filterTypeShortName(int type);
const char* filterTypeLongName(int type);
