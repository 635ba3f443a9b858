// dualfilter-render's command line.
#pragma once

#include "ExitCode.h"
#include "OutputFormat.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct ParameterSetting {
    std::string target; // a host name or an index, as the user typed it
    std::string value;  // as typed: checked once the parameter is known
};

// A program of the plug-in's bank, or the renderer's own demo program.
struct ProgramChoice {
    bool demo = false;
    int32_t index = 0;
};

struct RenderOptions {
    std::optional<std::filesystem::path> input; // none: the demo job
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> plugin;
    std::optional<std::filesystem::path> midiFile;
    std::optional<std::filesystem::path> plot;  // PNG of the dry and wet spectrograms
    std::optional<std::filesystem::path> panel; // PNG of the editor's panel during the render
    std::optional<std::filesystem::path> loadPreset; // .fxp or .fxb, applied before -p and -s
    std::optional<std::filesystem::path> savePreset; // the state the render starts from
    bool strict = false; // refuse a --load file with values outside DualFilter's ranges
    std::optional<ProgramChoice> program;
    std::vector<ParameterSetting> settings; // in the order given
    std::optional<double> tempo;
    int32_t blockSize = 512;
    std::optional<double> tailSeconds;
    bool resample = true;
    std::optional<Container> container;
    std::optional<Encoding> encoding;
    bool force = false; // a derived output name may replace an existing file
    bool quiet = false;
    bool help = false;
    bool list = false; // print what the plug-in offers instead of rendering
};

std::variant<RenderOptions, Failure> parseOptions(const std::vector<std::string>& arguments);

const char* helpText();
