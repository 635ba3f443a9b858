/*
 * Settles which container and sample encoding the output gets, and answers questions about
 * containers by name, extension or libsndfile type. The table kContainers holds one row per
 * container, and names, extensions and capabilities are looked up there. chooseOutputFormat picks
 * the container first, because its row then decides which encodings are acceptable;
 * OutputFormat::sndfileFormat turns the resulting pair into libsndfile's format word.
 */
#include "OutputFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>

namespace {

// A new Container needs a row in kContainers, because recordOf takes for granted that its search
// succeeds. The order of the rows is the order in which listedNames puts the names into messages.
struct ContainerRecord {
    Container container;
    const char* name;       // for --format
    const char* extension;  // the one written
    const char* otherNames; // other extensions it is known by, blank-separated
    const char* shown;      // for people
    int sndfileMajor;
    bool holdsFloat;
    bool lossy; // no bit depth to choose
    bool streams; // writable without going back to the header
};

// clang-format off
constexpr ContainerRecord kContainers[] = {
    {Container::wav,  "wav",  ".wav",  ".wave",      "WAV",        SF_FORMAT_WAV,  true,  false, true },
    {Container::w64,  "w64",  ".w64",  "",           "Wave64",     SF_FORMAT_W64,  true,  false, false},
    {Container::aiff, "aiff", ".aiff", ".aif .aifc", "AIFF",       SF_FORMAT_AIFF, true,  false, false},
    {Container::au,   "au",   ".au",   ".snd",       "AU",         SF_FORMAT_AU,   true,  false, true },
    {Container::caf,  "caf",  ".caf",  "",           "CAF",        SF_FORMAT_CAF,  true,  false, false},
    {Container::flac, "flac", ".flac", "",           "FLAC",       SF_FORMAT_FLAC, false, false, true },
    {Container::ogg,  "ogg",  ".ogg",  ".oga",       "Ogg Vorbis", SF_FORMAT_OGG,  false, true, true },
};
// clang-format on

const ContainerRecord& recordOf(Container container)
{
    return *std::find_if(std::begin(kContainers), std::end(kContainers),
                         [&](const ContainerRecord& record) { return record.container == container; });
}

std::string lowerCase(std::string text)
{
    // std::tolower needs a value in the range of unsigned char; a negative plain char would be
    // undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool hasExtension(const ContainerRecord& record, const std::string& extension)
{
    // Blanks on both sides make the search match whole names: ".aif" is found in " .aif .aifc ",
    // ".ai" is not. An empty extension is refused first, since it would turn into two blanks and
    // match the rows that have no other names.
    const std::string others = std::string(" ") + record.otherNames + " ";
    return !extension.empty() && (extension == record.extension || others.find(" " + extension + " ") != std::string::npos);
}

} // namespace

int OutputFormat::sndfileFormat() const
{
    const ContainerRecord& record = recordOf(container);
    // A lossy container takes the Vorbis subtype whatever `encoding` says, so the value
    // chooseOutputFormat leaves there has no effect.
    if (record.lossy)
        return record.sndfileMajor | SF_FORMAT_VORBIS;
    switch (encoding) {
    case Encoding::pcm16:
        return record.sndfileMajor | SF_FORMAT_PCM_16;
    case Encoding::pcm24:
        return record.sndfileMajor | SF_FORMAT_PCM_24;
    case Encoding::float32:
        break;
    }
    return record.sndfileMajor | SF_FORMAT_FLOAT;
}

std::string OutputFormat::describe() const
{
    const ContainerRecord& record = recordOf(container);
    if (record.lossy)
        return std::string(record.shown) + (channels == 1 ? " mono" : "");
    const char* bits = encoding == Encoding::pcm16 ? "16-bit" : encoding == Encoding::pcm24 ? "24-bit" : "32-bit float";
    return std::string(bits) + " " + record.shown + (channels == 1 ? " mono" : "");
}

std::optional<Container> containerNamed(const std::string& name)
{
    for (const ContainerRecord& record : kContainers)
        if (lowerCase(name) == record.name)
            return record.container;
    return std::nullopt;
}

// An exact match, unlike containerNamed, which ignores case: "FLOAT" names no encoding.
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
    const std::string extension = lowerCase(path.extension().string());
    for (const ContainerRecord& record : kContainers)
        if (hasExtension(record, extension))
            return record.container;
    return std::nullopt;
}

std::optional<Container> containerOfSndfileFormat(int format)
{
    // The mask strips the sample encoding and byte order from the word, so a WAV input finds the
    // wav row whatever its samples are.
    for (const ContainerRecord& record : kContainers)
        if ((format & SF_FORMAT_TYPEMASK) == record.sndfileMajor)
            return record.container;
    return std::nullopt;
}

const char* extensionOf(Container container)
{
    return recordOf(container).extension;
}

namespace {

std::string listedNames(bool streamingOnly)
{
    std::vector<const char*> names;
    for (const ContainerRecord& record : kContainers)
        if (record.streams || !streamingOnly)
            names.push_back(record.name);
    std::string text;
    // The first name gets no separator, the last one " or " and those between a comma; testing for
    // the first before the last keeps a single name bare. The streaming list comes out as "wav,
    // au, flac or ogg".
    for (size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

} // namespace

std::string containerNames()
{
    return listedNames(false);
}

bool canStream(Container container)
{
    return recordOf(container).streams;
}

std::string streamableContainerNames()
{
    return listedNames(true);
}

bool isStreamOutput(const std::filesystem::path& output)
{
    if (output == "-")
        return true;
    std::error_code ignored;
    // A path that does not exist, or whose status cannot be read, counts as no stream: the
    // error_code form reports that through the status instead of throwing.
    const auto status = std::filesystem::status(output, ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

std::optional<OutputFormat> chooseOutputFormat(const std::filesystem::path& output, std::optional<Container> container,
                                               std::optional<Encoding> encoding, int inputFormat, Failure& failure)
{
    OutputFormat format;
    const auto fromExtension = containerForExtension(output);
    // A conflict takes two known containers: an unknown extension, as in "mix.raw", goes with any
    // explicit one.
    if (container && fromExtension && *container != *fromExtension) {
        failure = {ExitCode::usage, "--format " + std::string(recordOf(*container).name) + " does not match the name " +
                                        output.string() + ": give it a " + extensionOf(*container) +
                                        " name, or leave --format out"};
        return std::nullopt;
    }
    if (auto chosen = container ? container : fromExtension) {
        format.container = *chosen;
    } else if (auto ofInput = containerOfSndfileFormat(inputFormat); isStreamOutput(output) && ofInput) {
        format.container = *ofInput;
    } else {
        failure = {ExitCode::usage, "cannot tell the output format of '" + output.string() + "': name it " +
                                        "with the extension of a format, or give --format " + containerNames()};
        return std::nullopt;
    }
    const ContainerRecord& record = recordOf(format.container);
    const int inputEncoding = inputFormat & SF_FORMAT_SUBMASK;
    if (encoding) {
        // An explicit encoding that the container cannot hold is refused, whereas float samples
        // taken over from the input give way to 24-bit further down.
        if (record.lossy) {
            failure = {ExitCode::usage, std::string(record.shown) + " is lossy and has no bit depth: leave --bits out"};
            return std::nullopt;
        }
        if (!record.holdsFloat && *encoding == Encoding::float32) {
            failure = {ExitCode::usage, std::string(record.shown) + " holds 16 or 24-bit samples: use --bits 16 or 24, "
                                                                    "or a .wav output"};
            return std::nullopt;
        }
        format.encoding = *encoding;
    } else if (inputEncoding == SF_FORMAT_PCM_16 || inputEncoding == SF_FORMAT_PCM_S8 ||
               inputEncoding == SF_FORMAT_PCM_U8) {
        // Eight-bit input is widened to 16-bit, as Encoding offers nothing smaller.
        format.encoding = Encoding::pcm16;
    } else if ((inputEncoding == SF_FORMAT_FLOAT || inputEncoding == SF_FORMAT_DOUBLE) && record.holdsFloat) {
        format.encoding = Encoding::float32;
    } else {
        // Reached by 24 and 32-bit PCM, by Vorbis input and by float input whose container holds
        // no float: a float WAV rendered to FLAC becomes 24-bit.
        format.encoding = Encoding::pcm24;
    }
    return format;
}
