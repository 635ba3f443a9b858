// A pull stream of interleaved stereo float frames. Renders are chains of
// these: a file or the demo, silence after it, resampling, the effect.
#pragma once

#include "ExitCode.h"

#include <cstdint>
#include <optional>

class StereoStream {
public:
    virtual ~StereoStream() = default;

    // Frames the stream yields in all, known before the first read.
    virtual int64_t length() const = 0;
    // Fills up to `frames` frames (2 · frames floats); answers how many. Fewer
    // than asked means the end, or a failure that `failure` then describes.
    virtual int32_t read(float* interleaved, int32_t frames) = 0;
    virtual std::optional<Failure> failure() const { return std::nullopt; }
};
