// Reads a stream ahead on a thread of its own (decoding, resampling) while
// the reader's thread runs the effect, through a few chunks of bounded size.
// The frames are those of the source, in its order: the bits do not change.
#pragma once

#include "StereoStream.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class ReadAheadStream : public StereoStream {
public:
    explicit ReadAheadStream(StereoStream& source);
    ~ReadAheadStream() override;

    ReadAheadStream(const ReadAheadStream&) = delete;
    ReadAheadStream& operator=(const ReadAheadStream&) = delete;

    int64_t length() const override { return source.length(); }
    int32_t read(float* interleaved, int32_t frames) override;
    // The source's, once it has ended.
    std::optional<Failure> failure() const override;

private:
    struct Chunk {
        std::vector<float> samples;
        int32_t frames = 0;
    };

    void fill();

    StereoStream& source;
    std::vector<Chunk> chunks; // a ring: `filled` of them from `first` hold frames
    size_t first = 0;
    size_t filled = 0;
    int32_t consumed = 0; // frames of the first chunk already read
    bool ended = false;   // the source gave its last frames
    bool stopping = false;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::thread reader;
};
