#include "OutputFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

int OutputFormat::sndfileFormat() const
{
    const int major = container == Container::wav ? SF_FORMAT_WAV : SF_FORMAT_FLAC;
    switch (encoding) {
    case Encoding::pcm16:
        return major | SF_FORMAT_PCM_16;
    case Encoding::pcm24:
        return major | SF_FORMAT_PCM_24;
    case Encoding::float32:
        break;
    }
    return major | SF_FORMAT_FLOAT;
}

std::string OutputFormat::describe() const
{
    const char* bits = encoding == Encoding::pcm16 ? "16-bit" : encoding == Encoding::pcm24 ? "24-bit" : "32-bit float";
    return std::string(bits) + (container == Container::wav ? " WAV" : " FLAC");
}

std::optional<Container> containerNamed(const std::string& name)
{
    if (name == "wav")
        return Container::wav;
    if (name == "flac")
        return Container::flac;
    return std::nullopt;
}

std::optional<Encoding> encodingNamed(const std::string& name)
{
    if (name == "16")
        return Encoding::pcm16;
    if (name == "24")
        return Encoding::pcm24;
    if (name == "float")
        return Encoding::float32;
    return std::nullopt;
}

std::optional<Container> containerForExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav" || extension == ".wave")
        return Container::wav;
    if (extension == ".flac")
        return Container::flac;
    return std::nullopt;
}

std::optional<OutputFormat> chooseOutputFormat(const std::filesystem::path& output, std::optional<Container> container,
                                               std::optional<Encoding> encoding, int inputEncoding, Failure& failure)
{
    OutputFormat format;
    if (container) {
        format.container = *container;
    } else if (auto fromExtension = containerForExtension(output)) {
        format.container = *fromExtension;
    } else {
        failure = {ExitCode::usage, "cannot tell the output format of '" + output.string() +
                                        "': name it .wav or .flac, or give --format wav|flac"};
        return std::nullopt;
    }
    const bool flac = format.container == Container::flac;
    if (encoding) {
        if (flac && *encoding == Encoding::float32) {
            failure = {ExitCode::usage, "FLAC holds 16 or 24-bit samples: use --bits 16 or 24, or a .wav output"};
            return std::nullopt;
        }
        format.encoding = *encoding;
    } else if (inputEncoding == SF_FORMAT_PCM_16 || inputEncoding == SF_FORMAT_PCM_S8 ||
               inputEncoding == SF_FORMAT_PCM_U8) {
        format.encoding = Encoding::pcm16;
    } else if ((inputEncoding == SF_FORMAT_FLOAT || inputEncoding == SF_FORMAT_DOUBLE) && !flac) {
        format.encoding = Encoding::float32;
    } else {
        format.encoding = Encoding::pcm24;
    }
    return format;
}
