// What the output file is: container and sample encoding, from the options,
// the output's extension and the input's encoding.
#pragma once

#include "ExitCode.h"

#include <filesystem>
#include <optional>
#include <string>

enum class Container { wav, flac };
enum class Encoding { pcm16, pcm24, float32 };

struct OutputFormat {
    Container container = Container::wav;
    Encoding encoding = Encoding::pcm24;

    int sndfileFormat() const;
    std::string describe() const; // "24-bit WAV"
};

std::optional<Container> containerNamed(const std::string& name);       // "wav", "flac"
std::optional<Encoding> encodingNamed(const std::string& name);          // "16", "24", "float"
std::optional<Container> containerForExtension(const std::filesystem::path& path);

// Picks the format: an explicit choice wins; otherwise the container comes
// from the extension and the encoding follows the input's (libsndfile subtype,
// 0 for none) where the container holds it, else 24-bit.
std::optional<OutputFormat> chooseOutputFormat(const std::filesystem::path& output, std::optional<Container> container,
                                               std::optional<Encoding> encoding, int inputEncoding, Failure& failure);
