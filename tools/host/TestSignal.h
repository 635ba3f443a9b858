// A deterministic stereo test signal made with integer arithmetic and exact
// float scaling, so every platform feeds the effect the same bits: a saw per
// channel plus noise, alternating loud and quiet half-second stretches.
#pragma once

#include <cstddef>
#include <cstdint>

void fillTestSignal(uint64_t firstFrame, int32_t frames, float* left, float* right);

// FNV-1a over the bit patterns of samples (or of any bytes): equal digests
// mean equal bits.
class SampleDigest {
public:
    void add(const float* samples, int32_t count);
    void addBytes(const uint8_t* bytes, size_t count);
    uint64_t value() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ull;
};
