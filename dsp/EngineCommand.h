// A change to engine state that touches several fields at once (a filter
// type, an LFO period, a follower coefficient...). Parameter changes arrive on
// any thread; the audio thread applies them between blocks, so it never sees
// one half-made and never waits for one.
#pragma once

#include <cstdint>

enum class SmoothedValue : uint8_t {
    gain1,
    gain2,
    cutoff1,
    cutoff2,
    reso1,
    reso2,
    vol,
    drive,
};

struct EngineCommand {
    enum class Kind : uint8_t {
        setFilterType,   // both filters of `unit` take type `integer`; the unit's LFO restarts
        setLfoDepth,     // both filters of `unit`
        setLfoSpeed,     // the unit's LFO, from a speed value
        setLfoPeriod,    // the unit's LFO, in samples (tempo sync)
        setLfoShape,     // the unit's LFO, shape `integer`
        resetLfoPhases,  // both LFOs
        setAttackCoef,   // follower `unit`
        setReleaseCoef,  // follower `unit`
        snapSmoothed,    // smoothed value `integer` jumps to `value`
        setSampleRate,   // filters, LFOs and limiter
    };

    Kind kind;
    uint8_t unit = 0;
    int32_t integer = 0;
    float value = 0.0f;
};
