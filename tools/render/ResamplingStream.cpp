/*
 * Converts by pulling: read() asks soxr for output, soxr calls supply() when it needs input, and
 * supply() reads the source stream. The position counts frames handed out and stops at the length
 * fixed on creation. A source failure travels back through sourceShort, because supply() itself
 * can only hand soxr a frame count.
 */
#include "ResamplingStream.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kSupplyFrames = 4096;
constexpr double kPassbandEnd = 0.913; // of the lower rate's Nyquist frequency: 20.1 kHz at 44.1 kHz

} // namespace

std::unique_ptr<ResamplingStream> ResamplingStream::create(StereoStream& source, double sourceRate,
                                                           double targetRate, int64_t length, Failure& failure)
{
    // The object is made before its converter because soxr keeps its address for supply(); it has
    // to stay at that address while the converter lives.
    std::unique_ptr<ResamplingStream> stream(new ResamplingStream(source, length));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    // 20-bit quality, flat through the pass band (no roll-off inside it): a
    // round trip 44.1 -> 48 -> 44.1 kHz stays over 120 dB clean below 20 kHz,
    // for less time than the 28-bit setting takes.
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_ROLLOFF_NONE);
    quality.passband_end = kPassbandEnd;
    // With the pass band ending at 0.913, this leaves the filter 20.1 to 22.05 kHz to fall off in
    // when the lower rate is 44.1 kHz.
    quality.stopband_begin = 1.0;
    soxr_error_t error = nullptr;
    stream->converter = soxr_create(sourceRate, targetRate, 2, &error, &io, &quality, nullptr);
    if (!error)
        error = soxr_set_input_fn(stream->converter, &ResamplingStream::supply, stream.get(), kSupplyFrames);
    if (error) {
        failure = {ExitCode::inputUnsupported, "cannot convert " + std::to_string(std::lround(sourceRate)) +
                                                   " Hz to " + std::to_string(std::lround(targetRate)) +
                                                   " Hz: " + error};
        return nullptr;
    }
    // Two floats per frame, enough for the largest block supply() reads; it must be sized before
    // the first read().
    stream->sourceBuffer.resize(2 * kSupplyFrames);
    return stream;
}

ResamplingStream::~ResamplingStream()
{
    soxr_delete(converter);
}

int64_t ResamplingStream::convertedLength(int64_t frames, double sourceRate, double targetRate)
{
    // Rounds to the nearest frame: 1000 frames at 44100 Hz become 1088 at 48000 Hz (1088.4), and
    // those 1088 become 1000 again (999.6).
    return std::llround(static_cast<double>(frames) * targetRate / sourceRate);
}

size_t ResamplingStream::supply(void* self, soxr_in_t* data, size_t requestedFrames)
{
    auto& stream = *static_cast<ResamplingStream*>(self);
    const auto wanted = static_cast<int32_t>(std::min<size_t>(requestedFrames, kSupplyFrames));
    const int32_t got = stream.source.read(stream.sourceBuffer.data(), wanted);
    // Fewer frames than wanted are the normal end of the input unless the source also reports a
    // failure.
    if (got < wanted && stream.source.failure())
        stream.sourceShort = true;
    *data = stream.sourceBuffer.data(); // with 0 frames: the end of the input
    return static_cast<size_t>(std::max(got, 0));
}

int32_t ResamplingStream::read(float* interleaved, int32_t frames)
{
    const auto wanted = static_cast<int32_t>(std::min<int64_t>(frames, totalFrames - position));
    int32_t done = 0;
    while (done < wanted && !sourceShort) {
        // soxr may give fewer frames than asked, so the loop goes on until it has enough; 0 means
        // the end or an error.
        const size_t got = soxr_output(converter, interleaved + 2 * done, static_cast<size_t>(wanted - done));
        if (got == 0) {
            if (const soxr_error_t error = soxr_error(converter))
                converterFailure = Failure{ExitCode::failed, std::string("resampling failed: ") + error};
            break;
        }
        done += static_cast<int32_t>(got);
    }
    // After a failure the count stays short and no silence is added, so the caller can tell it
    // from a complete read.
    if (sourceShort || converterFailure) {
        position += done;
        return done;
    }
    // The converter's last frames may fall a frame short of the rounded length.
    std::fill(interleaved + 2 * done, interleaved + 2 * wanted, 0.0f);
    position += wanted;
    return wanted;
}

std::optional<Failure> ResamplingStream::failure() const
{
    if (converterFailure)
        return converterFailure;
    return source.failure();
}
