#include "AudioFileWriter.h"

#include <cmath>

std::unique_ptr<AudioFileWriter> AudioFileWriter::create(const std::filesystem::path& path,
                                                         const std::string& displayName, const OutputFormat& format,
                                                         int sampleRate, Failure& failure)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = format.sndfileFormat();
    if (!sf_format_check(&info)) {
        failure = {ExitCode::usage, format.describe() + " cannot hold " + std::to_string(sampleRate) + " Hz audio"};
        return nullptr;
    }
    SoundFile::OpenError error;
    auto file = SoundFile::open(path, SFM_WRITE, info, error);
    if (!file) {
        failure = {ExitCode::outputUnwritable, "cannot write " + displayName + ": " + error.message};
        return nullptr;
    }
    sf_command(file->get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::unique_ptr<AudioFileWriter>(new AudioFileWriter(std::move(file), displayName));
}

bool AudioFileWriter::write(const float* interleaved, int32_t frames, Failure& failure)
{
    for (int32_t i = 0; i < 2 * frames; ++i)
        beyondFullScale += std::fabs(interleaved[i]) > 1.0f ? 1 : 0;
    if (sf_writef_float(file->get(), interleaved, frames) == frames) {
        framesWritten += frames;
        return true;
    }
    failure = {ExitCode::outputUnwritable, "cannot write " + name + ": " + file->error()};
    return false;
}

bool AudioFileWriter::close(Failure& failure)
{
    // FLAC and Ogg write their headers with the first samples: an empty
    // render must still make a valid file.
    if (framesWritten == 0)
        sf_command(file->get(), SFC_UPDATE_HEADER_NOW, nullptr, 0);
    const std::string error = file->close();
    if (error.empty())
        return true;
    failure = {ExitCode::outputUnwritable, "cannot finish " + name + ": " + error};
    return false;
}
