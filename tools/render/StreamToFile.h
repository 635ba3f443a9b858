// Pulls a stream to its end into an output file, written safely (a stream
// output as it is rendered), with a progress bar and a stop on interruption.
#pragma once

#include "Console.h"
#include "OutputFormat.h"
#include "StereoStream.h"

#include <filesystem>
#include <optional>
#include <vector>

struct OutputFile {
    std::filesystem::path path;
    OutputFormat format;
    int sampleRate;
    bool force = false; // a read-only file may be replaced
};

// `samplesBeyondFullScale`, if given, receives how many samples exceeded full scale.
std::optional<Failure> writeStreamToFile(StereoStream& stream, const OutputFile& output,
                                         const std::vector<std::filesystem::path>& protectedFiles,
                                         const Console& console, int64_t* samplesBeyondFullScale = nullptr);
