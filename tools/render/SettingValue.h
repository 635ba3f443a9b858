// The value a --set gives a parameter. The renderer is a user interface: the
// DualFilter binary's parameters take only what its own controls offer (the
// ranges of its parameter table), filter types also by name. Another plug-in's
// parameters take any finite number, as a host sends it.
#pragma once

#include "ExitCode.h"
#include "HostedEffect.h"

#include <string>
#include <variant>

// True when the loaded binary has DualFilter's parameters, name for name.
bool hasDualFilterParameters(HostedEffect& effect);

// `text` as the value of parameter `index` (already found), or the failure
// naming the range. `checked`: the parameter is one of DualFilter's.
std::variant<float, Failure> settingValue(int32_t index, const std::string& name, const std::string& text,
                                          bool checked);

// What DualFilter's parameter `index` takes: "0 to 1", "0 (off) or 1 (on)",
// "a whole number 0 to 14 or a type name", "reserved".
std::string describeRange(int32_t index);
