// --load and --save: preset files (.fxp, .fxb) moved into and out of the
// effect as a host moves them, through its binary interface.
#pragma once

#include "ExitCode.h"
#include "HostedEffect.h"
#include "RenderOptions.h"
#include "SafeOutput.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// A .fxb replaces the bank (and selects its current program); a .fxp goes
// into program `slot`. Into DualFilter (`checked`), values outside their
// parameters' ranges are named as warnings, or refused when `strict`.
std::optional<Failure> loadPreset(HostedEffect& effect, const std::filesystem::path& path, int32_t slot, bool checked,
                                  bool strict);

// The preset's output, begun before the render so that a name that would
// replace an input or another output fails before anything is written.
// `audioOutputs` and the pictures are the other outputs.
std::unique_ptr<SafeOutput> beginPresetSave(const RenderOptions& options,
                                            const std::vector<std::filesystem::path>& inputs,
                                            std::vector<std::filesystem::path> audioOutputs, Failure& failure);

// The file --save writes of the effect's state as it is now: the bank if the
// name ends in .fxb, else the current program.
std::variant<std::vector<uint8_t>, Failure> presetOfState(const std::filesystem::path& path, HostedEffect& effect);

std::optional<Failure> savePreset(SafeOutput& output, const std::filesystem::path& path,
                                  const std::vector<uint8_t>& bytes);
