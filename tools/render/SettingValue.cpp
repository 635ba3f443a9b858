/*
 * Turns the text of a --set into a float, or into a failure that quotes the setting. For
 * DualFilter's own parameters, settingValue() looks up the parameter's record and valueInRange()
 * judges the text by that record's range; for others a finite number is enough. describeRange()
 * words the same ranges for the messages.
 */
#include "SettingValue.h"

#include "FilterType.h"
#include "NumberText.h"
#include "ParameterLookup.h"
#include "ParameterRanges.h"
#include "ParameterTable.h"

#include <cmath>
#include <optional>

namespace {

std::optional<int> filterTypeNamed(const std::string& text)
{
    for (const FilterTypeInfo& row : kFilterTypes)
        if (sameIgnoringCase(text, row.shortName) || sameIgnoringCase(text, row.longName))
            return static_cast<int>(row.type);
    return std::nullopt;
}

// Parses the text as a number once, then lets each kind of range accept it or fall back on words.
// An empty result means refused; the caller words the reason.
std::optional<float> valueInRange(ValueRange range, const std::string& text)
{
    double number = 0.0;
    const bool isNumber = parseFiniteNumber(text, number);
    switch (range) {
    case ValueRange::none:
        return std::nullopt;
    case ValueRange::fraction:
        if (isNumber && number >= 0.0 && number <= 1.0)
            return static_cast<float>(number);
        return std::nullopt;
    case ValueRange::toggle:
        // Only the two end values or their words pass: "1" and "ON" give 1, while "0.5" is
        // refused, not rounded.
        if (sameIgnoringCase(text, "off") || (isNumber && number == 0.0))
            return 0.0f;
        if (sameIgnoringCase(text, "on") || (isNumber && number == 1.0))
            return 1.0f;
        return std::nullopt;
    case ValueRange::filterType:
        // The number is tried first: 3 passes, 3.5 fails the floor test and is then looked up as a
        // name, which refuses it unless a type is called that.
        if (isNumber && number >= 0.0 && number < static_cast<int>(kNumFilterTypes) && number == std::floor(number))
            return static_cast<float>(number);
        if (auto type = filterTypeNamed(text))
            return static_cast<float>(*type);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool hasDualFilterParameters(HostedEffect& effect)
{
    if (effect.record().numParams != kNumParams)
        return false;
    // Records without a name are not compared; the others must match exactly, blanks and case
    // included.
    for (const ParameterRecord& record : kParameters)
        if (record.name && effect.parameterName(record.index) != record.name)
            return false;
    return true;
}

std::string describeRange(int32_t index)
{
    const ParameterRecord* record = parameterRecord(index);
    if (!record || record->range == ValueRange::none)
        return "reserved";
    return rangeText(*record) + (record->range == ValueRange::filterType ? " or a type name" : "");
}

std::variant<float, Failure> settingValue(int32_t index, const std::string& name, const std::string& text,
                                          bool checked)
{
    const std::string setting = "--set '" + name + "=" + text + "'";
    if (!checked) {
        double number = 0.0;
        // Tested again as a float: 1e39 is finite as a double but too large for the float the
        // parameter takes.
        if (parseFiniteNumber(text, number) && std::isfinite(static_cast<float>(number)))
            return static_cast<float>(number);
        return Failure{ExitCode::usage, setting + ": the value must be a finite number"};
    }
    const ParameterRecord* record = parameterRecord(index);
    // An index without a record is treated like a reserved one, so both end in the message below.
    // Past that check the record cannot be null.
    if (auto value = valueInRange(record ? record->range : ValueRange::none, text))
        return *value;
    if (!record || record->range == ValueRange::none)
        return Failure{ExitCode::usage, setting + ": parameter " + std::to_string(index) + " is reserved: it sets nothing"};
    const std::string shown = record && record->name ? trimBlanks(record->name) : "";
    return Failure{ExitCode::usage, setting + ": parameter " + std::to_string(index) +
                                        (shown.empty() ? "" : " (" + shown + ")") + " takes " + describeRange(index) +
                                        (record->range == ValueRange::filterType ? " (--list shows them)" : "")};
}
