// The audio engine of the effect: two filter units (left and right filter
// each) with their LFOs and envelope followers, the smoothed values that glide
// toward the working values, the level meters and the output limiter. Only the
// audio thread touches it; other threads reach it through EngineCommands.
#pragma once

#include "EngineCommand.h"
#include "EnvelopeFollower.h"
#include "Filter.h"
#include "FilterPair.h"
#include "Glide.h"
#include "Stereo.h"
#include "LevelMeter.h"
#include "Lfo.h"
#include "OutputLimiter.h"

#include "FreeEnvelopeGains.h"
#include "WorkingValues.h"

#include <array>
#include <atomic>

enum class MeterId { unit1, unit2, input, output };

class DualFilterEngine {
public:
    DualFilterEngine(const WorkingValues& values, const FreeEnvelopeGains& freeEnvGains);

    void apply(const EngineCommand& command);

    // Runs the signal chain over one block; `replacing` false adds the result
    // to what the output buffers held.
    void processBlock(const float* const* inputs, float* const* outputs, int32_t sampleFrames, bool replacing);

    const Lfo& lfo(int unit) const { return lfos[unit]; }
    const Filter& filter(int index) const { return filters[index]; }
    const EnvelopeFollower& follower(int unit) const { return frameState.followers[unit]; }
    int32_t getStepCounter() const { return frameState.stepCounter; }
    float smoothed(SmoothedValue which) const { return frameState[which]; }

    // The meters' display values as of the end of the last block; any thread.
    float meterDisplay(MeterId meter) const
    {
        return meterDisplays[static_cast<size_t>(meter)].load(std::memory_order_relaxed);
    }

private:
    // The working values the chain reads, taken once per block: no thread
    // writes them in the middle of a host's block call, and plain copies let
    // the per-sample loop stay in registers.
    struct BlockSettings {
        bool on1, on2, parallel, freeEnvOn;
        float gain1, gain2, drive, shape, vol;
        float freeEnvGain1, freeEnvGain2;
        // Per unit: whether its LFO or follower moves the cutoff, whether
        // its follower runs, and the follower's depth 4·m·|m|, m = 2·amount − 1.
        bool modulated1, modulated2, follows1, follows2;
        // Per unit: modulated only by a stopped LFO. Its design inputs then
        // hold still after the block's first frame, but for the glide
        // steps, and the frames in between only count LFO ticks.
        bool stillLfo1, stillLfo2;
        float envDepth1, envDepth2;
        bool peakHold1, peakHold2, follower2TracksUnit1;
    };

    // Everything the chain changes at every frame. processBlock works on a
    // copy in locals, which the compiler keeps in registers, and stores it
    // back at the end of the block.
    struct FrameState {
        std::array<float, 8> smoothed{}; // indexed by SmoothedValue
        std::array<EnvelopeFollower, 2> followers;
        LevelMeters meters;
        OutputLimiter limiter;
        int32_t stepCounter = 0;

        float& operator[](SmoothedValue which) { return smoothed[static_cast<size_t>(which)]; }
        float operator[](SmoothedValue which) const { return smoothed[static_cast<size_t>(which)]; }
    };

    // What a block's modulation steps add to the smoothed cutoffs and
    // resonances, and after how many frames.
    struct BlockSteps {
        float cutoff1, reso1, cutoff2, reso2;
        int32_t quarter;
    };

    // A unit for the length of a block: its filters as one pair, and the
    // ticks a still LFO owes for the frames it was not read.
    struct UnitRun {
        FilterPair filters;
        int32_t skippedLfoTicks = 0;
    };

    BlockSettings readSettings() const;
    BlockSteps beginBlock(int32_t sampleFrames) const;
    void updateModulation(FrameState& frame, const BlockSettings& settings, const BlockSteps& steps, bool firstFrame,
                          UnitRun (&units)[2]);
    void modulateUnit(FrameState& frame, int unit, UnitRun& run, bool modulated, bool stillLfo, float envDepth,
                      float cutoffStep, float resoStep, int32_t quarter, bool resetsCounter);
    static float gainTarget(float gain, bool freeEnvOn, float freeEnvGain);
    // One unit on both channels, in place: its filters, then its smoothed
    // gain. Answers the unit's level, that of its left output.
    static float runUnit(FilterPair& unit, Stereo& samples, BlockGlide& gain);
    static void driveStage(const BlockSettings& settings, BlockGlide& drive, Stereo& samples);
    static void followLevels(FrameState& frame, const BlockSettings& settings, float levelIn, float level1);

    const WorkingValues& values;
    const FreeEnvelopeGains& freeEnvGains;

    FrameState frameState;
    std::array<Filter, 4> filters; // unit 1 left, unit 1 right, unit 2 left, unit 2 right
    std::array<Lfo, 2> lfos;
    std::array<std::atomic<float>, 4> meterDisplays{};
};
