/*
 * Passes the source through, then adds zeros, with one position counting both, so a single read
 * can span the end of the audio and the start of the silence.
 */
#include "TailStream.h"

#include <algorithm>

int32_t TailStream::read(float* interleaved, int32_t frames)
{
    int32_t done = 0;
    if (position < source.length()) {
        done = source.read(interleaved, frames);
        position += done;
        if (position < source.length() && done < frames)
            return done; // the source failed: stop here so the failure is seen
    }
    // Limited to what remains, so reads past the end return 0.
    const auto silent = static_cast<int32_t>(std::min<int64_t>(frames - done, length() - position));
    std::fill_n(interleaved + done * 2, silent * 2, 0.0f);
    position += silent;
    return done + silent;
}
