/*
 * Applies parameter changes to the effect and answers the host's questions about parameters. A
 * change runs from setParameter through apply to store, which updates the working value, the
 * current program and the engine settings; whatever the engine must be told beyond that goes out
 * as a command. Free-envelope gains are then sampled from the resulting cutoffs, and the
 * snapshot's counter rises last. Tempo sync joins the same path: it works out an LFO period from
 * the host tempo and writes the matching speed back through store.
 */
#include "DualFilter.h"

#include "FilterType.h"
#include "FreeEnvelopeSampling.h"

#include "ParameterChoices.h"
#include "ParameterMapping.h"
#include "ValueStrings.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

using Kind = EngineCommand::Kind;


// Parameters found in the table once, at compile time: setParameter may run on
// the audio thread.
constexpr int32_t kLinkedCutoff = kCutoffOf[1];


} // namespace

DualFilterProgram* DualFilter::currentProgramRecord()
{
    // A selection outside the programs gives null; callers then skip the program and still update
    // the live state.
    const int32_t current = curProgram.load(std::memory_order_relaxed);
    return current >= 0 && current < kNumPrograms ? &programs[current] : nullptr;
}

// Keeps the three copies of a value in step: working value, current program, engine setting. It
// sends no command and applies no mapping, so callers pass the final value. Parameters without an
// engine target, such as Link or the speeds, stop after the first two.
void DualFilter::store(const ParameterRecord& record, float value)
{
    values.set(record.index, value);
    if (DualFilterProgram* program = currentProgramRecord())
        storeValue(*program, record, value);
    if (const auto* setting = std::get_if<UnitSetting>(&record.engine))
        engineSettings.set(record.unit, *setting, value);
    else if (const auto* chainSetting = std::get_if<ChainSetting>(&record.engine))
        engineSettings.set(*chainSetting, value);
}

void DualFilter::setLinkOffset(float offset)
{
    linkOffset.store(offset, std::memory_order_relaxed);
    if (DualFilterProgram* program = currentProgramRecord())
        storeLinkOffset(*program, offset);
}

void DualFilter::setParameter(int32_t index, float value)
{
    // Hosts can send anything; a value that is not a number would stick in
    // every smoothed value and filter it reaches, so it is refused outright.
    if (!std::isfinite(value))
        return;
    if (const ParameterRecord* record = parameterRecord(index)) {
        // The order matters: apply may also move cutoff 2 through Link, sampling reads the cutoffs
        // that result, and the counter rises only once the values are in place.
        apply(*record, value);
        sampleFreeEnvAfter(*record);
        snapshot.valuesChanged();
    }
}

void DualFilter::sampleFreeEnvAfter(const ParameterRecord& record)
{
    // Whether or not the editor is open: the gains are part of the sound. Each
    // gain follows its own cutoff, however it moved (Link moves cutoff 2 too).
    const bool cutoffMoved = record.engine == EngineTarget{UnitSetting::cutoff};
    // Cutoff moves are not sampled while the switch is off, so the gains may be stale by the time
    // it is turned on; a change of the switch itself therefore samples both units.
    if ((cutoffMoved && values.get(kFreeEnvOn) != 0.0f) || record.engine == EngineTarget{ChainSetting::freeEnvOn})
        sampleFreeEnvAtCutoffs();
}

void DualFilter::sampleFreeEnvAtCutoffs()
{
    for (int unit = 0; unit < kNumUnits; ++unit)
        sampleFreeEnv(unit, values.get(kCutoffOf[static_cast<size_t>(unit)]));
}

void DualFilter::sampleFreeEnv(int unit, float position)
{
    const DualFilterProgram* program = currentProgramRecord();
    if (!program)
        return;
    unit &= 1;
    const FreeEnvSample sample = sampleFreeEnvCurve(*program, unit, position);
    engineSettings.setFreeEnvGain(unit, sample.gain);
    // Only unit 0 reports its column, as the snapshot holds a single one, for curve 1.
    if (unit == 0)
        snapshot.freeEnvSampled(sample.column);
}

void DualFilter::apply(const ParameterRecord& record, float value)
{
    switch (record.application) {
    case Application::reserved:
        return;
    case Application::programSelect:
        // Selecting the program already in use does nothing. A value of 0.2 gives 0.2 · 15 + 0.1 =
        // 3.1, so program 3.
        if (const int32_t selected = programOf(value); selected != getProgram())
            setProgram(selected);
        return;
    case Application::lfoSpeed:
        // Mapped before storing, so a speed of 0.03 is kept as 0 and the stored value agrees with
        // the stopped LFO.
        value = lfoSpeedOf(value);
        break;
    default:
        break;
    }
    store(record, value);

    // Only cutoff 1 has this application, so moving cutoff 2 never moves cutoff 1 back. With
    // cutoff 1 at 0.9 and an offset of 0.3, cutoff 2 is held at 1; the offset itself is not
    // clamped, so cutoff 1 at 0.5 brings cutoff 2 to 0.8.
    if (record.application == Application::linkedCutoff && values.get(kLink) != 0.0f) {
        float linked = value + getLinkOffset();
        if (linked > 1.0f)
            linked = 1.0f;
        if (linked < 0.0f)
            linked = 0.0f;
        store(kParameters[kLinkedCutoff], linked);
    } else if (record.application == Application::syncType) {
        applySyncFrom(record.unit, value, false);
    } else if (const auto command = engineCommandFor(record, value)) {
        send(*command);
    }
}

float DualFilter::getParameter(int32_t index)
{
    // Read through the snapshot, so the host and the panels get the same answer, the program
    // selection included.
    return snapshot.value(index);
}

void DualFilter::getParameterName(int32_t index, char* text)
{
    if (const ParameterRecord* record = parameterRecord(index); record && record->name)
        std::strcpy(text, record->name);
}

void DualFilter::getParameterLabel(int32_t index, char* text)
{
    if (const ParameterRecord* record = parameterRecord(index); record && record->label)
        std::strcpy(text, record->label);
}

void DualFilter::getParameterDisplay(int32_t index, char* text)
{
    const ParameterRecord* record = parameterRecord(index);
    if (!record)
        return;
    if (record->hostDisplay == HostDisplay::number)
        float2string(values.get(index), text);
    else if (record->hostDisplay == HostDisplay::decibels)
        dB2string(values.get(index), text);
}

bool DualFilter::getParameterProperties(int32_t index, VstParameterProperties* properties)
{
    const ParameterRecord* record = parameterRecord(index);
    // Reserved rows have no name and report no properties.
    if (!record || !record->name)
        return false;
    *properties = {};
    // Hosts that ask show this name instead of the parameter's own.
    std::strncpy(properties->label, record->name, sizeof properties->label - 1);
    switch (record->range) {
    case ValueRange::filterType:
        // The value is the type's number: a host's 0 to 1 reaches only two.
        properties->flags = kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
        properties->minInteger = 0;
        properties->maxInteger = kNumFilterTypes - 1;
        properties->stepInteger = 1;
        properties->largeStepInteger = 1;
        break;
    case ValueRange::toggle: properties->flags = kVstParameterIsSwitch; break;
    default: break;
    }
    return true;
}

void DualFilter::applySync(int unit, float value)
{
    applySyncFrom(unit & 1, value, false);
}

// Locks one LFO to the host tempo. At 44.1 kHz and 120 BPM a sixteenth is 5512.5 samples; choice
// 8, "1/4", takes four of them, 22050 samples or 0.5 s. That makes cycle 0.005 and a stored speed
// of about 0.266, its fourth root.
void DualFilter::applySyncFrom(int unit, float value, bool onAudioThread)
{
    const int32_t index = syncIndexOf(value);
    // Free running: the speed the user set stays as it is.
    if (index == 0)
        return;
    const float sampleRate = getSampleRate();
    // A sixteenth lasts 60 / tempo / 4 seconds, hence the 15.
    const float samplesPerSixteenth = sampleRate / getHostTempo() * 15.0f;
    // Indices beyond the table, negative ones included, name no length.
    const float sixteenths = index > 0 && index < std::ssize(kSyncChoices) ? kSyncChoices[index].sixteenths : 0.0f;
    const float cycle = sixteenths * samplesPerSixteenth / sampleRate * 0.01f; // in units of 100 s
    if (sixteenths != 0.0f) {
        const EngineCommand command{Kind::setLfoPeriod, static_cast<uint8_t>(unit), 0, cycle * 100.0f * sampleRate};
        // On the audio thread the engine takes the command directly; other callers hand it to
        // send.
        if (onAudioThread)
            engine->apply(command);
        else
            send(command);
    }
    const float speed = lfoSpeedOfCycle(cycle);
    // Uses store, not apply: the period has already gone to the engine, and a speed command would
    // follow it.
    store(kParameters[kSpeedOf[unit & 1]], speed);
    snapshot.speedSynced(unit, cycle, speed);
}

void DualFilter::checkTempo()
{
    // Without time information from the host, 120 BPM is assumed.
    const VstTimeInfo* info = getTimeInfo(kVstTempoValid);
    const double tempo = info ? info->tempo : 120.0;
    // A tempo that is no positive number would stop or break both LFOs.
    if (!(tempo > 0.0 && tempo < 1.0e6))
        return;
    if (tempo == static_cast<double>(getHostTempo()))
        return;
    // Must come before the loop, because applySyncFrom works from getHostTempo.
    hostTempo.store(static_cast<float>(tempo), std::memory_order_relaxed);
    for (int unit = 0; unit < kNumUnits; ++unit)
        applySyncFrom(unit, values.get(kSyncTypeOf[unit]), true);
}
