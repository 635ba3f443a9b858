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

} // namespace

DualFilterEngine::DualFilterEngine(const WorkingValues& values, const FreeEnvelopeGains& freeEnvGains)
    : values(values), freeEnvGains(freeEnvGains)
{
}

void DualFilterEngine::apply(const EngineCommand& command)
{
    const int unit = command.unit & 1;
    Filter& left = filters[2 * unit];
    Filter& right = filters[2 * unit + 1];
    switch (command.kind) {
    case EngineCommand::Kind::setFilterType:
        left.setType(command.integer);
        right.setType(command.integer);
        lfos[unit].resetPhase();
        break;
    case EngineCommand::Kind::setLfoDepth:
        left.setLfoDepth(command.value);
        right.setLfoDepth(command.value);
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
        lfos[0].resetPhase();
        lfos[1].resetPhase();
        break;
    case EngineCommand::Kind::setAttackCoef:
        frameState.followers[unit].attackCoef = command.value;
        break;
    case EngineCommand::Kind::setReleaseCoef:
        frameState.followers[unit].releaseCoef = command.value;
        break;
    case EngineCommand::Kind::snapSmoothed:
        frameState[static_cast<SmoothedValue>(command.integer & 7)] = command.value;
        break;
    case EngineCommand::Kind::setSampleRate:
        for (Filter& filter : filters)
            filter.setSampleRate(command.value);
        for (Lfo& lfo : lfos)
            lfo.setSampleRate(command.value);
        frameState.limiter.setSampleRate(command.value);
        break;
    }
}

// Out of line, so that the block loop tests the flags it hands back instead of
// deriving them again from the working values at every frame.
__attribute__((noinline)) DualFilterEngine::BlockSettings DualFilterEngine::readSettings() const
{
    BlockSettings settings;
    settings.on1 = values.get(kFxOn) != 0.0f;
    settings.on2 = values.get(kFxOn2) != 0.0f;
    settings.parallel = values.get(kRouting) != 0.0f;
    settings.freeEnvOn = values.get(kFreeEnvOn) != 0.0f;
    settings.gain1 = values.get(kGain);
    settings.gain2 = values.get(kGain2);
    settings.drive = values.get(kDrive);
    settings.shape = values.get(kShape);
    settings.vol = values.get(kVol);
    settings.freeEnvGain1 = freeEnvGains.unit1.load(std::memory_order_relaxed);
    settings.freeEnvGain2 = freeEnvGains.unit2.load(std::memory_order_relaxed);
    const float lfoAmount1 = values.get(kLfoAmount);
    const float lfoAmount2 = values.get(kLfoAmount2);
    const float envAmount1 = values.get(kEnvFollowAmt);
    const float envAmount2 = values.get(kEnvFollow2Amt);
    settings.follows1 = !isNeutralAmount(envAmount1);
    settings.follows2 = !isNeutralAmount(envAmount2);
    settings.modulated1 = !isNeutralAmount(lfoAmount1) || settings.follows1;
    settings.modulated2 = !isNeutralAmount(lfoAmount2) || settings.follows2;
    settings.stillLfo1 = settings.modulated1 && !settings.follows1 && lfos[0].isStopped();
    settings.stillLfo2 = settings.modulated2 && !settings.follows2 && lfos[1].isStopped();
    settings.envDepth1 = envDepth(envAmount1);
    settings.envDepth2 = envDepth(envAmount2);
    settings.peakHold1 = values.get(kEnvFollowType) == 0.0f;
    settings.peakHold2 = values.get(kEnvFollow2Type) == 0.0f;
    settings.follower2TracksUnit1 = values.get(kEnvFollow2TrackSrc) != 0.0f;
    return settings;
}

DualFilterEngine::BlockSteps DualFilterEngine::beginBlock(int32_t sampleFrames) const
{
    BlockSteps steps;
    steps.cutoff1 = (values.get(kCutoff) - frameState[SmoothedValue::cutoff1]) * 0.25f;
    steps.reso1 = (values.get(kReso) - frameState[SmoothedValue::reso1]) * 0.25f;
    steps.cutoff2 = (values.get(kCutoff2) - frameState[SmoothedValue::cutoff2]) * 0.25f;
    steps.reso2 = (values.get(kReso2) - frameState[SmoothedValue::reso2]) * 0.25f;
    steps.quarter = sampleFrames / 4;
    return steps;
}

float DualFilterEngine::gainTarget(float gain, bool freeEnvOn, float freeEnvGain)
{
    float target = isUnitySentinel(gain) ? 1.0f : 20.0f * gain;
    if (freeEnvOn)
        target = target * freeEnvGain * freeEnvGain;
    return target;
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
    float x1 = levelIn <= 1.0f ? levelIn : 1.0f;
    if (settings.follows1)
        frame.followers[0].follow(x1, settings.peakHold1);

    if (!settings.follows2)
        return; // a resting follower 2 was flushed once, at the block start
    EnvelopeFollower& follower2 = frame.followers[1];
    float x2 = settings.follower2TracksUnit1 ? level1 : x1;
    x2 = std::isfinite(x2) ? flushDenormal(x2) : 0.0f;
    flushFollower(follower2);
    follower2.follow(x2, settings.peakHold2);
}

void DualFilterEngine::modulateUnit(FrameState& frame, int unit, UnitRun& run, bool modulated, bool stillLfo,
                                    float envDepth, float cutoffStep, float resoStep, int32_t quarter,
                                    bool resetsCounter)
{
    if (!modulated && frame.stepCounter < quarter) {
        if (stillLfo)
            ++run.skippedLfoTicks;
        return;
    }
    float& cutoffSmooth = frame[unit == 0 ? SmoothedValue::cutoff1 : SmoothedValue::cutoff2];
    float& resoSmooth = frame[unit == 0 ? SmoothedValue::reso1 : SmoothedValue::reso2];
    if (frame.stepCounter >= quarter) {
        cutoffSmooth += cutoffStep;
        if (resetsCounter)
            frame.stepCounter = 0;
        resoSmooth += resoStep;
    }
    const float c = clampUnit(cutoffSmooth + envDepth * frame.followers[unit].envelope);

    run.filters.updateCoefficients(c * c, resoSmooth, lfos[unit].tick());
}

void DualFilterEngine::updateModulation(FrameState& frame, const BlockSettings& settings, const BlockSteps& steps,
                                        bool firstFrame, UnitRun (&units)[2])
{
    ++frame.stepCounter;
    // A still LFO's unit is checked at the first frame, for what changed
    // since the last block (its depth, the LFO's stop), then left alone.
    if (settings.on1 || (settings.on2 && settings.parallel)) {
        const bool everyFrame = settings.modulated1 && (firstFrame || !settings.stillLfo1);
        modulateUnit(frame, 0, units[0], everyFrame, settings.stillLfo1, settings.envDepth1, steps.cutoff1,
                     steps.reso1, steps.quarter, !settings.on2);
    }
    if (settings.on2) {
        const bool everyFrame = settings.modulated2 && (firstFrame || !settings.stillLfo2);
        modulateUnit(frame, 1, units[1], everyFrame, settings.stillLfo2, settings.envDepth2, steps.cutoff2,
                     steps.reso2, steps.quarter, true);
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
    const float target1 = gainTarget(settings.gain1, settings.freeEnvOn, settings.freeEnvGain1);
    const float target2 = gainTarget(settings.gain2, settings.freeEnvOn, settings.freeEnvGain2);
    const BlockSteps steps = beginBlock(sampleFrames);
    FrameState frame = frameState;
    // Flushes are all that change a resting follower 2, and they give the
    // same value at every sample: one before the first does.
    if (!settings.follows2)
        flushFollower(frame.followers[1]);
    BlockGlide gain1(frame[SmoothedValue::gain1], target1);
    BlockGlide gain2(frame[SmoothedValue::gain2], target2);
    BlockGlide drive(frame[SmoothedValue::drive], settings.drive);
    BlockGlide vol(frame[SmoothedValue::vol], settings.vol);
    const float* inLeft = inputs[0];
    const float* inRight = inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];
    float level1 = 0.0f;
    float level2 = 0.0f;
    UnitRun units[2] = {{{filters[0], filters[1]}}, {{filters[2], filters[3]}}};

    for (int32_t i = 0; i < sampleFrames; ++i) {
        Stereo in = stereo(inLeft[i], inRight[i]);
        if (i == 0)
            in = flushDenormal(in);
        const Stereo kept = replacing ? Stereo{} : stereo(outLeft[i], outRight[i]);
        const float levelIn = std::fabs(in[0]);
        Stereo out = in;

        if (!settings.parallel) {
            if (settings.on1)
                level1 = runUnit(units[0].filters, out, gain1);
            driveStage(settings, drive, out);
            if (settings.on2)
                level2 = runUnit(units[1].filters, out, gain2);
        } else {
            // Unit 1 runs even while off, so its filters keep following the input.
            Stereo unit1Out = in;
            level1 = runUnit(units[0].filters, unit1Out, gain1);
            if (settings.on1)
                out = unit1Out;
            if (settings.on2) {
                Stereo unit2Out = in;
                level2 = runUnit(units[1].filters, unit2Out, gain2);
                out = settings.on1 ? (unit2Out + out) * 0.5f : unit2Out;
            }
            driveStage(settings, drive, out);
        }

        const float volume = vol.step();
        out *= volume * volume * 10.0f;

        frame.meters.update(FloatLanes{level1, level2, levelIn, std::fabs(out[0])});

        followLevels(frame, settings, levelIn, level1);
        updateModulation(frame, settings, steps, i == 0, units);

        out = softClip(out);
        frame.limiter.apply(out);

        if (!replacing)
            out += kept;
        outLeft[i] = out[0];
        outRight[i] = out[1];
    }

    frameState = frame;
    for (int unit = 0; unit < 2; ++unit)
        lfos[unit].skipWhileStopped(units[unit].skippedLfoTicks);
    for (size_t m = 0; m < meterDisplays.size(); ++m)
        meterDisplays[m].store(frameState.meters.display[m], std::memory_order_relaxed);
}
