/*
 * Turns interleaved stereo frames into a libsndfile output. Both public factories pass a callable
 * to one private template, which checks the format, opens the target and builds the writer. The
 * caller then repeats write and ends with one close, whose result matters too, since some errors
 * show only there. The count of written frames links the two: close uses it to spot an empty
 * render.
 */
#include "AudioFileWriter.h"

#include <cmath>

// The callable gets the filled SF_INFO and an OpenError, and must return null with the error's
// message set when it cannot open its target.
template <typename Open>
std::unique_ptr<AudioFileWriter> AudioFileWriter::create(const std::string& displayName, const OutputFormat& format,
                                                         int sampleRate, Failure& failure, Open open)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = format.channels;
    info.format = format.sndfileFormat();
    // Checked before the callable runs, so a rate the format cannot hold is refused as a usage
    // error with the target still untouched.
    if (!sf_format_check(&info)) {
        failure = {ExitCode::usage, format.describe() + " cannot hold " + std::to_string(sampleRate) + " Hz audio"};
        return nullptr;
    }
    SoundFile::OpenError error;
    auto file = open(info, error);
    if (!file) {
        failure = {ExitCode::outputUnwritable, "cannot write " + displayName + ": " + error.message};
        return nullptr;
    }
    sf_command(file->get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::unique_ptr<AudioFileWriter>(new AudioFileWriter(std::move(file), displayName, format.channels));
}

std::unique_ptr<AudioFileWriter> AudioFileWriter::create(const std::filesystem::path& path,
                                                         const std::string& displayName, const OutputFormat& format,
                                                         int sampleRate, Failure& failure)
{
    return create(displayName, format, sampleRate, failure, [&](SF_INFO& info, SoundFile::OpenError& error) {
        return SoundFile::open(path, SFM_WRITE, info, error);
    });
}

std::unique_ptr<AudioFileWriter> AudioFileWriter::createOnDescriptor(int descriptor, const std::string& displayName,
                                                                     const OutputFormat& format, int sampleRate,
                                                                     Failure& failure)
{
    // A container that can stream goes to any descriptor; the others pass only if the descriptor
    // can seek.
    if (!canStream(format.container) && !SoundFile::isSeekableFromStart(descriptor)) {
        failure = {ExitCode::usage, displayName + " is a stream, and " + format.describe() +
                                        " cannot be written without going back: give --format " +
                                        streamableContainerNames()};
        return nullptr;
    }
    return create(displayName, format, sampleRate, failure, [&](SF_INFO& info, SoundFile::OpenError& error) {
        return SoundFile::openDescriptor(descriptor, info, error);
    });
}

bool AudioFileWriter::write(const float* interleaved, int32_t frames, Failure& failure)
{
    if (channels == 1) {
        mixed.resize(static_cast<size_t>(frames));
        // Averages the two channels: 1.5 left and 0.1 right give 0.8, which is within full scale
        // and so is not counted below.
        for (int32_t i = 0; i < frames; ++i)
            mixed[static_cast<size_t>(i)] = 0.5f * (interleaved[2 * i] + interleaved[2 * i + 1]);
        interleaved = mixed.data();
    }
    for (int32_t i = 0; i < channels * frames; ++i)
        beyondFullScale += std::fabs(interleaved[i]) > 1.0f ? 1 : 0;
    // A short count is a failure, and its frames are not added to framesWritten.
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
