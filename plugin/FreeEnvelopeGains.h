// The two gains the drawn free-envelope curves give at the units' cutoffs.
// The editor computes them on its thread; the signal chain reads them at every
// sample while the free envelope is on.
#pragma once

#include <atomic>

struct FreeEnvelopeGains {
    std::atomic<float> unit1{1.0f};
    std::atomic<float> unit2{1.0f};
};
