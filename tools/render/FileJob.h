// The renderer's main job: an input file through the plug-in into an output file.
#pragma once

#include "Console.h"
#include "RenderOptions.h"

#include <filesystem>
#include <optional>

// Without OUTPUT it writes INPUT's name with "-dualfilter" added, beside it:
// a .wav unless the input or --format says FLAC.
std::optional<Failure> renderFile(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                  const Console& console);
