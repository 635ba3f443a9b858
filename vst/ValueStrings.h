// The host kit's display formatters for parameter values. Both write exactly
// eight characters and a terminator, so `text` must hold nine bytes.
#pragma once

// The value's digits, truncated (never rounded) to fill eight characters.
void float2string(float value, char* text);
// Decibels of a linear value: "  -oo   " for 0 and below.
void dB2string(float value, char* text);
