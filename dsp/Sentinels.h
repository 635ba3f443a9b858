// Neutral settings recognised by their exact bit patterns, not by ranges:
// a value a hair away from them is a real setting.
#pragma once

#include <bit>
#include <cstdint>

// 0.05: unity gain for the unit gains, drive stage off.
constexpr uint32_t kUnitySentinelBits = 0x3D4CCCCD;
// 0.5: no modulation for the LFO and envelope amounts.
constexpr uint32_t kNeutralAmountBits = 0x3F000000;

inline bool isUnitySentinel(float value)
{
    return std::bit_cast<uint32_t>(value) == kUnitySentinelBits;
}

inline bool isNeutralAmount(float value)
{
    return std::bit_cast<uint32_t>(value) == kNeutralAmountBits;
}
