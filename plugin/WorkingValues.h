// The last value applied to each parameter. Written by whichever thread sets
// a parameter, read by getParameter and the editor: each value is one
// relaxed atomic float, so a read never sees a torn value.
#pragma once

#include "ParameterIndex.h"

#include <array>
#include <atomic>

class WorkingValues {
public:
    // `index` must be a host index, 0 to kNumParams − 1.
    float get(int32_t index) const { return values[index].load(std::memory_order_relaxed); }
    void set(int32_t index, float value) { values[index].store(value, std::memory_order_relaxed); }

private:
    std::array<std::atomic<float>, kNumParams> values{};
};
