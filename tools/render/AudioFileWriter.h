// An output file written with libsndfile from interleaved stereo frames.
// Samples beyond full scale clip instead of wrapping in integer encodings.
#pragma once

#include "OutputFormat.h"
#include "SoundFile.h"

#include <filesystem>
#include <memory>

class AudioFileWriter {
public:
    // Null with the failure filled in when the file cannot be made. Messages
    // name the file `displayName`, the path the user asked for.
    static std::unique_ptr<AudioFileWriter> create(const std::filesystem::path& path, const std::string& displayName,
                                                   const OutputFormat& format, int sampleRate, Failure& failure);

    bool write(const float* interleaved, int32_t frames, Failure& failure);
    // Flushes and closes; false when the data did not all reach the file.
    bool close(Failure& failure);
    // Samples written so far whose magnitude exceeds 1 (integer encodings clip them).
    int64_t samplesBeyondFullScale() const { return beyondFullScale; }

private:
    AudioFileWriter(std::unique_ptr<SoundFile> file, std::string name) : file(std::move(file)), name(std::move(name)) {}

    std::unique_ptr<SoundFile> file;
    std::string name;
    int64_t framesWritten = 0;
    int64_t beyondFullScale = 0;
};
