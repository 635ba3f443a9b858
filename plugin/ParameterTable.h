// What the host shows for each parameter: name, unit label and how the
// working value becomes display text.
#pragma once

#include <cstdint>

enum class ParameterDisplay { none, number, decibels };

struct ParameterInfo {
    const char* name;  // null: the host's text is left untouched
    const char* label; // null: likewise
    ParameterDisplay display;
};

// Null for an index outside the stored parameters (reserved or invalid).
const ParameterInfo* parameterInfo(int32_t index);
