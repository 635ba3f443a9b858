// Finding, loading and preparing the plug-in for a render, in the order a
// host goes: sample rate and block size, preset file, program, parameters, tempo, resume,
// and the pre-roll on silence a DAW has long run before its export.
#pragma once

#include "HostedEffect.h"
#include "RenderOptions.h"

#include <filesystem>
#include <memory>
#include <optional>

// The effect always works at this rate; renders run at it.
constexpr double kEffectSampleRate = 44100.0;

// DualFilter's binary beside the renderer executable.
std::filesystem::path defaultPluginPath(const char* argv0);

// Null with the failure filled in when the binary cannot be loaded or its
// audio inputs and outputs are not something the renderer can feed.
std::unique_ptr<HostedEffect> loadEffect(const std::filesystem::path& path, Failure& failure);

// `program` is what to select before the parameters, if anything.
std::optional<Failure> prepareEffect(HostedEffect& effect, const RenderOptions& options,
                                     std::optional<ProgramChoice> program);
