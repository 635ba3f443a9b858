// --panel: a picture of the editor's panel during the render. The editor is
// open (without a window) while the effect's output flows through the tap; it
// idles as a host's would, and the picture is taken at the loudest moment, so
// the level meters show the sound.
#pragma once

#include "ExitCode.h"
#include "PanelCapture.h"
#include "SafeOutput.h"
#include "StereoStream.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class PanelTap : public StereoStream {
public:
    // Without a capture the tap only passes the stream on.
    PanelTap(StereoStream& source, PanelCapture* capture) : source(source), capture(capture) {}

    int64_t length() const override { return source.length(); }
    int32_t read(float* interleaved, int32_t frames) override;
    std::optional<Failure> failure() const override { return source.failure(); }

    // The picture taken; also one when the stream held no sound.
    const PanelPicture& picture();

private:
    StereoStream& source;
    PanelCapture* capture;
    PanelPicture taken;
    int32_t framesSinceIdle = 0;
    float windowPeak = 0.0f;
    float loudestPeak = -1.0f;
};

// The picture's output, begun before the render like the plot's; it may
// replace none of the audio outputs nor the plot.
std::unique_ptr<SafeOutput> beginPanelPicture(const std::filesystem::path& path,
                                              const std::vector<std::filesystem::path>& inputs,
                                              std::vector<std::filesystem::path> audioOutputs,
                                              const std::optional<std::filesystem::path>& plot, Failure& failure);

std::optional<Failure> writePanelPicture(SafeOutput& output, const std::filesystem::path& path,
                                         const PanelPicture& picture);
