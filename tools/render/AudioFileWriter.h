// An output file written with libsndfile from interleaved stereo frames, as
// they are or mixed down to mono. Samples beyond full scale clip instead of
// wrapping in integer encodings.
#pragma once

#include "OutputFormat.h"
#include "SoundFile.h"

#include <filesystem>
#include <memory>
#include <vector>

class AudioFileWriter {
public:
    // Null with the failure filled in when the file cannot be made. Messages
    // name the file `displayName`, the path the user asked for.
    static std::unique_ptr<AudioFileWriter> create(const std::filesystem::path& path, const std::string& displayName,
                                                   const OutputFormat& format, int sampleRate, Failure& failure);
    // The same into an open stream (see SoundFile::openDescriptor); a format
    // that needs seeking is refused when the stream cannot seek.
    static std::unique_ptr<AudioFileWriter> createOnDescriptor(int descriptor, const std::string& displayName,
                                                               const OutputFormat& format, int sampleRate,
                                                               Failure& failure);

    bool write(const float* interleaved, int32_t frames, Failure& failure);
    // Flushes and closes; false when the data did not all reach the file.
    bool close(Failure& failure);
    // Samples written so far whose magnitude exceeds 1 (integer encodings clip them).
    int64_t samplesBeyondFullScale() const { return beyondFullScale; }

private:
    AudioFileWriter(std::unique_ptr<SoundFile> file, std::string name, int channels)
        : file(std::move(file)), name(std::move(name)), channels(channels)
    {
    }
    template <typename Open>
    static std::unique_ptr<AudioFileWriter> create(const std::string& displayName, const OutputFormat& format,
                                                   int sampleRate, Failure& failure, Open open);

    std::unique_ptr<SoundFile> file;
    std::string name;
    int channels;
    std::vector<float> mixed; // mono frames, when mixing down
    int64_t framesWritten = 0;
    int64_t beyondFullScale = 0;
};
