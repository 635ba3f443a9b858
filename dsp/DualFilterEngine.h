// The audio engine of the effect: two filter units (a left and a right filter
// each) with their LFOs and envelope followers, the smoothed values that glide
// toward the settings, the level meters and the output limiter. Only the audio
// thread touches it; other threads reach it through EngineSettings and
// EngineCommands.
#pragma once

#include "EngineCommand.h"
#include "EngineSettings.h"
#include "EnvelopeFollower.h"
#include "Filter.h"
#include "FilterPair.h"
#include "Glide.h"
#include "LevelMeter.h"
#include "Lfo.h"
#include "OutputLimiter.h"
#include "Stereo.h"

#include <array>
#include <atomic>

// Meter lanes: the two units' outputs, then the chain's input and output.
enum class MeterId { unit1, unit2, input, output };

class DualFilterEngine {
public:
    explicit DualFilterEngine(const EngineSettings& settings);

    void apply(const EngineCommand& command);

    // Runs the signal chain over one block; `replacing` false adds the result
    // to what the output buffers held.
    void processBlock(const float* const* inputs, float* const* outputs, int32_t sampleFrames, bool replacing);

    // A unit's smoothed values and follower, as of the end of the last block.
    struct UnitFrame {
        float cutoff = 0.0f;
        float resonance = 0.0f;
        float gain = 0.0f;
        EnvelopeFollower follower;
    };

    const Lfo& lfo(int unit) const { return lfos[unit]; }
    const Filter& filter(int unit, int channel) const { return filters[unit][channel]; }
    const UnitFrame& unitState(int unit) const { return frameState.unit[unit]; }
    float smoothedVolume() const { return frameState.volume; }
    float smoothedDrive() const { return frameState.drive; }
    int32_t getStepCounter() const { return frameState.stepCounter; }

    // The meters' display values as of the end of the last block; any thread.
    float meterDisplay(MeterId meter) const
    {
        return meterDisplays[static_cast<size_t>(meter)].load(std::memory_order_relaxed);
    }

private:
    // A unit's settings for one block.
    struct UnitBlock {
        bool on;
        // Whether its glide steps and modulation run, and whether its step
        // resets the block's step counter.
        bool steps, resetsCounter;
        // Whether its LFO or follower moves the cutoff, and whether its
        // follower runs.
        bool modulated, follows;
        // Modulated only by a stopped LFO. Its design inputs then hold still
        // after the block's first frame, but for the glide steps, and the
        // frames in between only count LFO ticks.
        bool stillLfo;
        bool peakHold;
        // The follower tracks unit 1's output instead of the input (unit 2).
        bool tracksUnit1;
        // What the smoothed gain glides toward.
        float gainTarget;
        // The follower's depth 4·m·|m|, m = 2·amount − 1.
        float envDepth;
    };

    // The settings the chain reads, taken once per block: no thread writes
    // them in the middle of a host's block call, and plain copies let the
    // per-sample loop stay in registers.
    struct BlockSettings {
        std::array<UnitBlock, kNumUnits> unit;
        bool parallel, freeEnvOn;
        float drive, shape, vol;
    };

    // Everything the chain changes at every frame. processBlock works on a
    // copy in locals, which the compiler keeps in registers, and stores it
    // back at the end of the block.
    struct FrameState {
        std::array<UnitFrame, kNumUnits> unit;
        float volume = 0.0f;
        float drive = 0.0f;
        LevelMeters meters;
        OutputLimiter limiter;
        int32_t stepCounter = 0;
    };

    // What a block's modulation steps add to a unit's smoothed cutoff and
    // resonance.
    struct UnitSteps {
        float cutoff, resonance;
    };

    // A unit for the length of a block: its filters as one pair, its glide
    // steps, and the ticks a still LFO owes for the frames it was not read.
    struct UnitRun {
        FilterPair filters;
        UnitSteps steps;
        int32_t skippedLfoTicks = 0;
    };

    BlockSettings readSettings() const;
    void recoverFromBadValues(FrameState& frame, const BlockSettings& settings) const;
    UnitSteps stepsOf(const UnitFrame& unit, int index) const;
    void updateModulation(FrameState& frame, const BlockSettings& settings, int32_t quarter, bool firstFrame,
                          UnitRun (&units)[kNumUnits]);
    void modulateUnit(FrameState& frame, int unit, UnitRun& run, const UnitBlock& settings, bool everyFrame,
                      int32_t quarter, bool resetsCounter);
    // One unit on both channels, in place: its filters, then its smoothed
    // gain. Answers the unit's level, that of its left output.
    static float runUnit(FilterPair& unit, Stereo& samples, BlockGlide& gain);
    static void driveStage(const BlockSettings& settings, BlockGlide& drive, Stereo& samples);
    static void followLevels(FrameState& frame, const BlockSettings& settings, float levelIn, float level1);

    const EngineSettings& settings;

    FrameState frameState;
    std::array<std::array<Filter, 2>, kNumUnits> filters; // [unit][left, right]
    std::array<Lfo, kNumUnits> lfos;
    std::array<std::atomic<float>, 4> meterDisplays{};
};
