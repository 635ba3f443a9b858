// Bounded lock-free queue: many producers, one consumer. A producer claims a
// cell with one compare-and-swap and publishes it with a release store of the
// cell's sequence number; the consumer takes published cells in order and
// stops at the first one not yet published. Neither side ever waits.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

template <typename T, size_t Capacity>
class CommandQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    CommandQueue()
    {
        for (size_t i = 0; i < Capacity; ++i)
            cells[i].sequence.store(i, std::memory_order_relaxed);
    }

    // Any thread. False when the queue is full.
    bool push(const T& item)
    {
        size_t position = enqueuePosition.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells[position & (Capacity - 1)];
            size_t sequence = cell.sequence.load(std::memory_order_acquire);
            auto difference = static_cast<intptr_t>(sequence) - static_cast<intptr_t>(position);
            if (difference == 0) {
                if (enqueuePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    cell.item = item;
                    cell.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            } else if (difference < 0) {
                return false;
            } else {
                position = enqueuePosition.load(std::memory_order_relaxed);
            }
        }
    }

    // The consumer thread only. False when nothing published is waiting.
    bool pop(T& item)
    {
        Cell& cell = cells[dequeuePosition & (Capacity - 1)];
        size_t sequence = cell.sequence.load(std::memory_order_acquire);
        if (static_cast<intptr_t>(sequence) - static_cast<intptr_t>(dequeuePosition + 1) < 0)
            return false;
        item = cell.item;
        cell.sequence.store(dequeuePosition + Capacity, std::memory_order_release);
        ++dequeuePosition;
        return true;
    }

private:
    struct Cell {
        std::atomic<size_t> sequence;
        T item;
    };

    std::array<Cell, Capacity> cells;
    alignas(64) std::atomic<size_t> enqueuePosition{0};
    alignas(64) size_t dequeuePosition = 0;
};
