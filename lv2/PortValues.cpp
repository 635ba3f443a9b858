/*
 * Sorts each parameter record into a port kind, from which the maximum, the default and both
 * conversions follow. Towards the effect, a host's value is checked for NaN, clamped and then
 * converted; towards the port, a parameter value becomes on/off or a choice's index, or passes
 * unchanged. A choice survives the round trip, because smallestValueOf() returns a value that
 * choiceIndexOf() truncates to the same index.
 */
#include "PortValues.h"

#include "ParameterMapping.h"

#include <algorithm>
#include <cmath>

namespace {

// Needs a count of at least 1, or the clamp's bounds would cross; portKindOf() calls a record a
// choice under that condition.
int32_t choiceIndexOf(const ParameterChoices& choices, float value)
{
    return std::clamp(truncateToInt(value * choices.scale), 0, choices.count - 1);
}

// i / scale may land a hair below i once multiplied back: step up until the
// effect reads choice i.
float smallestValueOf(const ParameterChoices& choices, int32_t choice)
{
    float value = static_cast<float>(choice) / choices.scale;
    while (truncateToInt(value * choices.scale) < choice)
        value = std::nextafter(value, 2.0f * static_cast<float>(choices.count));
    return value;
}

} // namespace

PortKind portKindOf(const ParameterRecord& record)
{
    // The order decides: a record with choices is a choice even if its range is toggle.
    if (record.application == Application::programSelect)
        return PortKind::program;
    if (choicesOf(record).count > 0)
        return PortKind::choice;
    if (record.range == ValueRange::toggle)
        return PortKind::toggle;
    return PortKind::fraction;
}

float portMinimum(const ParameterRecord&)
{
    return 0.0f;
}

float portMaximum(const ParameterRecord& record)
{
    switch (portKindOf(record)) {
    case PortKind::program: return static_cast<float>(kNumPrograms - 1);
    case PortKind::choice: return static_cast<float>(choicesOf(record).count - 1);
    default: return 1.0f;
    }
}

float portDefault(const ParameterRecord& record)
{
    return portKindOf(record) == PortKind::program ? 0.0f : portValueOf(record, record.defaultValue);
}

std::optional<float> parameterValueOf(const ParameterRecord& record, float portValue)
{
    // Tested first because a clamp lets NaN through.
    if (std::isnan(portValue))
        return std::nullopt;
    const float value = std::clamp(portValue, portMinimum(record), portMaximum(record));
    switch (portKindOf(record)) {
    case PortKind::toggle: return value != 0.0f ? 1.0f : 0.0f;
    case PortKind::program: return std::round(value);
    case PortKind::choice: {
        const ParameterChoices choices = choicesOf(record);
        // With five choices, a port value of 2.6 rounds to choice 3, and 9 was already clamped to
        // 4.
        return smallestValueOf(choices, static_cast<int32_t>(std::round(value)));
    }
    case PortKind::fraction: break;
    }
    return value;
}

float portValueOf(const ParameterRecord& record, float parameterValue)
{
    switch (portKindOf(record)) {
    case PortKind::choice: return static_cast<float>(choiceIndexOf(choicesOf(record), parameterValue));
    case PortKind::toggle: return parameterValue != 0.0f ? 1.0f : 0.0f; // as the engine reads it
    default: return parameterValue;
    }
}
