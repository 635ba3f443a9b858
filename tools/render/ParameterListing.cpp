/*
 * Builds the plug-in's listing as one text and prints it. printListing loads the effect and has
 * prepareEffect apply the options and program before listEffect queries it, so the values shown
 * are those after setup. With `checked`, the parameter table adds ranges, defaults and
 * out-of-range notes; without it, those columns show "-".
 */
#include "ParameterListing.h"

#include "EffectSetup.h"
#include "FilterType.h"
#include "ParameterLookup.h"
#include "ParameterTable.h"
#include "SettingValue.h"
#include "ParameterRanges.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kMaxListed = 100000; // what a broken plug-in may claim

// Cuts the result at 511 characters, the buffer less its final zero. The values go through C
// varargs, so strings must be passed as C strings.
std::string formatted(const char* format, auto... values)
{
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

} // namespace

std::string listEffect(HostedEffect& effect, bool checked)
{
    std::string text = formatted("Parameters:\n  %3s  %-20s %-40s %-8s %-10s %s\n", "#", "name", "range", "default",
                                 "value", "shown as");
    // A negative count lists nothing, and an excessive one stops at kMaxListed.
    const int32_t parameters = std::clamp(effect.record().numParams, 0, kMaxListed);
    for (int32_t i = 0; i < parameters; ++i) {
        const ParameterRecord* record = checked ? parameterRecord(i) : nullptr;
        // Parameters to which the table gives no range are left out, so the printed numbers can
        // have gaps; they remain the plug-in's own indices.
        if (record && record->range == ValueRange::none)
            continue;
        const std::string range = record ? describeRange(i) : "";
        const float value = effect.getParameter(i);
        std::string shown = trimBlanks(trimBlanks(effect.parameterDisplay(i)) + " " + trimBlanks(effect.parameterLabel(i)));
        // The bounds are tested before the cast so that the index names an existing type: 2.7 is
        // cut to 2, and NaN fails the tests.
        if (record && record->range == ValueRange::filterType && value >= 0.0f &&
            value < static_cast<float>(kNumFilterTypes))
            shown = trimBlanks(shown + " " + filterTypeShortName(static_cast<int>(value)));
        if (const std::string what = record ? outsideRange(*record, value) : ""; !what.empty())
            shown += " (outside its range: " + what + ")";
        text += formatted("  %3d  %-20s %-40s %-8s %-10g %s\n", i, trimBlanks(effect.parameterName(i)).c_str(),
                          record ? range.c_str() : "-",
                          record ? formatted("%g", record->defaultValue).c_str() : "-", value,
                          shown.c_str());
    }

    const int32_t programs = std::clamp(effect.record().numPrograms, 0, kMaxListed);
    const auto current = effect.dispatch(effGetProgram);
    text += "Programs (-p N; * the one selected):\n";
    for (int32_t i = 0; i < programs; ++i)
        text += formatted("  %c%3d  %s\n", i == current ? '*' : ' ', i, effect.programNameIndexed(i).c_str());

    if (checked) {
        text += "Filter types (\"filter type\" and \"filter type2\" take the number or either name):\n";
        for (int type = 0; type < kNumFilterTypes; ++type)
            text += formatted("  %3d  %-8s %s\n", type, filterTypeShortName(type), filterTypeLongName(type));
    }
    return text;
}

std::optional<Failure> printListing(const RenderOptions& options, const std::filesystem::path& pluginPath)
{
    Failure failure;
    auto effect = loadEffect(pluginPath, failure);
    if (!effect)
        return failure;
    if (auto setupFailure = prepareEffect(*effect, options, options.program))
        return setupFailure;
    // The text is complete before any of it is printed, so a failed load or setup leaves the
    // standard output without a partial listing.
    const std::string text = listEffect(*effect, hasDualFilterParameters(*effect));
    std::fputs(text.c_str(), stdout);
    return std::nullopt;
}
