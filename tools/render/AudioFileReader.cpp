#include "AudioFileReader.h"

#include "ByteCopy.h"
#include "SafeOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace {

// libsndfile seeks in what it reads: standard input goes into a file first.
std::unique_ptr<TemporaryFile> copyStandardInput(Failure& failure)
{
    std::error_code ignored;
    auto copy = std::make_unique<TemporaryFile>(std::filesystem::temp_directory_path(ignored) / "dualfilter-render");
    std::FILE* file = std::fopen(copy->path().c_str(), "wb");
    const bool copied = file && copyAllBytes(stdin, file);
    const int error = errno;
    if (file && std::fclose(file) != 0 && copied) {
        failure = {ExitCode::inputUnreadable, std::string("cannot keep standard input: ") + std::strerror(errno)};
        return nullptr;
    }
    if (!copied) {
        failure = {ExitCode::inputUnreadable, std::string("cannot read standard input: ") + std::strerror(error)};
        return nullptr;
    }
    return copy;
}

// Reads the file to its end and back to its start; -1 when either fails.
sf_count_t countFrames(SoundFile& file, int channels)
{
    constexpr sf_count_t kChunkFrames = 4096;
    std::vector<float> scratch(static_cast<size_t>(kChunkFrames * channels));
    sf_count_t frames = 0, got = 0;
    while ((got = sf_readf_float(file.get(), scratch.data(), kChunkFrames)) > 0)
        frames += got;
    // An empty file has nothing to go back over (and libsndfile cannot seek in an empty FLAC).
    if (sf_error(file.get()) != SF_ERR_NO_ERROR || (frames > 0 && sf_seek(file.get(), 0, SEEK_SET) != 0))
        return -1;
    return frames;
}

// libsndfile trims a length the data cannot fill and notes the header's
// figure in its log as "(should be ...)".
bool headerPromisesMore(SoundFile& file)
{
    char log[4096] = {};
    sf_command(file.get(), SFC_GET_LOG_INFO, log, sizeof log);
    return std::string(log).find("should be") != std::string::npos;
}

} // namespace

std::unique_ptr<AudioFileReader> AudioFileReader::open(const std::filesystem::path& given, Failure& failure)
{
    std::unique_ptr<TemporaryFile> standardInput;
    if (isStandardStream(given) && !(standardInput = copyStandardInput(failure)))
        return nullptr;
    const std::filesystem::path& path = standardInput ? standardInput->path() : given;
    const std::string name = standardInput ? "standard input" : given.string();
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
    std::optional<std::string> warning;
    if (info.frames < 0 || info.frames == SF_COUNT_MAX) {
        // Streamed encoders leave the length out of the header: count it.
        info.frames = countFrames(*file, info.channels);
        if (info.frames < 0) {
            failure = {ExitCode::inputUnreadable, name + ": cannot read: " + file->error()};
            return nullptr;
        }
    } else if (headerPromisesMore(*file)) {
        warning = name + ": the file is shorter than its header says (cut off?); rendering the " +
                  std::to_string(info.frames) + " frames it holds";
    }
    return std::unique_ptr<AudioFileReader>(
        new AudioFileReader(std::move(file), info, name, std::move(standardInput), std::move(warning)));
}

int32_t AudioFileReader::read(float* interleaved, int32_t frames)
{
    const sf_count_t wanted = std::min<sf_count_t>(frames, info.frames - framesFromFile);
    if (wanted <= 0)
        return 0;
    if (cutOff) {
        std::fill(interleaved, interleaved + 2 * wanted, 0.0f);
        framesFromFile += wanted;
        return static_cast<int32_t>(wanted);
    }
    // Mono frames are read into the second half and spread over both channels
    // from the front: each frame is read before its place is written.
    float* target = info.channels == 2 ? interleaved : interleaved + wanted;
    const sf_count_t got = std::max<sf_count_t>(sf_readf_float(file->get(), target, wanted), 0);
    if (info.channels == 1)
        for (sf_count_t i = 0; i < got; ++i)
            interleaved[2 * i] = interleaved[2 * i + 1] = target[i];
    framesFromFile += got;
    if (got == wanted)
        return static_cast<int32_t>(got);
    if (file->hasSystemError()) {
        readFailure = Failure{ExitCode::inputUnreadable, name + ": read error after " +
                                                             std::to_string(framesFromFile) + " frames: " +
                                                             file->error()};
        return static_cast<int32_t>(got);
    }
    // The data ends before the header's length (a file cut off, a decoder
    // that lost its way): what was read is rendered, the rest as silence.
    damage = name + ": the file ends after " + std::to_string(framesFromFile) + " of the " +
             std::to_string(info.frames) + " frames its header promises (cut off? " + file->error() +
             "); rendered what it holds, and silence for the rest";
    cutOff = true;
    std::fill(interleaved + 2 * got, interleaved + 2 * wanted, 0.0f);
    framesFromFile += wanted - got;
    return static_cast<int32_t>(wanted);
}
