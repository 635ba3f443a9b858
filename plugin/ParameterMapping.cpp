/*
 * Converts parameter values, mostly 0 to 1, into the numbers the engine works with: choices, LFO
 * depth and cycle, follower times and coefficients. These are pure functions without shared state;
 * engineCommandFor picks the one a parameter needs and wraps its result in a command.
 */
#include "ParameterMapping.h"

#include "DetMath.h"

#include <cmath>

int32_t truncateToInt(float value)
{
    // Written as a negated comparison so that NaN enters here too and becomes 0; converting NaN or
    // an out-of-range float to an integer is undefined.
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483648.0f))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

float lfoDepthOf(float amount)
{
    // Squares the distance from the centre but keeps its sign: 0.6 gives 0.2 and then 0.04, 0.25
    // gives -0.5 and then -0.25.
    const float m = 2.0f * amount - 1.0f;
    return m * std::fabs(m);
}

int32_t programOf(float value)
{
    // The 0.1 absorbs rounding, so a product just under a whole number does not truncate to the
    // program below.
    return truncateToInt(value * static_cast<float>(kNumPrograms - 1) + 0.1f);
}

int32_t filterTypeOf(float value)
{
    return truncateToInt(value);
}

int32_t lfoShapeOf(float value)
{
    return truncateToInt(value * static_cast<float>(kNumLfoShapes));
}

int32_t syncIndexOf(float value)
{
    return truncateToInt(value * static_cast<float>(kNumSyncChoices - 1));
}

float lfoSpeedOf(float value)
{
    return value < kSlowestLfoSpeed ? 0.0f : value;
}

float lfoCycleOf(float speed)
{
    // Speed 0.5 gives 0.0625, a cycle of 6.25 s; a larger value means a longer cycle.
    return speed * speed * speed * speed;
}

float lfoSpeedOfCycle(float cycle)
{
    return std::sqrt(std::sqrt(cycle));
}

float attackSeconds(float attack)
{
    return attack * attack * attack * attack * 0.5f;
}

float releaseSeconds(float release)
{
    // A release of 0.6 gives 0.216 · 2 = 0.432 s.
    return (release * release * release) * 2.0f;
}

// Scaling by 0.5 or 2 is exact, so these are the bits of the products with
// 22050 and 88200 samples.
float attackCoefficient(float attack)
{
    const float samples = attackSeconds(attack) * 44100.0f;
    return static_cast<float>(detmath::exp(static_cast<double>(-1.0f / samples)));
}

float releaseCoefficient(float release)
{
    const float samples = releaseSeconds(release) * 44100.0f;
    return static_cast<float>(detmath::exp(static_cast<double>(-1.0f / samples)));
}

std::optional<EngineCommand> engineCommandFor(const ParameterRecord& record, float value)
{
    using Kind = EngineCommand::Kind;
    const auto unit = static_cast<uint8_t>(record.unit);
    switch (record.application) {
    // Maps the speed again for callers that pass an unmapped value; a second mapping changes
    // nothing.
    case Application::lfoSpeed: return EngineCommand{Kind::setLfoSpeed, unit, 0, lfoSpeedOf(value)};
    case Application::lfoAmount: return EngineCommand{Kind::setLfoDepth, unit, 0, lfoDepthOf(value)};
    case Application::lfoShape: return EngineCommand{Kind::setLfoShape, unit, lfoShapeOf(value), 0.0f};
    case Application::filterType: return EngineCommand{Kind::setFilterType, unit, filterTypeOf(value), 0.0f};
    // The coefficient formulas have no finite value at 0: the last one stays.
    case Application::attack:
        if (value == 0.0f)
            return std::nullopt;
        return EngineCommand{Kind::setAttackCoef, unit, 0, attackCoefficient(value)};
    case Application::release:
        if (value == 0.0f)
            return std::nullopt;
        return EngineCommand{Kind::setReleaseCoef, unit, 0, releaseCoefficient(value)};
    default: return std::nullopt;
    }
}
