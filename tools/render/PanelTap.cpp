/*
 * Passes audio through unchanged while it idles the plug-in's panel and keeps the picture from the
 * loudest window so far. PanelTap::read does both as blocks flow by; picture belongs after the
 * stream has run, and tries once more when no picture was taken. writePanelPicture then writes the
 * pixels to the output's temporary path and commits it last, so a failed write is not committed.
 */
#include "PanelTap.h"

#include "PngWriter.h"
#include "SpectrogramPlot.h"

#include <cmath>

namespace {

// A host's idle rate: about 40 times a second.
constexpr int32_t kFramesPerIdle = 1102;

} // namespace

int32_t PanelTap::read(float* interleaved, int32_t frames)
{
    const int32_t got = source.read(interleaved, frames);
    if (!capture)
        return got;
    for (int32_t i = 0; i < 2 * got; ++i)
        windowPeak = std::fmax(windowPeak, std::fabs(interleaved[i]));
    framesSinceIdle += got;
    // A block longer than the window still brings one idle per read, not several.
    if (framesSinceIdle >= kFramesPerIdle) {
        framesSinceIdle = 0;
        capture->idle();
        // loudestPeak starts at -1, so even a silent first window asks for a picture. It rises
        // only when take succeeds, so after a failure a later, quieter window can still supply
        // one.
        if (windowPeak > loudestPeak && capture->take(taken))
            loudestPeak = windowPeak;
        windowPeak = 0.0f;
    }
    return got;
}

const PanelPicture& PanelTap::picture()
{
    if (capture && taken.pixels.empty()) {
        capture->idle();
        capture->take(taken);
    }
    return taken;
}

std::unique_ptr<SafeOutput> beginPanelPicture(const std::filesystem::path& path,
                                              const std::vector<std::filesystem::path>& inputs,
                                              std::vector<std::filesystem::path> audioOutputs,
                                              const std::optional<std::filesystem::path>& plot, Failure& failure)
{
    if (plot)
        audioOutputs.push_back(*plot);
    return beginSideOutput("--panel", path, inputs, audioOutputs, "name the picture FILE.png", failure);
}

std::optional<Failure> writePanelPicture(SafeOutput& output, const std::filesystem::path& path,
                                         const PanelPicture& picture)
{
    if (picture.pixels.empty())
        return Failure{ExitCode::pluginUnusable, "--panel " + path.string() + ": the plug-in shows no panel"};
    PixelBuffer pixels(picture.width, picture.height);
    pixels.pixels = picture.pixels;
    Failure failure;
    if (!writePng(output.temporaryPath().c_str(), pixels))
        return Failure{ExitCode::outputUnwritable, "cannot write the panel picture " + path.string()};
    if (!output.commit(failure))
        return failure;
    return std::nullopt;
}
