#include "DualFilterEngine.h"

#include "Denormal.h"
#include "ScopedDenormalsOff.h"
#include "Sentinels.h"

#include <cmath>

namespace {

constexpr float kSmoothing = 0.008f;
constexpr float kOneSixth = 0.16666667f;

float clampUnit(float x)
{
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 1.0f;
    return x;
}

float glide(float smoothed, float target)
{
    smoothed = flushDenormal(smoothed);
    return smoothed + (target - smoothed) * kSmoothing;
}

float shape(float x, float s)
{
    if (x > 1.0f)
        return 1.0f;
    if (x < -1.0f)
        return -1.0f;
    return x * (s + (1.5f - 0.5f * (x * x)) * (1.0f - s));
}

float softClip(float x)
{
    return x - x * x * x * kOneSixth;
}

} // namespace

DualFilterEngine::DualFilterEngine(const WorkingValues& values, const FreeEnvelopeGains& freeEnvGains)
    : values(values), freeEnvGains(freeEnvGains)
{
}

float* DualFilterEngine::smoothedField(SmoothedValue which)
{
    switch (which) {
    case SmoothedValue::gain1: return &gainSmooth1;
    case SmoothedValue::gain2: return &gainSmooth2;
    case SmoothedValue::cutoff1: return &cutoffSmooth1;
    case SmoothedValue::cutoff2: return &cutoffSmooth2;
    case SmoothedValue::reso1: return &resoSmooth1;
    case SmoothedValue::reso2: return &resoSmooth2;
    case SmoothedValue::vol: return &volSmooth;
    case SmoothedValue::drive: return &driveSmooth;
    }
    return &volSmooth;
}

const float* DualFilterEngine::smoothedField(SmoothedValue which) const
{
    return const_cast<DualFilterEngine*>(this)->smoothedField(which);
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
        followers[unit].attackCoef = command.value;
        break;
    case EngineCommand::Kind::setReleaseCoef:
        followers[unit].releaseCoef = command.value;
        break;
    case EngineCommand::Kind::snapSmoothed:
        *smoothedField(static_cast<SmoothedValue>(command.integer & 7)) = command.value;
        break;
    case EngineCommand::Kind::setSampleRate:
        for (Filter& filter : filters)
            filter.setSampleRate(command.value);
        for (Lfo& lfo : lfos)
            lfo.setSampleRate(command.value);
        limiter.setSampleRate(command.value);
        break;
    }
}

void DualFilterEngine::beginBlock(int32_t sampleFrames)
{
    cutoffStep1 = (values.get(kCutoff) - cutoffSmooth1) * 0.25f;
    resoStep1 = (values.get(kReso) - resoSmooth1) * 0.25f;
    cutoffStep2 = (values.get(kCutoff2) - cutoffSmooth2) * 0.25f;
    resoStep2 = (values.get(kReso2) - resoSmooth2) * 0.25f;
    quarter = sampleFrames / 4;
}

void DualFilterEngine::updateGain(float& gainSmooth, int32_t gainIndex, const std::atomic<float>& freeEnvGain)
{
    float g = values.get(gainIndex);
    float target = isUnitySentinel(g) ? 1.0f : 20.0f * g;
    if (values.get(kFreeEnvOn) != 0.0f) {
        float fe = freeEnvGain.load(std::memory_order_relaxed);
        target = target * fe * fe;
    }
    gainSmooth = glide(gainSmooth, target);
}

void DualFilterEngine::driveStage(float& left, float& right)
{
    const float drive = values.get(kDrive);
    if (isUnitySentinel(drive))
        return;
    const float s = values.get(kShape);
    left *= drive * 20.0f;
    right *= drive * 20.0f;
    driveSmooth = glide(driveSmooth, drive);
    const float divisor = 20.0f * driveSmooth;
    // A drive of 0 lets the smoothed drive decay to 0: its output is silence, not 0/0.
    if (divisor == 0.0f) {
        left = 0.0f;
        right = 0.0f;
        return;
    }
    left = shape(left, s) / divisor;
    right = shape(right, s) / divisor;
}

void DualFilterEngine::followLevels(float levelIn, float level1)
{
    // The comparison also sends a NaN level to 1, so a bad input never sticks.
    float x1 = levelIn <= 1.0f ? levelIn : 1.0f;
    if (!isNeutralAmount(values.get(kEnvFollowAmt)))
        followers[0].follow(x1, values.get(kEnvFollowType) == 0.0f);

    EnvelopeFollower& follower2 = followers[1];
    float x2 = values.get(kEnvFollow2TrackSrc) != 0.0f ? level1 : x1;
    x2 = std::isfinite(x2) ? flushDenormal(x2) : 0.0f;
    follower2.envelope = flushDenormal(follower2.envelope);
    follower2.peakHold = flushDenormal(follower2.peakHold);
    if (!isNeutralAmount(values.get(kEnvFollow2Amt)))
        follower2.follow(x2, values.get(kEnvFollow2Type) == 0.0f);
}

void DualFilterEngine::modulateUnit(int unit, float& cutoffSmooth, float& resoSmooth, float cutoffStep,
                                    float resoStep, bool resetsCounter)
{
    const float lfoAmount = values.get(unit == 0 ? kLfoAmount : kLfoAmount2);
    const float envAmount = values.get(unit == 0 ? kEnvFollowAmt : kEnvFollow2Amt);
    const bool modulated = !isNeutralAmount(lfoAmount) || !isNeutralAmount(envAmount);
    if (!modulated && stepCounter < quarter)
        return;
    if (stepCounter >= quarter) {
        cutoffSmooth += cutoffStep;
        if (resetsCounter)
            stepCounter = 0;
        resoSmooth += resoStep;
    }
    const float m = 2.0f * envAmount - 1.0f;
    const float c = clampUnit(cutoffSmooth + 4.0f * m * std::fabs(m) * followers[unit].envelope);

    const float lfoValue = lfos[unit].tick();
    Filter& left = filters[2 * unit];
    Filter& right = filters[2 * unit + 1];
    left.setLfoValue(lfoValue);
    left.updateCoefficients(c * c, resoSmooth);
    // Both channels of a unit always share one design.
    right.copyDesignFrom(left);
}

void DualFilterEngine::updateModulation()
{
    ++stepCounter;
    const bool on1 = values.get(kFxOn) != 0.0f;
    const bool on2 = values.get(kFxOn2) != 0.0f;
    const bool parallel = values.get(kRouting) != 0.0f;
    if (on1 || (on2 && parallel))
        modulateUnit(0, cutoffSmooth1, resoSmooth1, cutoffStep1, resoStep1, !on2);
    if (on2)
        modulateUnit(1, cutoffSmooth2, resoSmooth2, cutoffStep2, resoStep2, true);
}

void DualFilterEngine::processBlock(const float* const* inputs, float* const* outputs, int32_t sampleFrames,
                                    bool replacing)
{
    if (sampleFrames <= 0 || !inputs || !outputs || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1])
        return;
    ScopedDenormalsOff denormalsOff;

    beginBlock(sampleFrames);
    const float* inLeft = inputs[0];
    const float* inRight = inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];
    float level1 = 0.0f;
    float level2 = 0.0f;

    for (int32_t i = 0; i < sampleFrames; ++i) {
        float inL = inLeft[i];
        float inR = inRight[i];
        if (i == 0) {
            inL = flushDenormal(inL);
            inR = flushDenormal(inR);
        }
        const float keptL = replacing ? 0.0f : outLeft[i];
        const float keptR = replacing ? 0.0f : outRight[i];
        const float levelIn = std::fabs(inL);
        const bool on1 = values.get(kFxOn) != 0.0f;
        const bool on2 = values.get(kFxOn2) != 0.0f;
        float outL = inL;
        float outR = inR;

        if (values.get(kRouting) == 0.0f) {
            if (on1) {
                outL = filters[0].tick(inL);
                outR = filters[1].tick(inR);
                updateGain(gainSmooth1, kGain, freeEnvGains.unit1);
                outL *= gainSmooth1;
                outR *= gainSmooth1;
                level1 = std::fabs(outL);
            }
            driveStage(outL, outR);
            if (on2) {
                outL = filters[2].tick(outL);
                outR = filters[3].tick(outR);
                updateGain(gainSmooth2, kGain2, freeEnvGains.unit2);
                outL *= gainSmooth2;
                outR *= gainSmooth2;
                level2 = std::fabs(outL);
            }
        } else {
            if (on1) {
                outL = filters[0].tick(inL);
                outR = filters[1].tick(inR);
                updateGain(gainSmooth1, kGain, freeEnvGains.unit1);
                outL *= gainSmooth1;
                outR *= gainSmooth1;
                level1 = std::fabs(outL);
            } else {
                // Unit 1 keeps following the input so it is ready when switched back on.
                const float t = filters[0].tick(inL);
                filters[1].tick(inR);
                updateGain(gainSmooth1, kGain, freeEnvGains.unit1);
                level1 = std::fabs(gainSmooth1 * t);
            }
            if (on2) {
                updateGain(gainSmooth2, kGain2, freeEnvGains.unit2);
                const float a = filters[2].tick(inL) * gainSmooth2;
                const float b = filters[3].tick(inR) * gainSmooth2;
                level2 = std::fabs(a);
                if (on1) {
                    outL = (a + outL) * 0.5f;
                    outR = (b + outR) * 0.5f;
                } else {
                    outL = a;
                    outR = b;
                }
            }
            driveStage(outL, outR);
        }

        volSmooth = glide(volSmooth, values.get(kVol));
        const float volume = volSmooth * volSmooth * 10.0f;
        outL *= volume;
        outR *= volume;

        meters[static_cast<size_t>(MeterId::unit1)].update(level1);
        meters[static_cast<size_t>(MeterId::unit2)].update(level2);
        meters[static_cast<size_t>(MeterId::input)].update(levelIn);
        meters[static_cast<size_t>(MeterId::output)].update(std::fabs(outL));

        followLevels(levelIn, level1);
        updateModulation();

        outL = softClip(outL);
        outR = softClip(outR);
        limiter.apply(outL, outR);

        if (!replacing) {
            outL += keptL;
            outR += keptR;
        }
        outLeft[i] = outL;
        outRight[i] = outR;
    }

    for (size_t m = 0; m < meters.size(); ++m)
        meterDisplays[m].store(meters[m].display, std::memory_order_relaxed);
}
