// --list: what the plug-in offers, after the chosen program and settings: its
// parameters (index, name, range, default, current value and display), its
// programs and DualFilter's filter types.
#pragma once

#include "HostedEffect.h"
#include "RenderOptions.h"

#include <filesystem>
#include <optional>
#include <string>

// `checked`: the binary is DualFilter, whose parameter table gives the ranges
// and defaults.
std::string listEffect(HostedEffect& effect, bool checked);

// Loads and prepares the plug-in as a render would, and prints its listing on
// the standard output.
std::optional<Failure> printListing(const RenderOptions& options, const std::filesystem::path& pluginPath);
