// The job without an input file: the built-in demo material written dry and
// through the demo program (or the program the options choose).
#pragma once

#include "Console.h"
#include "RenderOptions.h"

#include <filesystem>
#include <optional>

// "dualfilter-demo.wav" in the current directory unless --output names another.
std::filesystem::path demoOutputPath(const RenderOptions& options);
// The dry copy beside the wet file: NAME-dry.EXT.
std::filesystem::path dryCopyPath(const std::filesystem::path& wet);

std::optional<Failure> renderDemo(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                  const Console& console);
