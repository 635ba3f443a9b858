// What a panel shows of the effect, published by the effect for any editor
// to read at its idle: parameter values, the current program, program names,
// the current program's curves, tempo-synced speeds and the meters. Each
// counter rises after the fields it covers changed, so a reader redraws only
// what moved. Writers only store atomics (the audio thread among them); the
// reader never waits, and a value read while a writer is busy is at worst one
// idle old: the counter rises again after the write.
#pragma once

#include "DualFilterEngine.h"
#include "DualFilterProgram.h"
#include "ParameterIndex.h"
#include "WorkingValues.h"

#include <array>
#include <atomic>
#include <cstdint>

// A speed that tempo sync wrote: its cycle, in units of 100 s, and the
// speed value it stored. The speed shows the cycle while it still holds that value.
struct SyncedSpeed {
    float cycle;
    float speed;
};

class PanelSnapshot {
public:
    explicit PanelSnapshot(const WorkingValues& values) : values(values) {}
    // Where the program records and the meters are; set once, before any panel reads.
    void setSources(const DualFilterProgram* programRecords, const DualFilterEngine* meters)
    {
        programs = programRecords;
        engine = meters;
    }

    // The value getParameter answers: the program selection as a fraction,
    // stored parameters' working values, 0 for the rest.
    float value(int32_t index) const;
    int32_t program() const { return currentProgram.load(std::memory_order_relaxed); }
    void programName(int32_t program, char (&name)[kProgramNameSize]) const;
    // Curve 0 or 1 of the current program; 0 outside the curve.
    int32_t curvePoint(int curve, int32_t entry) const;
    // The curve-1 column last sampled, from the drawing's left edge.
    int32_t freeEnvColumn() const { return sampledColumn.load(std::memory_order_relaxed); }
    SyncedSpeed syncedSpeed(int unit) const;
    float meter(MeterId meter) const { return engine ? engine->meterDisplay(meter) : 0.0f; }

    uint32_t valuesVersion() const { return valuesCount.load(std::memory_order_acquire); }
    uint32_t programVersion() const { return programCount.load(std::memory_order_acquire); }
    uint32_t curvesVersion() const { return curvesCount.load(std::memory_order_acquire); }
    uint32_t namesVersion() const { return namesCount.load(std::memory_order_acquire); }

    // The effect's side, from whichever thread made the change.
    void valuesChanged() { valuesCount.fetch_add(1, std::memory_order_release); }
    void programChanged(int32_t program);
    void curvesChanged() { curvesCount.fetch_add(1, std::memory_order_release); }
    void namesChanged() { namesCount.fetch_add(1, std::memory_order_release); }
    void freeEnvSampled(int32_t column) { sampledColumn.store(column, std::memory_order_relaxed); }
    void speedSynced(int unit, float cycle, float speed);

private:
    const WorkingValues& values;
    const DualFilterProgram* programs = nullptr;
    const DualFilterEngine* engine = nullptr;
    std::atomic<int32_t> currentProgram{0};
    std::atomic<int32_t> sampledColumn{10};
    std::array<std::atomic<float>, kNumUnits> syncedCycles{};
    std::array<std::atomic<float>, kNumUnits> syncedSpeeds{};
    std::atomic<uint32_t> valuesCount{0};
    std::atomic<uint32_t> programCount{0};
    std::atomic<uint32_t> curvesCount{0};
    std::atomic<uint32_t> namesCount{0};
};
