/*
 * Holds the host's name, label and display kind for each stored parameter and looks them up by
 * index. A row's position is its parameter index, with no index in the row to check it against, so
 * rows must stay in the order of ParameterIndex.
 */
#include "ParameterTable.h"

#include "ParameterIndex.h"

#include <array>
#include <cstddef>

namespace {

using enum ParameterDisplay;

// Names keep their blanks: hosts and saved automation lanes show them as they are.
constexpr std::array<ParameterInfo, kNumStoredParams> kParameters = {{
    {" Cutoff  ", "freq ", number},
    {"Reso", " amount ", number},
    {" Speed ", "   amount   ", decibels},
    {" LFOAmount ", " amount ", decibels},
    {"PresetSelect", nullptr, none},
    {"FX On/Off", nullptr, none},
    {"Sync Type", nullptr, none},
    {"Gain", nullptr, none},
    {"EnvFollowAmt", nullptr, none},
    {"EnvFollowAtt", nullptr, none},
    {"EnvFollowRel", nullptr, none},
    {"EnvFollowType", nullptr, none},
    {"LFOShape", nullptr, none},
    {"Drive", nullptr, none},
    {"Shape", nullptr, none},
    {"Vol", nullptr, none},
    {" Cutoff2  ", nullptr, none},
    {"Reso2", nullptr, none},
    {" Speed2 ", nullptr, none},
    {" LFOAmount2 ", nullptr, none},
    {"Filter Type2 ", nullptr, none},
    {"FX On/Off2", nullptr, none},
    {"Sync Type2", nullptr, none},
    {"Gain2", nullptr, none},
    {"EnvFollow2Amt", nullptr, none},
    {"EnvFollow2Att", nullptr, none},
    {"EnvFollow2Rel", nullptr, none},
    {"EnvFollow2Type", nullptr, none},
    {"LFOShape2", nullptr, none},
    {"EnvFollow2TrackSrc", nullptr, none},
    {"Routing ser/par", nullptr, none},
    {"Link", nullptr, none},
    {"FreeEnvOn", nullptr, none},
    {"Filter Type ", " nr ", number},
}};

} // namespace

const ParameterInfo* parameterInfo(int32_t index)
{
    // Checked before the cast below, which would turn a negative index into a huge one. Callers
    // must expect null for an index outside the table.
    if (index < 0 || index >= kNumStoredParams)
        return nullptr;
    // Points into the constant table, so it stays valid while the code is loaded and the caller
    // never frees it.
    return &kParameters[static_cast<std::size_t>(index)];
}
