#include "ValueRangeReport.h"

#include "FilterType.h"
#include "ParameterLookup.h"
#include "ParameterTable.h"
#include "SettingValue.h"

#include <cmath>
#include <cstdio>

std::string outsideRange(int32_t index, float value)
{
    const ParameterRecord* record = parameterRecord(index);
    if (!record)
        return "";
    switch (record->range) {
    case ValueRange::none:
        return "";
    case ValueRange::fraction:
        return value >= 0.0f && value <= 1.0f ? "" : "beyond what its control reaches";
    case ValueRange::toggle:
        return value == 0.0f || value == 1.0f ? "" : "neither off nor on";
    case ValueRange::filterType: {
        // The effect plays the type the value truncates to.
        const double type = std::trunc(static_cast<double>(value));
        if (type < 0.0 || type >= static_cast<double>(kNumFilterTypes))
            return "no filter type: that unit is silent";
        if (static_cast<double>(value) != type)
            return "plays type " + std::to_string(static_cast<int>(type));
        return "";
    }
    }
    return "";
}

std::vector<std::string> valuesOutsideRanges(HostedEffect& effect)
{
    std::vector<std::string> lines;
    const auto current = static_cast<int32_t>(effect.dispatch(effGetProgram));
    for (int32_t program = 0; program < kNumPrograms; ++program) {
        effect.dispatch(effSetProgram, 0, program);
        for (const ParameterRecord& record : kParameters) {
            if (!isStored(record))
                continue;
            const float value = effect.getParameter(record.index);
            const std::string what = outsideRange(record.index, value);
            if (what.empty())
                continue;
            char number[32];
            std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
            lines.push_back("program " + std::to_string(program) + " \"" + effect.programNameIndexed(program) +
                            "\": " + trimBlanks(record.name) + " " + number + " is outside " +
                            describeRange(record.index) + ": " + what);
        }
    }
    effect.dispatch(effSetProgram, 0, current);
    return lines;
}
