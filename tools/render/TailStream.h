// A stream followed by silence, so that ringing filters and modulated endings
// are heard out instead of being cut with the input.
#pragma once

#include "StereoStream.h"

class TailStream : public StereoStream {
public:
    TailStream(StereoStream& source, int64_t silentFrames) : source(source), silentFrames(silentFrames) {}

    int64_t length() const override { return source.length() + silentFrames; }
    int32_t read(float* interleaved, int32_t frames) override;
    std::optional<Failure> failure() const override { return source.failure(); }

private:
    StereoStream& source;
    int64_t silentFrames;
    int64_t position = 0;
};
