// What the output file is: container and sample encoding, from the options,
// the output's extension and the input's own format.
#pragma once

#include "ExitCode.h"

#include <filesystem>
#include <optional>
#include <string>

// The containers libsndfile writes that the renderer offers.
enum class Container { wav, w64, aiff, au, caf, flac, ogg };
enum class Encoding { pcm16, pcm24, float32 };

struct OutputFormat {
    Container container = Container::wav;
    Encoding encoding = Encoding::pcm24; // Ogg Vorbis is lossy and has none
    int channels = 2;                    // 1: the stereo result mixed down

    int sndfileFormat() const;
    std::string describe() const; // "24-bit WAV", "Ogg Vorbis"
};

std::optional<Container> containerNamed(const std::string& name);       // "wav", "flac", ...
std::optional<Encoding> encodingNamed(const std::string& name);          // "16", "24", "float"
std::optional<Container> containerForExtension(const std::filesystem::path& path);
// The container of an input in libsndfile's format word, where the renderer writes it.
std::optional<Container> containerOfSndfileFormat(int format);
// ".wav", ".flac", ...
const char* extensionOf(Container container);
// "wav, w64, aiff, au, caf, flac or ogg"
std::string containerNames();
// Whether the container can be written as a stream, without going back.
bool canStream(Container container);
// The names of those that can.
std::string streamableContainerNames();

// Picks the format: an explicit choice wins, but must agree with an extension
// that names a container; otherwise the container comes from the extension,
// and for a stream without one ("-", a device, a FIFO) from the input. The encoding follows the input's (libsndfile's
// format word) where the container holds it, else 24-bit.
std::optional<OutputFormat> chooseOutputFormat(const std::filesystem::path& output, std::optional<Container> container,
                                               std::optional<Encoding> encoding, int inputFormat, Failure& failure);
// True for "-" and for an existing device or FIFO (links followed).
bool isStreamOutput(const std::filesystem::path& output);
