// Several inputs rendered side by side, one plug-in instance per job, each
// as a single render would make it: one summary line per file, one progress
// line for all.
#pragma once

#include "Console.h"
#include "RenderOptions.h"

#include <filesystem>
#include <optional>

// Each input goes into the output directory under its own name (with
// --format's extension); failures are reported as they come and the others
// go on. The failure returned counts them, with the first one's exit code.
std::optional<Failure> renderBatch(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                   const Console& console);
