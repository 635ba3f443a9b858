// An input file in any format libsndfile reads, as a stereo stream: a mono
// file feeds both channels.
#pragma once

#include "SoundFile.h"
#include "StereoStream.h"
#include "TemporaryFile.h"

#include <filesystem>
#include <memory>
#include <string>

class AudioFileReader : public StereoStream {
public:
    // Null with the failure filled in when the file is missing, unreadable or
    // not something the effect can take (more than two channels). "-" reads
    // standard input.
    static std::unique_ptr<AudioFileReader> open(const std::filesystem::path& path, Failure& failure);

    int sampleRate() const { return info.samplerate; }
    // libsndfile's format word of the file (SF_FORMAT_WAV | SF_FORMAT_PCM_16 and so on).
    int format() const { return info.format; }
    // What the user should know about the file although it can be rendered;
    // a file found cut off while it is read says so here too.
    const std::optional<std::string>& warning() const { return damage; }

    int64_t length() const override { return info.frames; }
    int32_t read(float* interleaved, int32_t frames) override;
    std::optional<Failure> failure() const override { return readFailure; }

private:
    AudioFileReader(std::unique_ptr<SoundFile> file, const SF_INFO& info, std::string name,
                    std::unique_ptr<TemporaryFile> standardInput, std::optional<std::string> damage)
        : standardInput(std::move(standardInput)), file(std::move(file)), info(info), name(std::move(name)),
          damage(std::move(damage))
    {
    }

    std::unique_ptr<TemporaryFile> standardInput; // its copy, outliving the file read from it
    std::unique_ptr<SoundFile> file;
    SF_INFO info;
    std::string name; // for messages
    std::optional<std::string> damage;
    int64_t framesFromFile = 0; // silence included, once the file fell short
    bool cutOff = false;
    std::optional<Failure> readFailure;
};
