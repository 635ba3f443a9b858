// Preset files into and out of an effect through its AEffect record alone,
// as a host does it: hosts, tools and the plug-in's own editor share this, so
// a file means the same wherever it is loaded. Effects with program chunks get
// and take the chunk forms; others the parameter lists.
#pragma once

#include "AEffect.h"
#include "PresetFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct PresetApplied {
    std::string what; // "a bank of 16 programs", "program \"Sweep\" into slot 3"
    // What the user should know of a load that went through: "" or, for a
    // parameter list shorter than the plug-in's (an older version's), how
    // many values it held.
    std::string notice;
};

// Loads a program file into `programSlot` (which it selects) or a bank file
// into the whole bank. A refusal says why in one line; a file the effect
// refuses leaves it on the program it was on.
std::variant<PresetApplied, PresetFileRefusal> applyPresetFile(AEffect& effect, std::span<const std::uint8_t> bytes,
                                                               std::int32_t programSlot);

// The file of one program, the effect left on the program it was on.
std::variant<std::vector<std::uint8_t>, PresetFileRefusal> presetFileOfProgram(AEffect& effect, std::int32_t slot);
// The file of the whole bank, with the current program. Without chunks each
// program is selected in turn to read its values, then the current one again.
std::variant<std::vector<std::uint8_t>, PresetFileRefusal> presetFileOfBank(AEffect& effect);
