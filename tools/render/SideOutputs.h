// The files a render writes beside its audio: --plot's spectrograms, --panel's
// picture and --save's preset. Each is claimed before the render, so that a
// name that cannot be written fails before any work, and put in place after
// the audio.
#pragma once

#include "Console.h"
#include "PanelTap.h"
#include "RenderOptions.h"
#include "SafeOutput.h"
#include "Spectrogram.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HostedEffect;

// Every file a render reads (the input, the plug-in, the MIDI file, the
// preset to load): no output may replace one of them.
std::vector<std::filesystem::path> filesRead(const RenderOptions& options, const std::filesystem::path& pluginPath);

class SideOutputs {
public:
    // Claims the files the options ask for; false, with `failure` set, when
    // one cannot be written or would replace an input or an audio output.
    bool claim(const RenderOptions& options, const std::vector<std::filesystem::path>& inputs,
               const std::vector<std::filesystem::path>& audioOutputs, Failure& failure);

    // The dry and wet spectrograms of a render of `frames` at `rate`, when
    // --plot asks for them; null otherwise.
    void prepareSpectrograms(int64_t frames, int rate);
    Spectrogram* drySpectrogram() const { return dry.get(); }
    Spectrogram* wetSpectrogram() const { return wet.get(); }

    // What takes the panel's picture during the render, when --panel asks
    // for one; null otherwise. It holds the effect's editor open, so the
    // caller keeps it for no longer than the effect.
    std::unique_ptr<PanelCapture> panelCapture(HostedEffect& effect) const;

    // Takes the state --save writes: the one the render starts from, before
    // any MIDI moves it.
    std::optional<Failure> keepStartingState(const RenderOptions& options, HostedEffect& effect);

    // Writes the claimed files from the finished render: the panel as `panel`
    // saw it, the spectrograms under the names of the audio they show, the
    // state kept before it.
    std::optional<Failure> finish(const RenderOptions& options, PanelTap& panel, const std::string& dryName,
                                  const std::string& wetName, const Console& console);

private:
    std::unique_ptr<SafeOutput> plotOutput;
    std::unique_ptr<SafeOutput> panelOutput;
    std::unique_ptr<SafeOutput> presetOutput;
    std::vector<uint8_t> startingState;
    std::unique_ptr<Spectrogram> dry;
    std::unique_ptr<Spectrogram> wet;
};
