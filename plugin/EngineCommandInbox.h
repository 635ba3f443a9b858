// Where engine commands wait for the audio thread. Most travel through a
// bounded lock-free queue; when a flood of changes (a host scrolling through
// programs while stopped, automation bursts) fills it, each further command
// keeps only its field's latest value in a slot of its own. Every command
// carries a stamp from one counter, so the audio thread replays queue and
// slots merged in the order they were sent: the engine ends as the whole
// sequence would have left it, and nothing waits or allocates.
#pragma once

#include "CommandQueue.h"
#include "EngineCommand.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

class EngineCommandInbox {
public:
    // Any thread.
    void send(const EngineCommand& command)
    {
        const uint32_t stamp = nextStamp.fetch_add(1, std::memory_order_relaxed);
        if (queue.push({command, stamp}))
            return;
        const int field = fieldOf(command);
        if (field < 0)
            return;
        // What this command reads of other fields must be replayed before it
        // as it was when it came, even if newer values follow.
        for (const Dependency& dependency : kDependencies) {
            if (dependency.reader != field)
                continue;
            Slot& source = slots[static_cast<size_t>(dependency.source)];
            if (source.pending.load(std::memory_order_acquire))
                publish(slots[static_cast<size_t>(dependency.copy)], source.payload.load(std::memory_order_relaxed),
                        source.stamp.load(std::memory_order_relaxed));
        }
        publish(slots[static_cast<size_t>(field)], pack(command), stamp);
    }

    // The audio thread: hands every waiting command to `apply`, oldest first.
    template <typename Apply>
    void deliver(Apply&& apply)
    {
        // The slots' latest commands, by stamp (few: an insertion sort).
        std::array<Stamped, kNumFields> overflow;
        size_t count = 0;
        for (int field = 0; field < kNumFields; ++field) {
            Slot& slot = slots[static_cast<size_t>(field)];
            if (!slot.pending.exchange(false, std::memory_order_acquire))
                continue;
            Stamped entry{unpack(commandFieldOf(field), slot.payload.load(std::memory_order_relaxed)),
                          slot.stamp.load(std::memory_order_relaxed)};
            size_t at = count++;
            for (; at > 0 && before(entry.stamp, overflow[at - 1].stamp); --at)
                overflow[at] = overflow[at - 1];
            overflow[at] = entry;
        }
        size_t next = 0;
        Stamped queued;
        while (queue.pop(queued)) {
            for (; next < count && before(overflow[next].stamp, queued.stamp); ++next)
                apply(overflow[next].command);
            apply(queued.command);
        }
        for (; next < count; ++next)
            apply(overflow[next].command);
    }

    static constexpr size_t kQueueCapacity = 2048;

private:
    using Kind = EngineCommand::Kind;

    struct Stamped {
        EngineCommand command{Kind::resetLfoPhases};
        uint32_t stamp = 0;
    };

    struct Slot {
        std::atomic<uint64_t> payload{0}; // integer and value bits
        std::atomic<uint32_t> stamp{0};
        std::atomic<bool> pending{false};
    };
    static_assert(std::atomic<uint64_t>::is_always_lock_free);

    static constexpr int kUnitSettings = static_cast<int>(UnitSetting::count);
    static constexpr int kChainSettings = static_cast<int>(ChainSetting::count);

    static constexpr Kind kPerUnitKinds[] = {Kind::setFilterType, Kind::setLfoDepth,   Kind::setLfoSpeed,
                                             Kind::setLfoPeriod,  Kind::setLfoShape,   Kind::setAttackCoef,
                                             Kind::setReleaseCoef};

    // One field per kind and unit; the snaps one per smoothed setting.
    static constexpr int kFirstUnitSnap = static_cast<int>(std::size(kPerUnitKinds)) * kNumUnits;
    static constexpr int kFirstChainSnap = kFirstUnitSnap + kNumUnits * kUnitSettings;
    static constexpr int kResetPhasesField = kFirstChainSnap + kChainSettings;
    static constexpr int kSampleRateField = kResetPhasesField + 1;
    static constexpr int kNumCommandFields = kSampleRateField + 1;

    // A filter type's design reads the unit's LFO depth and the sample rate;
    // an LFO speed becomes a period at the sample rate. Each such pair has a
    // slot of its own for the value the reader saw.
    struct Dependency {
        int reader, source, copy;
    };
    static constexpr int kTypeField = 0;  // + unit
    static constexpr int kDepthField = 2; // + unit
    static constexpr int kSpeedField = 4; // + unit
    static constexpr Dependency kDependencies[] = {
        {kTypeField + 0, kDepthField + 0, kNumCommandFields + 0},
        {kTypeField + 1, kDepthField + 1, kNumCommandFields + 1},
        {kTypeField + 0, kSampleRateField, kNumCommandFields + 2},
        {kTypeField + 1, kSampleRateField, kNumCommandFields + 3},
        {kSpeedField + 0, kSampleRateField, kNumCommandFields + 4},
        {kSpeedField + 1, kSampleRateField, kNumCommandFields + 5},
    };
    static constexpr int kNumFields = kNumCommandFields + static_cast<int>(std::size(kDependencies));
    static_assert(kPerUnitKinds[kTypeField / kNumUnits] == Kind::setFilterType &&
                  kPerUnitKinds[kDepthField / kNumUnits] == Kind::setLfoDepth &&
                  kPerUnitKinds[kSpeedField / kNumUnits] == Kind::setLfoSpeed);

    // The command field a slot holds a value of.
    static int commandFieldOf(int slot)
    {
        return slot < kNumCommandFields ? slot : kDependencies[slot - kNumCommandFields].source;
    }

    static void publish(Slot& slot, uint64_t payload, uint32_t stamp)
    {
        slot.payload.store(payload, std::memory_order_relaxed);
        slot.stamp.store(stamp, std::memory_order_relaxed);
        slot.pending.store(true, std::memory_order_release);
    }

    static int fieldOf(const EngineCommand& command)
    {
        const int unit = command.unit & 1;
        switch (command.kind) {
        case Kind::snapUnitSmoothed:
            if (command.integer < 0 || command.integer >= kUnitSettings)
                return -1;
            return kFirstUnitSnap + unit * kUnitSettings + command.integer;
        case Kind::snapChainSmoothed:
            if (command.integer < 0 || command.integer >= kChainSettings)
                return -1;
            return kFirstChainSnap + command.integer;
        case Kind::resetLfoPhases: return kResetPhasesField;
        case Kind::setSampleRate: return kSampleRateField;
        default:
            for (int k = 0; k < static_cast<int>(std::size(kPerUnitKinds)); ++k)
                if (kPerUnitKinds[k] == command.kind)
                    return k * kNumUnits + unit;
            return -1;
        }
    }

    static EngineCommand unpack(int field, uint64_t payload)
    {
        EngineCommand command{Kind::resetLfoPhases};
        command.integer = static_cast<int32_t>(static_cast<uint32_t>(payload >> 32));
        command.value = std::bit_cast<float>(static_cast<uint32_t>(payload));
        if (field < kFirstUnitSnap) {
            command.kind = kPerUnitKinds[field / kNumUnits];
            command.unit = static_cast<uint8_t>(field % kNumUnits);
        } else if (field < kFirstChainSnap) {
            command.kind = Kind::snapUnitSmoothed;
            command.unit = static_cast<uint8_t>((field - kFirstUnitSnap) / kUnitSettings);
        } else if (field < kResetPhasesField) {
            command.kind = Kind::snapChainSmoothed;
        } else {
            command.kind = field == kResetPhasesField ? Kind::resetLfoPhases : Kind::setSampleRate;
        }
        return command;
    }

    static uint64_t pack(const EngineCommand& command)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(command.integer)) << 32) |
               std::bit_cast<uint32_t>(command.value);
    }

    // Stamps wrap around; a queue's worth of commands is far less than half the range.
    static bool before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

    CommandQueue<Stamped, kQueueCapacity> queue;
    std::array<Slot, kNumFields> slots;
    std::atomic<uint32_t> nextStamp{0};
};
