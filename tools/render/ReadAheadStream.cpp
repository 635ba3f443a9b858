/*
 * Decouples a slow source from its consumer with a ring of four chunks. A thread running fill puts
 * frames in at the back while read takes them from `first`; `lock` guards the counters and flags,
 * and `changed` wakes whichever side waits for a free or a filled chunk. Sample data is decoded
 * outside the lock.
 */
#include "ReadAheadStream.h"

#include <algorithm>

namespace {

constexpr int32_t kChunkFrames = 8192;
constexpr size_t kChunks = 4;

} // namespace

ReadAheadStream::ReadAheadStream(StereoStream& source) : source(source), chunks(kChunks)
{
    for (Chunk& chunk : chunks)
        chunk.samples.resize(2 * kChunkFrames);
    // Started last, when the chunks fill writes into have their size.
    reader = std::thread([this] { fill(); });
}

ReadAheadStream::~ReadAheadStream()
{
    {
        // Set under the lock so that fill cannot miss the wake-up between testing its condition
        // and going to sleep. A source.read under way is still waited for in join.
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    reader.join();
}

void ReadAheadStream::fill()
{
    size_t next = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return stopping || filled < chunks.size(); });
            if (stopping)
                return;
        }
        // The slot is the reader thread's alone until it is counted as filled.
        Chunk& chunk = chunks[next];
        chunk.frames = source.read(chunk.samples.data(), kChunkFrames);
        // A short read is taken as the end, so the source must give fewer frames than asked only
        // when it has no more.
        const bool last = chunk.frames < kChunkFrames;
        {
            // Both change under one lock: read must not see the last chunk without knowing that it
            // is the last.
            std::lock_guard<std::mutex> guard(lock);
            ++filled;
            ended = last;
        }
        changed.notify_all();
        if (last)
            return;
        next = (next + 1) % chunks.size();
    }
}

int32_t ReadAheadStream::read(float* interleaved, int32_t frames)
{
    int32_t done = 0;
    std::unique_lock<std::mutex> guard(lock);
    while (done < frames) {
        changed.wait(guard, [&] { return filled > 0 || ended; });
        if (filled == 0)
            break; // the source has ended and all it gave is read
        Chunk& chunk = chunks[first];
        const int32_t taken = std::min(frames - done, chunk.frames - consumed);
        std::copy_n(chunk.samples.data() + 2 * consumed, 2 * taken, interleaved + 2 * done);
        done += taken;
        consumed += taken;
        if (consumed == chunk.frames) {
            // Tested before the chunk is given back, while `filled` still counts it.
            const bool wasLast = ended && filled == 1;
            first = (first + 1) % chunks.size();
            --filled;
            consumed = 0;
            changed.notify_all();
            if (wasLast)
                break;
        }
    }
    return done;
}

std::optional<Failure> ReadAheadStream::failure() const
{
    std::lock_guard<std::mutex> guard(lock);
    // Once `ended` is set, fill no longer touches the source, so asking it from this thread cannot
    // collide with a read.
    return ended ? source.failure() : std::nullopt;
}
