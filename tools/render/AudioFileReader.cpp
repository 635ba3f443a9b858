#include "AudioFileReader.h"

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
    SoundFileHandle file = openSoundFile(path, SFM_READ, info);
    if (!file) {
        switch (sf_error(nullptr)) {
        case SF_ERR_UNRECOGNISED_FORMAT:
            failure = {ExitCode::inputUnsupported, name + ": not an audio format the renderer reads"};
            break;
        case SF_ERR_UNSUPPORTED_ENCODING:
            failure = {ExitCode::inputUnsupported, name + ": unsupported sample encoding"};
            break;
        default:
            failure = {ExitCode::inputUnreadable, name + ": cannot read: " + sf_strerror(nullptr)};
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
    sf_count_t got = 0;
    if (info.channels == 2) {
        got = sf_readf_float(file.get(), interleaved, frames);
    } else {
        monoBuffer.resize(static_cast<size_t>(frames));
        got = sf_readf_float(file.get(), monoBuffer.data(), frames);
        for (sf_count_t i = 0; i < got; ++i)
            interleaved[2 * i] = interleaved[2 * i + 1] = monoBuffer[static_cast<size_t>(i)];
    }
    position += got;
    if (got < frames && position < info.frames)
        readFailure = Failure{ExitCode::inputUnreadable, path.string() + ": read error after " +
                                                             std::to_string(position) + " frames: " +
                                                             sf_strerror(file.get())};
    return static_cast<int32_t>(got);
}
