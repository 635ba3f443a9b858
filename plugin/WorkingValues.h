// The last value applied to each stored parameter. Written by whichever
// thread sets a parameter, read by the audio thread at every sample: each
// value is one relaxed atomic float, so a read never sees a torn value and
// costs a plain load.
#pragma once

#include "ParameterIndex.h"

#include <array>
#include <atomic>

class WorkingValues {
public:
    float get(int32_t index) const { return values[index].load(std::memory_order_relaxed); }
    void set(int32_t index, float value) { values[index].store(value, std::memory_order_relaxed); }

private:
    std::array<std::atomic<float>, kNumStoredParams> values{};
};
