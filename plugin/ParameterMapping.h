// How parameter values become engine settings and commands.
#pragma once

#include "EngineCommand.h"
#include "ParameterTable.h"

#include <cstdint>
#include <optional>

// Truncation toward zero that saturates instead of overflowing.
int32_t truncateToInt(float value);

// Bipolar amount around 0.5 to a signed depth: m·|m| with m = 2·value − 1.
float lfoDepthOf(float amount);
int32_t filterTypeOf(float value);
int32_t lfoShapeOf(float value);
int32_t syncIndexOf(float value);
// Speeds below 0.04 stop the LFO.
float lfoSpeedOf(float value);

// Follower coefficients; the values must not be 0.
float attackCoefficient(float attack);
float releaseCoefficient(float release);

// What the engine must be told, beyond the settings it reads every block,
// when `record`'s parameter takes `value`; nothing for parameters that need
// no command (and for tempo sync, which the effect works out itself).
std::optional<EngineCommand> engineCommandFor(const ParameterRecord& record, float value);
