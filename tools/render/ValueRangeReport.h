// What a loaded preset holds outside DualFilter's parameter ranges (the table's
// `range` column, which --set keeps to): the effect plays any finite value a
// file stores, but the user should know which ones no control can give and
// what they do.
#pragma once

#include "HostedEffect.h"

#include <string>
#include <vector>

// One line per program, parameter and value outside its range; the effect is
// left on the program it was on (selected again, so it plays it from its start).
std::vector<std::string> valuesOutsideRanges(HostedEffect& effect);
