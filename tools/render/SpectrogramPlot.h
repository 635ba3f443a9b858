// --plot: the dry and the wet spectrograms one above the other, with time
// and frequency axes, as a PNG picture, so a user sees what the filter did.
#pragma once

#include "ExitCode.h"
#include "PixelBuffer.h"
#include "SafeOutput.h"
#include "Spectrogram.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Columns of the spectrograms the picture shows, one per pixel.
constexpr int kPlotColumns = 1000;

struct PlotPanel {
    const Spectrogram& spectrogram;
    std::string title;
};

PixelBuffer drawSpectrograms(const PlotPanel& dry, const PlotPanel& wet);

// The plot's output, begun before the render (beginSideOutput).
std::unique_ptr<SafeOutput> beginPlot(const std::filesystem::path& path,
                                      const std::vector<std::filesystem::path>& inputs,
                                      const std::vector<std::filesystem::path>& audioOutputs, Failure& failure);

// Draws the picture into the begun output and puts it in place.
std::optional<Failure> writeSpectrogramPlot(SafeOutput& output, const std::filesystem::path& path,
                                            const PlotPanel& dry, const PlotPanel& wet);
