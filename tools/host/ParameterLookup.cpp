/*
 * Reads the effect's parameter names once, trims them, and resolves user input against that list.
 * An input that is wholly a number is taken as an index, anything else as a name; the position in
 * `names` is the parameter index, so blank names keep their place.
 */
#include "ParameterLookup.h"

#include <algorithm>
#include <cctype>
#include <charconv>

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string trimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

ParameterLookup::ParameterLookup(HostedEffect& effect)
{
    // A negative count becomes 0, and a huge one cannot keep the loop running.
    const int32_t count = std::clamp(effect.record().numParams, 0, 100000);
    for (int32_t i = 0; i < count; ++i)
        names.push_back(trimBlanks(effect.parameterName(i)));
}

std::optional<int32_t> ParameterLookup::find(const std::string& target) const
{
    const std::string wanted = trimBlanks(target);
    int32_t index = -1;
    const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
    // "12" is an index, while "12dB" leaves characters over and is looked up as a name. An index
    // out of range fails here without a name search.
    if (error == std::errc() && end == wanted.data() + wanted.size() && !wanted.empty())
        return index >= 0 && index < count() ? std::optional<int32_t>(index) : std::nullopt;
    if (wanted.empty())
        return std::nullopt;
    // When names repeat, the lowest index wins.
    for (int32_t i = 0; i < count(); ++i)
        if (sameIgnoringCase(names[static_cast<size_t>(i)], wanted))
            return i;
    return std::nullopt;
}

std::string ParameterLookup::describeMissing(const std::string& target) const
{
    std::string list;
    for (const std::string& name : names)
        if (!name.empty())
            list += (list.empty() ? "" : ", ") + name;
    return "no parameter '" + trimBlanks(target) + "'; give one of: " + list + " (or an index 0 to " +
           std::to_string(count() - 1) + ")";
}
