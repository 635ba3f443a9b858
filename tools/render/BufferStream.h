// Frames held in memory, read from the start.
#pragma once

#include "StereoStream.h"

#include <algorithm>
#include <vector>

// Keeps a reference, not a copy, so the vector must outlive the stream and stay unchanged. Reading
// moves the position forward for good; a second pass needs a new stream.
class BufferStream : public StereoStream {
public:
    explicit BufferStream(const std::vector<float>& interleaved) : samples(interleaved) {}

    int64_t length() const override { return static_cast<int64_t>(samples.size() / 2); }
    int32_t read(float* interleaved, int32_t frames) override
    {
        // Clamped to what is left, so reads at the end return 0.
        const auto count = static_cast<int32_t>(std::min<int64_t>(frames, length() - position));
        std::copy_n(samples.begin() + position * 2, count * 2, interleaved);
        position += count;
        return count;
    }

private:
    const std::vector<float>& samples;
    int64_t position = 0;
};
