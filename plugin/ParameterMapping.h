// How parameter values become engine settings and commands.
#pragma once

#include "EngineCommand.h"
#include "FilterType.h"
#include "ParameterChoices.h"
#include "ParameterTable.h"

#include <cstdint>
#include <optional>

// One program's step of the program selection: the nearest float to 1/15.
inline constexpr float kProgramStep = 0.06666667f;
inline constexpr int32_t kNumLfoShapes = static_cast<int32_t>(std::size(kLfoShapeNames));
// Free running, then 14 note lengths.
inline constexpr int32_t kNumSyncChoices = static_cast<int32_t>(std::size(kSyncChoices));
// The slowest running LFO speed; below it the LFO stops (OFF).
inline constexpr float kSlowestLfoSpeed = 0.04f;
// A bipolar amount's centre: no modulation.
inline constexpr float kCentredAmount = 0.5f;

// How many values a user interface offers for the parameter (a program, a
// shape, a sync choice, a filter type, off/on); 0 for a continuous one.
constexpr int32_t choiceCount(const ParameterRecord& record)
{
    switch (record.application) {
    case Application::programSelect: return kNumPrograms;
    case Application::lfoShape: return kNumLfoShapes;
    case Application::syncType: return kNumSyncChoices;
    case Application::filterType: return kNumFilterTypes;
    default: return record.range == ValueRange::toggle ? 2 : 0;
    }
}

// Truncation toward zero that saturates instead of overflowing.
int32_t truncateToInt(float value);

// Bipolar amount around 0.5 to a signed depth: m·|m| with m = 2·value − 1.
float lfoDepthOf(float amount);
int32_t programOf(float value);
int32_t filterTypeOf(float value);
int32_t lfoShapeOf(float value);
int32_t syncIndexOf(float value);
// Speeds below kSlowestLfoSpeed stop the LFO.
float lfoSpeedOf(float value);

// What a value means, as the editor shows it and the engine uses it. Products
// are taken one factor at a time in single precision.
// An LFO speed's cycle, in units of 100 s, and the speed of a cycle.
float lfoCycleOf(float speed);
float lfoSpeedOfCycle(float cycle);
// The followers' times in seconds (at 44.1 kHz, the rate the coefficients assume).
float attackSeconds(float attack);
float releaseSeconds(float release);

// Follower coefficients; the values must not be 0.
float attackCoefficient(float attack);
float releaseCoefficient(float release);

// What the engine must be told, beyond the settings it reads every block,
// when `record`'s parameter takes `value`; nothing for parameters that need
// no command (and for tempo sync, which the effect works out itself).
std::optional<EngineCommand> engineCommandFor(const ParameterRecord& record, float value);
