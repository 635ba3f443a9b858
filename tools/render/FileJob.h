// The renderer's main job: an input file through the plug-in into an output file.
#pragma once

#include "Console.h"
#include "RenderOptions.h"

#include <filesystem>
#include <optional>

// Without OUTPUT it writes INPUT's name with "-dualfilter" added, beside it,
// in INPUT's format where the renderer writes it (else WAV) or --format's; it
// does not replace an existing file by that name without --force.
std::optional<Failure> renderFile(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                  const Console& console);
