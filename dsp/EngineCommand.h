// A change to engine state that touches several fields at once (a filter
// type, an LFO period, a follower coefficient...). Settings change on any
// thread; the audio thread applies these between blocks, so it never sees
// one half-made and never waits for one.
#pragma once

#include "EngineSettings.h"

#include <cstdint>

struct EngineCommand {
    enum class Kind : uint8_t {
        setFilterType,     // both filters of `unit` take type `integer`; the unit's LFO restarts
        setLfoDepth,       // both filters of `unit`
        setLfoSpeed,       // the unit's LFO, from a speed value
        setLfoPeriod,      // the unit's LFO, in samples (tempo sync)
        setLfoShape,       // the unit's LFO, shape `integer`
        resetLfoPhases,    // both LFOs
        setAttackCoef,     // follower `unit`
        setReleaseCoef,    // follower `unit`
        snapUnitSmoothed,  // the unit's smoothed UnitSetting `integer` jumps to `value`
        snapChainSmoothed, // the smoothed ChainSetting `integer` jumps to `value`
        setSampleRate,     // filters, LFOs and limiter
    };

    Kind kind;
    uint8_t unit = 0;
    int32_t integer = 0;
    float value = 0.0f;
};

// The settings the chain glides toward instead of taking them at once; a
// program change snaps them.
constexpr bool isSmoothed(UnitSetting setting)
{
    return setting == UnitSetting::cutoff || setting == UnitSetting::resonance || setting == UnitSetting::gain;
}

constexpr bool isSmoothed(ChainSetting setting)
{
    return setting == ChainSetting::drive || setting == ChainSetting::volume;
}
