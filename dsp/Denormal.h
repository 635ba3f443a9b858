// Flushing of denormal floats, which are slow on most processors.
#pragma once

#include <bit>
#include <cstdint>

// A float whose exponent field is zero (a zero or a denormal) reads as +0;
// every other value, including infinities and NaNs, passes unchanged.
inline float flushDenormal(float x)
{
    return (std::bit_cast<uint32_t>(x) & 0x7F800000u) == 0 ? 0.0f : x;
}
