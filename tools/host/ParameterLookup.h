// Finds a plug-in parameter by index or by the name the host sees, compared
// without case and without surrounding blanks (the effect pads some names).
#pragma once

#include "HostedEffect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names as users type them: compared without case, blanks around them dropped.
bool sameIgnoringCase(std::string_view a, std::string_view b);
std::string trimBlanks(const std::string& text);

class ParameterLookup {
public:
    explicit ParameterLookup(HostedEffect& effect);

    // An index ("0" to count − 1) or a name; nullopt when it matches none.
    std::optional<int32_t> find(const std::string& target) const;
    // What to tell a user whose `target` matched none: "no parameter 'cutof';
    // give one of: Cutoff, Reso, ... (or an index 0 to 42)".
    std::string describeMissing(const std::string& target) const;
    int32_t count() const { return static_cast<int32_t>(names.size()); }

private:
    std::vector<std::string> names; // trimmed, as the host gave them
};
