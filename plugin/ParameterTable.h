// Everything about each parameter, one row per host index: what the host
// shows, where a program stores it and in which order a program load applies
// it, its default, its unit, how setParameter applies it, what the engine
// reads of it and how the editor displays it. The program record, the program
// load, the host strings and the engine commands all come from this table.
#pragma once

#include "EngineSettings.h"
#include "ParameterIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

// The host's display text of the working value.
enum class HostDisplay : uint8_t { none, number, decibels };

// What the editor's value display shows of the value, and with which formatter.
enum class EditorDisplay : uint8_t { none, hertz, percent, gainPercent, lfoTime, bipolar, attackTime, releaseTime };

// What setParameter does besides storing the value.
enum class Application : uint8_t {
    reserved,      // nothing: the index carries no setting
    programSelect, // selects a program and stores nothing
    plain,         // only stores it: the engine reads it every block
    linkedCutoff,  // with Link on, unit 2's cutoff follows at the link offset
    lfoSpeed,      // below 0.04 stops the LFO; sets its speed
    lfoAmount,     // sets both filters' LFO depth
    syncType,      // locks the LFO to the host tempo (may rewrite the speed)
    lfoShape,
    filterType,    // both filters take the type; the LFO restarts
    attack,        // the follower's attack coefficient (not for 0)
    release,       // the follower's release coefficient (not for 0)
};

// The values a user interface offers (the host may send any value).
enum class ValueRange : uint8_t {
    none,       // a reserved index
    fraction,   // 0 to 1
    toggle,     // 0 off, 1 on
    filterType, // a whole number, 0 to kNumFilterTypes − 1
};

// Where the engine reads the working value every block, if it does.
using EngineTarget = std::variant<std::monostate, UnitSetting, ChainSetting>;

constexpr int8_t kNoUnit = -1;
constexpr int8_t kNotStored = -1;

struct ParameterRecord {
    int32_t index;
    const char* name;  // null: the host's text is left untouched
    const char* label; // likewise
    HostDisplay hostDisplay;
    int8_t programSlot; // position among a program's stored values, or kNotStored
    int8_t loadOrder;   // position in a program load, or kNotStored
    float defaultValue; // that of a new program
    int8_t unit;        // 0, 1 or kNoUnit
    Application application;
    EngineTarget engine;
    EditorDisplay editorDisplay;
    ValueRange range;
};

namespace parameter_table {

using enum Application;
using H = HostDisplay;
using E = EditorDisplay;
using R = ValueRange;
using U = UnitSetting;
using C = ChainSetting;

constexpr ParameterRecord reservedRow(int32_t index)
{
    return {index, nullptr, nullptr, HostDisplay::none, kNotStored, kNotStored, 0.0f, kNoUnit, Application::reserved,
            {}, EditorDisplay::none, ValueRange::none};
}

// Names keep their blanks: hosts and saved automation lanes show them as they
// are. The program slots follow the stored program's field order; the load
// order puts Link before the cutoffs, cutoff 2 after cutoff 1, each sync type
// after its speed. The volume default is the square root of the float 0.1,
// taken in double: exactly unity volume.
// clang-format off
inline constexpr ParameterRecord kParameters[] = {
    // index            name                  label           host      slot load default  unit  application    engine           editor         range
    {kCutoff,           " Cutoff  ",          "freq ",        H::number,    0,  3, 1.0f,       0,  linkedCutoff,  U::cutoff,       E::hertz,       R::fraction},
    {kReso,             "Reso",               " amount ",     H::number,    1,  4, 0.0f,       0,  plain,         U::resonance,    E::percent,     R::fraction},
    {kSpeed,            " Speed ",            "   amount   ", H::decibels,  2,  5, 0.0f,       0,  lfoSpeed,      {},              E::lfoTime,     R::fraction},
    {kLfoAmount,        " LFOAmount ",        " amount ",     H::decibels,  3,  6, 0.6f,       0,  lfoAmount,     U::lfoAmount,    E::bipolar,     R::fraction},
    {kPresetSelect,     "PresetSelect",       nullptr,        H::none,     -1, -1, 0.0f,  kNoUnit, programSelect, {},              E::none,        R::fraction},
    {kFxOn,             "FX On/Off",          nullptr,        H::none,     28, 29, 1.0f,       0,  plain,         U::on,           E::none,        R::toggle},
    {kSyncType,         "Sync Type",          nullptr,        H::none,      5,  7, 0.0f,       0,  syncType,      {},              E::none,        R::fraction},
    {kGain,             "Gain",               nullptr,        H::none,      6,  9, 0.05f,      0,  plain,         U::gain,         E::gainPercent, R::fraction},
    {kEnvFollowAmt,     "EnvFollowAmt",       nullptr,        H::none,     19, 10, 0.5f,       0,  plain,         U::envAmount,    E::bipolar,     R::fraction},
    {kEnvFollowAtt,     "EnvFollowAtt",       nullptr,        H::none,     20, 11, 0.1f,       0,  attack,        {},              E::attackTime,  R::fraction},
    {kEnvFollowRel,     "EnvFollowRel",       nullptr,        H::none,     21, 12, 0.6f,       0,  release,       {},              E::releaseTime, R::fraction},
    {kEnvFollowType,    "EnvFollowType",      nullptr,        H::none,     25, 13, 0.0f,       0,  plain,         U::envMode,      E::none,        R::toggle},
    {kLfoShape,         "LFOShape",           nullptr,        H::none,     30, 14, 0.0f,       0,  lfoShape,      {},              E::none,        R::fraction},
    {kDrive,            "Drive",              nullptr,        H::none,     14, 30, 0.05f, kNoUnit, plain,         C::drive,        E::none,        R::fraction},
    {kShape,            "Shape",              nullptr,        H::none,     15, 31, 0.0f,  kNoUnit, plain,         C::shape,        E::none,        R::fraction},
    {kVol,              "Vol",                nullptr,        H::none,     16, 32, 0.31622776f, kNoUnit, plain,   C::volume,       E::none,        R::fraction},
    {kCutoff2,          " Cutoff2  ",         nullptr,        H::none,      7, 15, 1.0f,       1,  plain,         U::cutoff,       E::hertz,       R::fraction},
    {kReso2,            "Reso2",              nullptr,        H::none,      8, 16, 0.0f,       1,  plain,         U::resonance,    E::percent,     R::fraction},
    {kSpeed2,           " Speed2 ",           nullptr,        H::none,      9, 17, 0.0f,       1,  lfoSpeed,      {},              E::lfoTime,     R::fraction},
    {kLfoAmount2,       " LFOAmount2 ",       nullptr,        H::none,     10, 18, 0.6f,       1,  lfoAmount,     U::lfoAmount,    E::bipolar,     R::fraction},
    {kFilterType2,      "Filter Type2 ",      nullptr,        H::none,     11, 20, 0.0f,       1,  filterType,    {},              E::none,        R::filterType},
    {kFxOn2,            "FX On/Off2",         nullptr,        H::none,     29, 28, 1.0f,       1,  plain,         U::on,           E::none,        R::toggle},
    {kSyncType2,        "Sync Type2",         nullptr,        H::none,     12, 19, 0.0f,       1,  syncType,      {},              E::none,        R::fraction},
    {kGain2,            "Gain2",              nullptr,        H::none,     13, 21, 0.05f,      1,  plain,         U::gain,         E::gainPercent, R::fraction},
    {kEnvFollow2Amt,    "EnvFollow2Amt",      nullptr,        H::none,     22, 22, 0.5f,       1,  plain,         U::envAmount,    E::bipolar,     R::fraction},
    {kEnvFollow2Att,    "EnvFollow2Att",      nullptr,        H::none,     23, 23, 0.1f,       1,  attack,        {},              E::attackTime,  R::fraction},
    {kEnvFollow2Rel,    "EnvFollow2Rel",      nullptr,        H::none,     24, 24, 0.6f,       1,  release,       {},              E::releaseTime, R::fraction},
    {kEnvFollow2Type,   "EnvFollow2Type",     nullptr,        H::none,     26, 25, 0.0f,       1,  plain,         U::envMode,      E::none,        R::toggle},
    {kLfoShape2,        "LFOShape2",          nullptr,        H::none,     31, 27, 0.0f,       1,  lfoShape,      {},              E::none,        R::fraction},
    {kEnvFollow2TrackSrc, "EnvFollow2TrackSrc", nullptr,      H::none,     27, 26, 0.0f,       1,  plain,         U::envSource,    E::none,        R::toggle},
    {kRouting,          "Routing ser/par",    nullptr,        H::none,     17,  0, 0.0f,  kNoUnit, plain,         C::parallel,     E::none,        R::toggle},
    {kLink,             "Link",               nullptr,        H::none,     18,  1, 0.0f,  kNoUnit, plain,         {},              E::none,        R::toggle},
    {kFreeEnvOn,        "FreeEnvOn",          nullptr,        H::none,     32,  2, 0.0f,  kNoUnit, plain,         C::freeEnvOn,    E::none,        R::toggle},
    {kFilterType,       "Filter Type ",       " nr ",         H::number,    4,  8, 0.0f,       0,  filterType,    {},              E::none,        R::filterType},
    reservedRow(34), reservedRow(35), reservedRow(36), reservedRow(37), reservedRow(38),
    reservedRow(39), reservedRow(40), reservedRow(41), reservedRow(42),
};
// clang-format on

} // namespace parameter_table

using parameter_table::kParameters;

static_assert(std::size(kParameters) == kNumParams, "one row per host parameter index");

// The record of a host index; null outside 0 to kNumParams − 1.
constexpr const ParameterRecord* parameterRecord(int32_t index)
{
    return index >= 0 && index < kNumParams ? &kParameters[index] : nullptr;
}

constexpr bool isStored(const ParameterRecord& record)
{
    return record.programSlot != kNotStored;
}

constexpr int countStored()
{
    int count = 0;
    for (const ParameterRecord& record : kParameters)
        count += isStored(record) ? 1 : 0;
    return count;
}

// The parameter values a program stores.
constexpr int kNumProgramValues = countStored();

// The host index of the parameter of `unit` applied as `application`, or -1.
constexpr int32_t parameterFor(Application application, int unit)
{
    for (const ParameterRecord& record : kParameters)
        if (record.application == application && record.unit == unit)
            return record.index;
    return -1;
}

// The host index of the parameter the engine reads as `setting` of `unit`, or -1.
constexpr int32_t parameterFor(UnitSetting setting, int unit)
{
    for (const ParameterRecord& record : kParameters)
        if (record.engine == EngineTarget{setting} && record.unit == unit)
            return record.index;
    return -1;
}

// Each unit's parameter applied as `application`, or that the engine reads as `setting`.
constexpr std::array<int32_t, kNumUnits> unitParameters(Application application)
{
    return {parameterFor(application, 0), parameterFor(application, 1)};
}
constexpr std::array<int32_t, kNumUnits> unitParameters(UnitSetting setting)
{
    return {parameterFor(setting, 0), parameterFor(setting, 1)};
}

inline constexpr std::array<int32_t, kNumUnits> kCutoffOf = unitParameters(UnitSetting::cutoff);
inline constexpr std::array<int32_t, kNumUnits> kSpeedOf = unitParameters(Application::lfoSpeed);
inline constexpr std::array<int32_t, kNumUnits> kSyncTypeOf = unitParameters(Application::syncType);
inline constexpr std::array<int32_t, kNumUnits> kFilterTypeOf = unitParameters(Application::filterType);

// The stored parameters in the order a program load applies them.
constexpr std::array<int32_t, kNumProgramValues> makeLoadOrder()
{
    std::array<int32_t, kNumProgramValues> order{};
    for (int32_t& entry : order)
        entry = -1;
    for (const ParameterRecord& record : kParameters)
        if (isStored(record) && record.loadOrder >= 0 && record.loadOrder < kNumProgramValues)
            order[static_cast<size_t>(record.loadOrder)] = record.index;
    return order;
}

inline constexpr std::array<int32_t, kNumProgramValues> kLoadOrder = makeLoadOrder();

// Rows in index order; program slots and load positions each used once,
// exactly by the stored parameters; units and engine settings that agree.
constexpr bool tableIsConsistent()
{
    std::array<int, kNumProgramValues> slotUses{};
    for (int32_t i = 0; i < kNumParams; ++i) {
        const ParameterRecord& record = kParameters[i];
        if (record.index != i)
            return false;
        if (isStored(record) != (record.loadOrder != kNotStored))
            return false;
        if (isStored(record) != (record.application != Application::reserved &&
                                 record.application != Application::programSelect))
            return false;
        if (isStored(record)) {
            if (record.programSlot < 0 || record.programSlot >= kNumProgramValues)
                return false;
            ++slotUses[static_cast<size_t>(record.programSlot)];
        }
        if (std::holds_alternative<UnitSetting>(record.engine) && record.unit == kNoUnit)
            return false;
        if (std::holds_alternative<ChainSetting>(record.engine) && record.unit != kNoUnit)
            return false;
    }
    for (int uses : slotUses)
        if (uses != 1)
            return false;
    for (int32_t index : kLoadOrder)
        if (index < 0)
            return false;
    return true;
}

static_assert(tableIsConsistent(), "a row is out of place, or a slot or load position is used twice or never");
