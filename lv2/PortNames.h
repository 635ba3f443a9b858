// What hosts show of each port and the symbols that name it in presets,
// sessions and command lines: from the parameter's host name, blanks trimmed.
#pragma once

#include <cstdint>
#include <string>

// "Filter Type2 " gives "Filter Type2".
std::string portName(int32_t parameter);
// Lower-case words joined by "_": "FX On/Off" gives "fx_on_off", "LFOAmount"
// "lfo_amount", "EnvFollow2TrackSrc" "env_follow2_track_src".
std::string portSymbol(int32_t parameter);
