// What hosts show of each port and the symbols that name it in presets,
// sessions and command lines: from the parameter's host name, blanks trimmed.
#pragma once

#include <cstdint>
#include <string>

// "Filter Type2 " gives "Filter Type2".
std::string portName(int32_t parameter);
// Lower case, every run of other characters one "_": "FX On/Off" gives "fx_on_off".
std::string portSymbol(int32_t parameter);
