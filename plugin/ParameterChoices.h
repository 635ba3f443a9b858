// The named choices a parameter offers: filter types, tempo-sync lengths and
// LFO shapes. Hosts that show choices by name (and the LFO's cycle lengths)
// read them here, so every shell names them alike.
#pragma once

#include "FilterType.h"
#include "ParameterTable.h"

#include <array>
#include <cstdint>

struct SyncChoice {
    float sixteenths; // cycle length in sixteenth notes; 0 runs free
    const char* name;
};

// Sync index (the integer part of value · 14) to cycle length. The fractional
// lengths are the floats nearest 16/3, 8/3, 4/3 and 2/3.
inline constexpr SyncChoice kSyncChoices[] = {
    {0.0f, "Free"},          {256.0f, "16 bars"},     {128.0f, "8 bars"},  {64.0f, "4 bars"},
    {32.0f, "2 bars"},       {16.0f, "1 bar"},        {8.0f, "1/2"},       {16.0f / 3.0f, "1/2 triplet"},
    {4.0f, "1/4"},           {8.0f / 3.0f, "1/4 triplet"}, {2.0f, "1/8"}, {4.0f / 3.0f, "1/8 triplet"},
    {1.0f, "1/16"},          {2.0f / 3.0f, "1/16 triplet"}, {0.5f, "1/32"},
};

// The LFO's waveforms by shape index (the integer part of value · 4; 4, at
// value 1, is a saw too).
inline constexpr const char* kLfoShapeNames[] = {"Triangle", "Square", "Sine", "Saw"};

// A parameter whose values select one of `count` named choices: choice i is
// taken by any value whose product with `scale`, truncated, is i.
struct ParameterChoices {
    int32_t count = 0; // 0: the parameter has no named choices
    float scale = 1.0f;
    const char* (*name)(int32_t choice) = nullptr;
};

namespace parameter_choices {

inline const char* syncName(int32_t choice) { return kSyncChoices[choice].name; }
inline const char* shapeName(int32_t choice) { return kLfoShapeNames[choice]; }
inline const char* filterTypeName(int32_t choice) { return kFilterTypes[choice].longName; }

} // namespace parameter_choices

constexpr ParameterChoices choicesOf(const ParameterRecord& record)
{
    using namespace parameter_choices;
    switch (record.application) {
    case Application::syncType: return {static_cast<int32_t>(std::size(kSyncChoices)), 14.0f, syncName};
    case Application::lfoShape: return {static_cast<int32_t>(std::size(kLfoShapeNames)), 4.0f, shapeName};
    case Application::filterType: return {kNumFilterTypes, 1.0f, filterTypeName};
    default: return {};
    }
}
