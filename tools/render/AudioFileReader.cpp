#include "AudioFileReader.h"

#include <algorithm>
#include <system_error>

std::unique_ptr<AudioFileReader> AudioFileReader::open(const std::filesystem::path& path, Failure& failure)
{
    const std::string name = path.string();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        failure = {ExitCode::inputUnreadable, name + ": no such file"};
        return nullptr;
    }
    if (std::filesystem::is_directory(status)) {
        failure = {ExitCode::inputUnreadable, name + ": is a directory, not an audio file"};
        return nullptr;
    }
    SF_INFO info{};
    SoundFile::OpenError openError;
    auto file = SoundFile::open(path, SFM_READ, info, openError);
    if (!file) {
        switch (openError.code) {
        case SF_ERR_UNRECOGNISED_FORMAT:
            failure = {ExitCode::inputUnsupported, name + ": not an audio format the renderer reads"};
            break;
        case SF_ERR_UNSUPPORTED_ENCODING:
            failure = {ExitCode::inputUnsupported, name + ": unsupported sample encoding"};
            break;
        default:
            failure = {ExitCode::inputUnreadable, name + ": cannot read: " + openError.message};
            break;
        }
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2) {
        failure = {ExitCode::inputUnsupported, name + ": has " + std::to_string(info.channels) +
                                                   " channels; the renderer takes mono or stereo files"};
        return nullptr;
    }
    if (info.samplerate <= 0) {
        failure = {ExitCode::inputUnsupported, name + ": has no valid sample rate"};
        return nullptr;
    }
    if (info.frames < 0 || info.frames == SF_COUNT_MAX) {
        failure = {ExitCode::inputUnsupported, name + ": its length cannot be told in advance"};
        return nullptr;
    }
    return std::unique_ptr<AudioFileReader>(new AudioFileReader(std::move(file), info, path));
}

int32_t AudioFileReader::read(float* interleaved, int32_t frames)
{
    const sf_count_t wanted = std::min<sf_count_t>(frames, info.frames - framesFromFile);
    if (wanted <= 0)
        return 0;
    // Mono frames are read into the second half and spread over both channels
    // from the front: each frame is read before its place is written.
    float* target = info.channels == 2 ? interleaved : interleaved + wanted;
    const sf_count_t got = std::max<sf_count_t>(sf_readf_float(file->get(), target, wanted), 0);
    if (info.channels == 1)
        for (sf_count_t i = 0; i < got; ++i)
            interleaved[2 * i] = interleaved[2 * i + 1] = target[i];
    framesFromFile += got;
    if (got < wanted)
        readFailure = Failure{ExitCode::inputUnreadable, path.string() + ": read error after " +
                                                             std::to_string(framesFromFile) + " frames: " +
                                                             file->error()};
    return static_cast<int32_t>(got);
}
