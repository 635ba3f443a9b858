// A stream passed on unchanged while a spectrogram takes in what flows by.
#pragma once

#include "Spectrogram.h"
#include "StereoStream.h"

class SpectrogramTap : public StereoStream {
public:
    // Without a spectrogram the tap only passes the stream on.
    SpectrogramTap(StereoStream& source, Spectrogram* spectrogram) : source(source), spectrogram(spectrogram) {}

    int64_t length() const override { return source.length(); }
    int32_t read(float* interleaved, int32_t frames) override
    {
        const int32_t got = source.read(interleaved, frames);
        if (spectrogram && got > 0)
            spectrogram->add(interleaved, got);
        return got;
    }
    std::optional<Failure> failure() const override { return source.failure(); }

private:
    StereoStream& source;
    Spectrogram* spectrogram;
};
