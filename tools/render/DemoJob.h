// The job without an input file: the built-in demo material written dry and
// through the demo program (or the program the options choose).
#pragma once

#include "Console.h"
#include "RenderOptions.h"

#include <filesystem>
#include <optional>

// Writes "dualfilter-demo.wav" in the current directory, or the --output
// file, and the dry copy beside it as NAME-dry.EXT.
std::optional<Failure> renderDemo(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                  const Console& console);
