// A short text that one thread may replace while another draws it, without
// locks: writers never wait, and a reader always gets one whole text, never a
// mix of two. Texts longer than kCapacity - 1 bytes are cut.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class AtomicText {
public:
    static constexpr size_t kCapacity = 256;

    explicit AtomicText(const char* initial = "");
    AtomicText(const AtomicText&) = delete;
    AtomicText& operator=(const AtomicText&) = delete;

    // A null text stores an empty one.
    void store(const char* text);
    // Copies the latest whole text, with its terminator, into out (kCapacity bytes).
    void load(char* out) const;

private:
    static constexpr size_t kWords = kCapacity / 8;
    // Each store writes a fresh slot, so a reader copying the latest one is
    // only disturbed once several later stores came around to its slot; it
    // then sees the slot's sequence change and copies again.
    static constexpr size_t kSlots = 4;
    struct Slot {
        std::atomic<uint64_t> sequence{0}; // 2t + 1 while store t writes, 2t + 2 when done
        std::atomic<uint64_t> words[kWords]{};
    };
    void write(Slot& slot, uint64_t ticket, const char* text);

    Slot slots[kSlots];
    std::atomic<uint64_t> tickets{0};
    std::atomic<uint64_t> published{0};
};
