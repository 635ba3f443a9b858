// A value display's reading of its parameter: the value it shows, derived
// from the parameter's value p, and the formatter that writes it.
#pragma once

#include "CParamDisplay.h"
#include "ParameterTable.h"

// Products are taken one factor at a time in single precision.
float displayedValue(EditorDisplay display, float p);
// Null for EditorDisplay::none.
CParamDisplay::StringConvert formatterFor(EditorDisplay display);
