#include "DualFilter.h"

#include "ParameterMapping.h"
#include "ParameterTable.h"
#include "ValueStrings.h"

#include <cmath>
#include <cstring>

namespace {

using Kind = EngineCommand::Kind;

constexpr float kProgramStep = 0.06666667f; // nearest float to 1/15

// Cycle lengths of the sync choices in sixteenth notes; index 0 runs free.
constexpr float kSyncSixteenths[15] = {0.0f, 256.0f, 128.0f, 64.0f, 32.0f, 16.0f, 8.0f, 16.0f / 3.0f,
                                       4.0f, 8.0f / 3.0f, 2.0f, 4.0f / 3.0f, 1.0f, 2.0f / 3.0f, 0.5f};

} // namespace

DualFilterProgram* DualFilter::currentProgramRecord()
{
    const int32_t current = curProgram.load(std::memory_order_relaxed);
    return current >= 0 && current < kNumPrograms ? &programs[current] : nullptr;
}

void DualFilter::store(int32_t index, float value)
{
    values.set(index, value);
    if (DualFilterProgram* record = currentProgramRecord())
        storeField(*record, programField(index), value);
}

void DualFilter::setLinkOffset(float offset)
{
    linkOffset.store(offset, std::memory_order_relaxed);
    if (DualFilterProgram* record = currentProgramRecord())
        storeField(*record, &DualFilterProgram::linkOffset, offset);
}

void DualFilter::setParameter(int32_t index, float value)
{
    // Hosts can send anything; a value that is not a number would stick in
    // every smoothed value and filter it reaches, so it is refused outright.
    if (!std::isfinite(value))
        return;
    const uint8_t unit = index >= kCutoff2 && index <= kEnvFollow2TrackSrc ? 1 : 0;

    switch (index) {
    case kCutoff:
        store(index, value);
        if (values.get(kLink) != 0.0f) {
            float linked = value + getLinkOffset();
            if (linked > 1.0f)
                linked = 1.0f;
            if (linked < 0.0f)
                linked = 0.0f;
            store(kCutoff2, linked);
        }
        break;
    case kSpeed:
    case kSpeed2:
        value = lfoSpeedOf(value);
        store(index, value);
        send({Kind::setLfoSpeed, unit, 0, value});
        break;
    case kLfoAmount:
    case kLfoAmount2:
        store(index, value);
        send({Kind::setLfoDepth, unit, 0, lfoDepthOf(value)});
        break;
    case kPresetSelect: {
        const int32_t selected = truncateToInt(value * 15.0f + 0.1f);
        if (selected != getProgram())
            setProgram(selected);
        break;
    }
    case kSyncType:
    case kSyncType2:
        store(index, value);
        applySyncFrom(unit, value, false);
        break;
    case kEnvFollowAtt:
    case kEnvFollow2Att:
        store(index, value);
        if (value != 0.0f)
            send({Kind::setAttackCoef, unit, 0, attackCoefficient(value)});
        break;
    case kEnvFollowRel:
    case kEnvFollow2Rel:
        store(index, value);
        if (value != 0.0f)
            send({Kind::setReleaseCoef, unit, 0, releaseCoefficient(value)});
        break;
    case kLfoShape:
    case kLfoShape2:
        store(index, value);
        send({Kind::setLfoShape, unit, lfoShapeOf(value), 0.0f});
        break;
    case kFilterType:
    case kFilterType2:
        store(index, value);
        send({Kind::setFilterType, static_cast<uint8_t>(index == kFilterType ? 0 : 1), filterTypeOf(value), 0.0f});
        break;
    default:
        if (isStoredParameter(index))
            store(index, value);
        break;
    }

    if (editor)
        editor->postUpdate();
}

float DualFilter::getParameter(int32_t index)
{
    if (index == kPresetSelect)
        return static_cast<float>(getProgram()) * kProgramStep;
    return isStoredParameter(index) ? values.get(index) : 0.0f;
}

void DualFilter::getParameterName(int32_t index, char* text)
{
    if (const ParameterInfo* info = parameterInfo(index); info && info->name)
        std::strcpy(text, info->name);
}

void DualFilter::getParameterLabel(int32_t index, char* text)
{
    if (const ParameterInfo* info = parameterInfo(index); info && info->label)
        std::strcpy(text, info->label);
}

void DualFilter::getParameterDisplay(int32_t index, char* text)
{
    const ParameterInfo* info = parameterInfo(index);
    if (!info)
        return;
    if (info->display == ParameterDisplay::number)
        float2string(values.get(index), text);
    else if (info->display == ParameterDisplay::decibels)
        dB2string(values.get(index), text);
}

void DualFilter::applySync(int unit, float value)
{
    applySyncFrom(unit & 1, value, false);
}

void DualFilter::applySyncFrom(int unit, float value, bool onAudioThread)
{
    const int32_t index = syncIndexOf(value);
    if (index == 0)
        return;
    const float sampleRate = getSampleRate();
    const float samplesPerSixteenth = sampleRate / getHostTempo() * 15.0f;
    // Indices beyond the table, negative ones included, name no length.
    const float sixteenths = index > 0 && index < 15 ? kSyncSixteenths[index] : 0.0f;
    const float cycle = sixteenths * samplesPerSixteenth / sampleRate * 0.01f; // in units of 100 s
    if (sixteenths != 0.0f) {
        const EngineCommand command{Kind::setLfoPeriod, static_cast<uint8_t>(unit), 0, cycle * 100.0f * sampleRate};
        if (onAudioThread)
            engine->apply(command);
        else
            send(command);
    }
    store(unit == 0 ? kSpeed : kSpeed2, std::sqrt(std::sqrt(cycle)));
}

void DualFilter::checkTempo()
{
    const VstTimeInfo* info = getTimeInfo(kVstTempoValid);
    const double tempo = info ? info->tempo : 120.0;
    // A tempo that is no positive number would stop or break both LFOs.
    if (!(tempo > 0.0 && tempo < 1.0e6))
        return;
    if (tempo == static_cast<double>(getHostTempo()))
        return;
    hostTempo.store(static_cast<float>(tempo), std::memory_order_relaxed);
    applySyncFrom(0, values.get(kSyncType), true);
    applySyncFrom(1, values.get(kSyncType2), true);
}
