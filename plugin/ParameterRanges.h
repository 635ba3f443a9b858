// The values a parameter's controls give (the table's `range` column) and
// what a stored value beyond them does. The effect plays any finite value a
// host or a file sets; tools and the editor name the ones no control gives.
#pragma once

#include "FilterType.h"
#include "ParameterTable.h"

#include <cmath>
#include <cstdio>
#include <string>

// "0 to 1", "0 (off) or 1 (on)", "a whole number 0 to 14"; "" for a reserved index.
inline std::string rangeText(const ParameterRecord& record)
{
    switch (record.range) {
    case ValueRange::none: return "";
    case ValueRange::fraction: return "0 to 1";
    case ValueRange::toggle: return "0 (off) or 1 (on)";
    case ValueRange::filterType: break;
    }
    return "a whole number 0 to " + std::to_string(kNumFilterTypes - 1);
}

// "" when `value` lies in the record's range, else what the value does.
inline std::string outsideRange(const ParameterRecord& record, float value)
{
    switch (record.range) {
    case ValueRange::none: return "";
    case ValueRange::fraction: return value >= 0.0f && value <= 1.0f ? "" : "beyond what its control reaches";
    case ValueRange::toggle: return value == 0.0f || value == 1.0f ? "" : "neither off nor on";
    case ValueRange::filterType: break;
    }
    // The effect plays the type the value truncates to.
    const double type = std::trunc(static_cast<double>(value));
    if (type < 0.0 || type >= static_cast<double>(kNumFilterTypes))
        return "no filter type: that unit is silent";
    if (static_cast<double>(value) != type)
        return "plays type " + std::to_string(static_cast<int>(type));
    return "";
}

// One line naming a stored value outside its range ("program 3 \"Name\":
// Filter Type 99 is outside a whole number 0 to 14: no filter type: that unit
// is silent"), or "" for a value inside it.
inline std::string describeValueOutsideRange(int32_t program, const std::string& programName,
                                             const ParameterRecord& record, float value)
{
    const std::string what = outsideRange(record, value);
    if (what.empty() || !record.name)
        return "";
    std::string name = record.name;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
    return "program " + std::to_string(program) + " \"" + programName + "\": " + name + " " + number +
           " is outside " + rangeText(record) + ": " + what;
}
