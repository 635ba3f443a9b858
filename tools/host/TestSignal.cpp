/*
 * Computes each sample from its absolute frame number alone, so a signal filled in blocks of any
 * size matches one filled in a single call. The digest likewise carries its hash from one call to
 * the next.
 */
#include "TestSignal.h"

#include <bit>

namespace {

float noiseAt(uint64_t frame)
{
    // Unsigned multiplication wraps, which the mixing relies on.
    uint64_t x = frame * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    // 24 random bits scaled by a power of two: exact in a float.
    return static_cast<float>(static_cast<int32_t>(x & 0xFFFFFF) - 0x800000) * (1.0f / 8388608.0f);
}

} // namespace

void fillTestSignal(uint64_t firstFrame, int32_t frames, float* left, float* right)
{
    for (int32_t i = 0; i < frames; ++i) {
        const uint64_t frame = firstFrame + static_cast<uint64_t>(i);
        // Frames 0 to 22049 are loud, 22050 to 44099 quiet, then it repeats.
        const float level = (frame / 22050) % 2 == 0 ? 0.8f : 0.05f;
        // Frame 0 gives -1, frame 100 gives 0 and frame 199 gives 0.99.
        const float sawLeft = static_cast<float>(frame % 200) / 100.0f - 1.0f;
        const float sawRight = static_cast<float>(frame % 331) / 165.5f - 1.0f;
        const float noise = noiseAt(frame);
        left[i] = level * (0.6f * sawLeft + 0.4f * noise);
        right[i] = level * (0.6f * sawRight - 0.4f * noise);
    }
}

void SampleDigest::add(const float* samples, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t bits = std::bit_cast<uint32_t>(samples[i]);
        // Shifting the bytes out lowest first keeps the digest independent of the machine's byte
        // order.
        const uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
        addBytes(bytes, 4);
    }
}

void SampleDigest::addBytes(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}
