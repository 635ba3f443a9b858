// Between a control port's value and the parameter value the effect takes.
// Ports show what a user picks: switches as on/off, filter types, sync
// lengths and LFO shapes as whole-numbered named choices, the program as its
// number; every other parameter keeps the effect's own 0 to 1 value.
#pragma once

#include "ParameterChoices.h"
#include "ParameterTable.h"

#include <optional>

enum class PortKind { fraction, toggle, choice, program };

PortKind portKindOf(const ParameterRecord& record);

// The lowest and highest value a port offers, and its default.
float portMinimum(const ParameterRecord& record);
float portMaximum(const ParameterRecord& record);
float portDefault(const ParameterRecord& record);

// The parameter value for a port value a host sent, inside the port's range
// (NaN: nothing). A choice's value is the smallest one the effect reads as
// that choice. For the program port, the program number.
std::optional<float> parameterValueOf(const ParameterRecord& record, float portValue);

// The port value that shows a stored parameter value (presets).
float portValueOf(const ParameterRecord& record, float parameterValue);
