#include "DualFilterEngine.h"

#include "Denormal.h"
#include "Glide.h"
#include "ScopedDenormalsOff.h"
#include "Sentinels.h"

#include <cmath>

namespace {

constexpr float kOneSixth = 0.16666667f;

float clampUnit(float x)
{
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 1.0f;
    return x;
}

void flushFollower(EnvelopeFollower& follower)
{
    follower.envelope = flushDenormal(follower.envelope);
    follower.peakHold = flushDenormal(follower.peakHold);
}

// How far a follower amount moves the cutoff per unit of envelope: signed,
// quadratic around the neutral 0.5. The modulation multiplies it by the
// envelope afterwards, ((4·m)·|m|)·envelope, the order its bits depend on.
float envDepth(float amount)
{
    const float m = 2.0f * amount - 1.0f;
    return 4.0f * m * std::fabs(m);
}

Stereo shape(Stereo x, float s)
{
    const Stereo one = Stereo{} + 1.0f;
    return select(x > 1.0f, one, select(x < -1.0f, -one, x * (s + (1.5f - 0.5f * (x * x)) * (1.0f - s))));
}

Stereo softClip(Stereo x)
{
    return x - x * x * x * kOneSixth;
}

// The unit whose follower may track unit 1's output instead of the input.
// That level is not limited and may be anything, so this follower flushes
// its input and memory before use; unit 1's follower reads a level limited
// to 1 and flushes nothing.
constexpr int kTrackingUnit = 1;

// No setting within its range takes a smoothed value beyond 20 (a unit gain's
// target) or below 0, so one beyond this bound was left by a wild value.
constexpr float kSaneSmoothedLimit = 100.0f;

// A smoothed value left wild by a value the host has since taken back jumps
// to its sane target instead of gliding back from afar, which could take
// seconds of overflowing output.
void recoverSmoothed(float& smoothed, float target)
{
    if (!(std::fabs(smoothed) <= kSaneSmoothedLimit) && std::fabs(target) <= kSaneSmoothedLimit)
        smoothed = target;
}

float gainTarget(float gain, bool freeEnvOn, float freeEnvGain)
{
    float target = isUnitySentinel(gain) ? 1.0f : 20.0f * gain;
    if (freeEnvOn)
        target = target * freeEnvGain * freeEnvGain;
    return target;
}

} // namespace

DualFilterEngine::DualFilterEngine(const EngineSettings& settings) : settings(settings) {}

void DualFilterEngine::apply(const EngineCommand& command)
{
    const int unit = command.unit & 1;
    std::array<Filter, 2>& unitFilters = filters[unit];
    switch (command.kind) {
    case EngineCommand::Kind::setFilterType:
        for (Filter& filter : unitFilters)
            filter.setType(command.integer);
        lfos[unit].resetPhase();
        break;
    case EngineCommand::Kind::setLfoDepth:
        for (Filter& filter : unitFilters)
            filter.setLfoDepth(command.value);
        break;
    case EngineCommand::Kind::setLfoSpeed:
        lfos[unit].setSpeed(command.value);
        break;
    case EngineCommand::Kind::setLfoPeriod:
        lfos[unit].setPeriod(command.value);
        break;
    case EngineCommand::Kind::setLfoShape:
        lfos[unit].setShape(command.integer);
        break;
    case EngineCommand::Kind::resetLfoPhases:
        for (Lfo& lfo : lfos)
            lfo.resetPhase();
        break;
    case EngineCommand::Kind::setAttackCoef:
        frameState.unit[unit].follower.attackCoef = command.value;
        break;
    case EngineCommand::Kind::setReleaseCoef:
        frameState.unit[unit].follower.releaseCoef = command.value;
        break;
    case EngineCommand::Kind::snapUnitSmoothed: {
        UnitFrame& state = frameState.unit[unit];
        switch (static_cast<UnitSetting>(command.integer)) {
        case UnitSetting::cutoff: state.cutoff = command.value; break;
        case UnitSetting::resonance: state.resonance = command.value; break;
        case UnitSetting::gain: state.gain = command.value; break;
        default: break;
        }
        break;
    }
    case EngineCommand::Kind::snapChainSmoothed:
        if (static_cast<ChainSetting>(command.integer) == ChainSetting::volume)
            frameState.volume = command.value;
        else if (static_cast<ChainSetting>(command.integer) == ChainSetting::drive)
            frameState.drive = command.value;
        break;
    case EngineCommand::Kind::setSampleRate:
        for (std::array<Filter, 2>& pair : filters)
            for (Filter& filter : pair)
                filter.setSampleRate(command.value);
        for (Lfo& lfo : lfos)
            lfo.setSampleRate(command.value);
        frameState.limiter.setSampleRate(command.value);
        break;
    }
}

// Out of line, so that the block loop tests the flags it hands back instead of
// deriving them again from the settings at every frame.
__attribute__((noinline)) DualFilterEngine::BlockSettings DualFilterEngine::readSettings() const
{
    BlockSettings block;
    for (int u = 0; u < kNumUnits; ++u) {
        UnitBlock& unit = block.unit[u];
        unit.on = settings.get(u, UnitSetting::on) != 0.0f;
        const float lfoAmount = settings.get(u, UnitSetting::lfoAmount);
        const float envAmount = settings.get(u, UnitSetting::envAmount);
        unit.follows = !isNeutralAmount(envAmount);
        unit.modulated = !isNeutralAmount(lfoAmount) || unit.follows;
        unit.stillLfo = unit.modulated && !unit.follows && lfos[u].isStopped();
        unit.envDepth = envDepth(envAmount);
        unit.peakHold = settings.get(u, UnitSetting::envMode) == 0.0f;
        unit.tracksUnit1 = u == kTrackingUnit && settings.get(u, UnitSetting::envSource) != 0.0f;
    }
    block.parallel = settings.get(ChainSetting::parallel) != 0.0f;
    block.freeEnvOn = settings.get(ChainSetting::freeEnvOn) != 0.0f;
    for (int u = 0; u < kNumUnits; ++u) {
        UnitBlock& unit = block.unit[u];
        // In parallel, unit 1 keeps stepping while off, as long as unit 2 is
        // on: its filters still follow the input.
        unit.steps = unit.on || (u == 0 && block.parallel && block.unit[1].on);
        unit.gainTarget = gainTarget(settings.get(u, UnitSetting::gain), block.freeEnvOn, settings.freeEnvGain(u));
        // The last unit that steps resets the counter.
        unit.resetsCounter = u + 1 == kNumUnits || !block.unit[u + 1].on;
    }
    block.drive = settings.get(ChainSetting::drive);
    block.shape = settings.get(ChainSetting::shape);
    block.vol = settings.get(ChainSetting::volume);
    return block;
}

void DualFilterEngine::recoverFromBadValues(FrameState& frame, const BlockSettings& block) const
{
    for (int u = 0; u < kNumUnits; ++u) {
        UnitFrame& unit = frame.unit[u];
        recoverSmoothed(unit.cutoff, settings.get(u, UnitSetting::cutoff));
        recoverSmoothed(unit.resonance, settings.get(u, UnitSetting::resonance));
        recoverSmoothed(unit.gain, block.unit[u].gainTarget);
        // An envelope that overflowed would hold the cutoff at an end for good.
        if (!std::isfinite(unit.follower.envelope) || !std::isfinite(unit.follower.peakHold))
            unit.follower.envelope = unit.follower.peakHold = 0.0f;
    }
    recoverSmoothed(frame.volume, block.vol);
    recoverSmoothed(frame.drive, block.drive);
}

DualFilterEngine::UnitSteps DualFilterEngine::stepsOf(const UnitFrame& unit, int index) const
{
    return {(settings.get(index, UnitSetting::cutoff) - unit.cutoff) * 0.25f,
            (settings.get(index, UnitSetting::resonance) - unit.resonance) * 0.25f};
}

float DualFilterEngine::runUnit(FilterPair& unit, Stereo& samples, BlockGlide& gain)
{
    samples = unit.tick(samples);
    samples *= gain.step();
    return std::fabs(samples[0]);
}

void DualFilterEngine::driveStage(const BlockSettings& settings, BlockGlide& driveGlide, Stereo& samples)
{
    const float drive = settings.drive;
    if (isUnitySentinel(drive))
        return;
    samples *= drive * 20.0f;
    const float divisor = 20.0f * driveGlide.step();
    // A drive of 0 lets the smoothed drive decay to 0: its output is silence, not 0/0.
    if (divisor == 0.0f) {
        samples = Stereo{};
        return;
    }
    samples = shape(samples, settings.shape) / divisor;
}

void DualFilterEngine::followLevels(FrameState& frame, const BlockSettings& settings, float levelIn, float level1)
{
    // The comparison also sends a NaN level to 1, so a bad input never sticks.
    const float input = levelIn <= 1.0f ? levelIn : 1.0f;
#pragma GCC unroll 2
    for (int u = 0; u < kNumUnits; ++u) {
        const UnitBlock& unit = settings.unit[u];
        if (!unit.follows)
            continue;
        EnvelopeFollower& follower = frame.unit[u].follower;
        float x = input;
        if (u == kTrackingUnit) {
            // A resting one was flushed once, at the block start.
            x = unit.tracksUnit1 ? level1 : input;
            x = std::isfinite(x) ? flushDenormal(x) : 0.0f;
            flushFollower(follower);
        }
        follower.follow(x, unit.peakHold);
    }
}

void DualFilterEngine::modulateUnit(FrameState& frame, int u, UnitRun& run, const UnitBlock& unit, bool everyFrame,
                                    int32_t quarter, bool resetsCounter)
{
    if (!everyFrame && frame.stepCounter < quarter) {
        if (unit.stillLfo)
            ++run.skippedLfoTicks;
        return;
    }
    UnitFrame& state = frame.unit[u];
    if (frame.stepCounter >= quarter) {
        state.cutoff += run.steps.cutoff;
        if (resetsCounter)
            frame.stepCounter = 0;
        state.resonance += run.steps.resonance;
    }
    const float c = clampUnit(state.cutoff + unit.envDepth * state.follower.envelope);

    run.filters.updateCoefficients(c * c, state.resonance, lfos[u].tick());
}

void DualFilterEngine::updateModulation(FrameState& frame, const BlockSettings& settings, int32_t quarter,
                                        bool firstFrame, UnitRun (&units)[kNumUnits])
{
    ++frame.stepCounter;
#pragma GCC unroll 2
    for (int u = 0; u < kNumUnits; ++u) {
        const UnitBlock& unit = settings.unit[u];
        if (!unit.steps)
            continue;
        // A still LFO's unit is checked at the first frame, for what changed
        // since the last block (its depth, the LFO's stop), then left alone.
        const bool everyFrame = unit.modulated && (firstFrame || !unit.stillLfo);
        modulateUnit(frame, u, units[u], unit, everyFrame, quarter, unit.resetsCounter);
    }
}

// Flattened: with every helper and tick inlined, the frame state stays in
// registers instead of going through memory at each call.
__attribute__((flatten)) void DualFilterEngine::processBlock(const float* const* inputs, float* const* outputs,
                                                             int32_t sampleFrames, bool replacing)
{
    if (sampleFrames <= 0 || !inputs || !outputs || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1])
        return;
    ScopedDenormalsOff denormalsOff;

    const BlockSettings settings = readSettings();
    FrameState frame = frameState;
    recoverFromBadValues(frame, settings);
    // Flushes are all that change a resting follower, and they give the same
    // value at every sample: one before the first does.
    if (!settings.unit[kTrackingUnit].follows)
        flushFollower(frame.unit[kTrackingUnit].follower);
    const int32_t quarter = sampleFrames / 4;
    UnitRun units[kNumUnits] = {{{filters[0][0], filters[0][1]}, stepsOf(frame.unit[0], 0)},
                                {{filters[1][0], filters[1][1]}, stepsOf(frame.unit[1], 1)}};
    BlockGlide gains[kNumUnits] = {{frame.unit[0].gain, settings.unit[0].gainTarget},
                                   {frame.unit[1].gain, settings.unit[1].gainTarget}};
    BlockGlide drive(frame.drive, settings.drive);
    BlockGlide vol(frame.volume, settings.vol);
    const float* inLeft = inputs[0];
    const float* inRight = inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];
    float level[kNumUnits] = {};
    const bool on[kNumUnits] = {settings.unit[0].on, settings.unit[1].on};

    for (int32_t i = 0; i < sampleFrames; ++i) {
        Stereo in = stereo(inLeft[i], inRight[i]);
        if (i == 0)
            in = flushDenormal(in);
        const Stereo kept = replacing ? Stereo{} : stereo(outLeft[i], outRight[i]);
        const float levelIn = std::fabs(in[0]);
        Stereo out = in;

        if (!settings.parallel) {
            if (on[0])
                level[0] = runUnit(units[0].filters, out, gains[0]);
            driveStage(settings, drive, out);
            if (on[1])
                level[1] = runUnit(units[1].filters, out, gains[1]);
        } else {
            // Unit 1 runs even while off, so its filters keep following the input.
            Stereo unit1Out = in;
            level[0] = runUnit(units[0].filters, unit1Out, gains[0]);
            if (on[0])
                out = unit1Out;
            if (on[1]) {
                Stereo unit2Out = in;
                level[1] = runUnit(units[1].filters, unit2Out, gains[1]);
                out = on[0] ? (unit2Out + out) * 0.5f : unit2Out;
            }
            driveStage(settings, drive, out);
        }

        const float volume = vol.step();
        out *= volume * volume * 10.0f;

        frame.meters.update(FloatLanes{level[0], level[1], levelIn, std::fabs(out[0])});

        followLevels(frame, settings, levelIn, level[0]);
        updateModulation(frame, settings, quarter, i == 0, units);

        out = softClip(out);
        frame.limiter.apply(out);

        if (!replacing)
            out += kept;
        outLeft[i] = out[0];
        outRight[i] = out[1];
    }

    frameState = frame;
    for (int u = 0; u < kNumUnits; ++u)
        lfos[u].skipWhileStopped(units[u].skippedLfoTicks);
    for (size_t m = 0; m < meterDisplays.size(); ++m)
        meterDisplays[m].store(frameState.meters.display[m], std::memory_order_relaxed);
}
