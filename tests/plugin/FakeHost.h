// A minimal host for testing the effect object in-process.
#pragma once

#include "CreateEffect.h"
#include "DualFilter.h"

#include <atomic>
#include <memory>

// Stands in for the host: a callback answers the effect's queries from static members, and
// makeEffect builds an effect wired to it. Tests change the tempo between blocks, and the next
// processed block asks for it. The members are shared by all effects in the process, so one tempo
// serves them all.
struct FakeHost {
    static inline double tempo = 120.0; // 0: no time information
    static inline VstTimeInfo timeInfo{};
    static inline std::atomic<int> displayUpdates{0};

    static intptr_t VSTCALLBACK callback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
    {
        switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetTime:
            if (tempo <= 0.0)
                return 0;
            timeInfo = {};
            timeInfo.tempo = tempo;
            timeInfo.flags = kVstTempoValid;
            // The time info is static so that the pointer stays valid after the return; the next
            // query overwrites it.
            return reinterpret_cast<intptr_t>(&timeInfo);
        case audioMasterUpdateDisplay:
            ++displayUpdates;
            return 1;
        default:
            return 0;
        }
    }

    static std::unique_ptr<DualFilter> makeEffect()
    {
        // Undoes whatever tempo an earlier test left behind, NaN included.
        tempo = 120.0;
        auto effect = std::make_unique<DualFilter>(&callback);
        attachEditor(*effect);
        return effect;
    }
};

// Runs a zero-length block: the engine takes every pending change.
inline void settle(DualFilter& effect)
{
    float* none[2] = {nullptr, nullptr};
    effect.processReplacing(none, none, 0);
}
