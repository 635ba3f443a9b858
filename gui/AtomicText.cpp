#include "AtomicText.h"

#include <cstring>

AtomicText::AtomicText(const char* initial)
{
    write(slots[0], 0, initial);
}

void AtomicText::write(Slot& slot, uint64_t ticket, const char* text)
{
    char bytes[kCapacity] = {};
    if (text)
        for (size_t i = 0; i + 1 < kCapacity && text[i]; ++i)
            bytes[i] = text[i];
    // Each word is a release store, so a reader that sees any new word also
    // sees the odd sequence before it and copies again.
    slot.sequence.store(2 * ticket + 1, std::memory_order_relaxed);
    for (size_t w = 0; w < kWords; ++w) {
        uint64_t word;
        std::memcpy(&word, bytes + w * 8, 8);
        slot.words[w].store(word, std::memory_order_release);
    }
    slot.sequence.store(2 * ticket + 2, std::memory_order_release);
}

void AtomicText::store(const char* text)
{
    const uint64_t ticket = tickets.fetch_add(1, std::memory_order_relaxed) + 1;
    write(slots[ticket % kSlots], ticket, text);
    // The newest store wins even if an older one finishes after it.
    uint64_t current = published.load(std::memory_order_relaxed);
    while (current < ticket &&
           !published.compare_exchange_weak(current, ticket, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

void AtomicText::load(char* out) const
{
    for (;;) {
        const uint64_t ticket = published.load(std::memory_order_acquire);
        const Slot& slot = slots[ticket % kSlots];
        const uint64_t before = slot.sequence.load(std::memory_order_acquire);
        if (before != 2 * ticket + 2)
            continue;
        for (size_t w = 0; w < kWords; ++w) {
            uint64_t word = slot.words[w].load(std::memory_order_acquire);
            std::memcpy(out + w * 8, &word, 8);
        }
        if (slot.sequence.load(std::memory_order_relaxed) == before) {
            out[kCapacity - 1] = 0;
            return;
        }
    }
}
