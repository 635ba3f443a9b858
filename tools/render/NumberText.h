// A finite number written out in full ("0.5", "+3", "-1e-3"), as the command
// line gives option and parameter values.
#pragma once

#include <string>

bool parseFiniteNumber(const std::string& text, double& value);
