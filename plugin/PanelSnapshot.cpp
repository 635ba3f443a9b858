/*
 * Answers a panel's reads of values, names, curves and synced speeds, and records the changes the
 * effect reports. Reads outside the known programs, parameters or curve entries give 0 or an empty
 * name; the change methods store their data first and raise the version counters afterwards.
 */
#include "PanelSnapshot.h"

#include "ParameterMapping.h"

float PanelSnapshot::value(int32_t index) const
{
    // The selection has no working value, so it is derived: program 3 gives 0.2, which programOf
    // turns back into 3.
    if (index == kPresetSelect)
        return static_cast<float>(program()) * kProgramStep;
    const ParameterRecord* record = parameterRecord(index);
    return record && isStored(*record) ? values.get(index) : 0.0f;
}

void PanelSnapshot::programName(int32_t program, char (&name)[kProgramNameSize]) const
{
    if (programs && program >= 0 && program < kNumPrograms)
        loadProgramName(programs[program], name);
    else
        name[0] = 0;
}

int32_t PanelSnapshot::curvePoint(int curve, int32_t entry) const
{
    const int32_t current = program();
    if (!programs || entry < 0 || entry >= kCurveLength || current < 0 || current >= kNumPrograms)
        return 0;
    const DualFilterProgram& record = programs[current];
    return loadCurvePoint((curve == 0 ? record.curve1 : record.curve2)[static_cast<size_t>(entry)]);
}

SyncedSpeed PanelSnapshot::syncedSpeed(int unit) const
{
    const auto u = static_cast<size_t>(unit & 1);
    return {syncedCycles[u].load(std::memory_order_relaxed), syncedSpeeds[u].load(std::memory_order_relaxed)};
}

void PanelSnapshot::programChanged(int32_t program)
{
    // Stored before the release increments, so a reader that acquires the new count also sees the
    // new program.
    currentProgram.store(program, std::memory_order_relaxed);
    programCount.fetch_add(1, std::memory_order_release);
    curvesChanged();
    namesChanged();
}

void PanelSnapshot::speedSynced(int unit, float cycle, float speed)
{
    const auto u = static_cast<size_t>(unit & 1);
    syncedCycles[u].store(cycle, std::memory_order_relaxed);
    syncedSpeeds[u].store(speed, std::memory_order_relaxed);
    valuesChanged();
}
