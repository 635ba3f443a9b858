// A stream converted to another sample rate with libsoxr (20-bit quality,
// flat pass band). Its length is fixed in advance, so a round trip through
// the effect's rate and back gives exactly the input's number of frames.
#pragma once

#include "StereoStream.h"

#include <soxr.h>

#include <memory>
#include <vector>

class ResamplingStream : public StereoStream {
public:
    // Null with the failure filled in when the converter cannot be made.
    static std::unique_ptr<ResamplingStream> create(StereoStream& source, double sourceRate, double targetRate,
                                                    int64_t length, Failure& failure);
    ~ResamplingStream() override;

    // The frame count a stream of `frames` at `sourceRate` has at `targetRate`.
    static int64_t convertedLength(int64_t frames, double sourceRate, double targetRate);

    int64_t length() const override { return totalFrames; }
    int32_t read(float* interleaved, int32_t frames) override;
    std::optional<Failure> failure() const override;

private:
    ResamplingStream(StereoStream& source, int64_t length) : source(source), totalFrames(length) {}
    static size_t supply(void* self, soxr_in_t* data, size_t requestedFrames);

    StereoStream& source;
    int64_t totalFrames;
    int64_t position = 0;
    soxr_t converter = nullptr;
    std::vector<float> sourceBuffer;
    bool sourceShort = false;
    std::optional<Failure> converterFailure;
};
