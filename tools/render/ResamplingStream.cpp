#include "ResamplingStream.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kSupplyFrames = 4096;

} // namespace

std::unique_ptr<ResamplingStream> ResamplingStream::create(StereoStream& source, double sourceRate,
                                                           double targetRate, int64_t length, Failure& failure)
{
    const double ratio = targetRate / sourceRate;
    if (!src_is_valid_ratio(ratio)) {
        failure = {ExitCode::inputUnsupported, "cannot convert " + std::to_string(std::lround(sourceRate)) +
                                                   " Hz to " + std::to_string(std::lround(targetRate)) + " Hz"};
        return nullptr;
    }
    std::unique_ptr<ResamplingStream> stream(new ResamplingStream(source, ratio, length));
    int error = 0;
    stream->state = src_callback_new(&ResamplingStream::supply, SRC_SINC_BEST_QUALITY, 2, &error, stream.get());
    if (!stream->state) {
        failure = {ExitCode::failed, std::string("cannot make the resampler: ") + src_strerror(error)};
        return nullptr;
    }
    stream->sourceBuffer.resize(2 * kSupplyFrames);
    return stream;
}

ResamplingStream::~ResamplingStream()
{
    if (state)
        src_delete(state);
}

int64_t ResamplingStream::convertedLength(int64_t frames, double sourceRate, double targetRate)
{
    return std::llround(static_cast<double>(frames) * targetRate / sourceRate);
}

long ResamplingStream::supply(void* self, float** data)
{
    auto& stream = *static_cast<ResamplingStream*>(self);
    const int32_t got = stream.source.read(stream.sourceBuffer.data(), kSupplyFrames);
    if (got < kSupplyFrames && stream.source.failure())
        stream.sourceShort = true;
    *data = stream.sourceBuffer.data();
    return got;
}

int32_t ResamplingStream::read(float* interleaved, int32_t frames)
{
    const auto wanted = static_cast<int32_t>(std::min<int64_t>(frames, totalFrames - position));
    int32_t done = 0;
    while (done < wanted && !sourceShort && !converterFailure) {
        const long got = src_callback_read(state, ratio, wanted - done, interleaved + 2 * done);
        if (got <= 0) {
            if (const int error = src_error(state))
                converterFailure = Failure{ExitCode::failed, std::string("resampling failed: ") + src_strerror(error)};
            break;
        }
        done += static_cast<int32_t>(got);
    }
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
