// The settings the engine reads once per block. Any thread writes them, one
// relaxed atomic float each, so a read never sees a torn value; changes that
// touch several fields at once travel as EngineCommands instead.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

constexpr int kNumUnits = 2;

// A unit's own settings. Targets of the smoothed values (cutoff, resonance,
// gain) and the raw amounts, whose exact neutral bit patterns the engine
// tests. A zero mode is peak-hold; a non-zero source makes unit 2's follower
// track unit 1's output (unit 1's always tracks the input).
enum class UnitSetting : uint8_t { on, cutoff, resonance, gain, lfoAmount, envAmount, envMode, envSource, count };

// Settings of the whole chain.
enum class ChainSetting : uint8_t { parallel, freeEnvOn, drive, shape, volume, count };

class EngineSettings {
public:
    float get(int unit, UnitSetting which) const { return unitSettings[unit][index(which)].load(order); }
    void set(int unit, UnitSetting which, float value) { unitSettings[unit][index(which)].store(value, order); }
    float get(ChainSetting which) const { return chainSettings[index(which)].load(order); }
    void set(ChainSetting which, float value) { chainSettings[index(which)].store(value, order); }

    // The gain a unit's drawn free envelope gives at its cutoff, 0 to 1; the
    // editor writes it, the chain uses it while the free envelope is on.
    float freeEnvGain(int unit) const { return freeEnvGains[unit].load(order); }
    void setFreeEnvGain(int unit, float gain) { freeEnvGains[unit].store(gain, order); }

private:
    static constexpr std::memory_order order = std::memory_order_relaxed;
    static constexpr size_t index(UnitSetting which) { return static_cast<size_t>(which); }
    static constexpr size_t index(ChainSetting which) { return static_cast<size_t>(which); }
    static constexpr size_t kNumUnitSettings = static_cast<size_t>(UnitSetting::count);
    static constexpr size_t kNumChainSettings = static_cast<size_t>(ChainSetting::count);

    std::array<std::array<std::atomic<float>, kNumUnitSettings>, kNumUnits> unitSettings{};
    std::array<std::atomic<float>, kNumChainSettings> chainSettings{};
    std::array<std::atomic<float>, kNumUnits> freeEnvGains{1.0f, 1.0f};
};
