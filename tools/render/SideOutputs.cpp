/*
 * Carries the side files through a render in fixed steps: claim() first, then
 * prepareSpectrograms() and keepStartingState() before the audio runs, and finish() after it.
 * Whether an output was claimed decides if the later steps do anything for it. The same options
 * must be passed throughout, since finish() reads the paths that claim() found set.
 */
#include "SideOutputs.h"

#include "PresetOption.h"
#include "SpectrogramPlot.h"

// The plug-in's path comes as an argument because the options hold one only if the user named it.
std::vector<std::filesystem::path> filesRead(const RenderOptions& options, const std::filesystem::path& pluginPath)
{
    std::vector<std::filesystem::path> inputs;
    if (options.input)
        inputs.push_back(*options.input);
    inputs.push_back(pluginPath);
    if (options.midiFile)
        inputs.push_back(*options.midiFile);
    if (options.loadPreset)
        inputs.push_back(*options.loadPreset);
    return inputs;
}

bool SideOutputs::claim(const RenderOptions& options, const std::vector<std::filesystem::path>& inputs,
                        const std::vector<std::filesystem::path>& audioOutputs, Failure& failure)
{
    // The assignment runs only when the option is given, so a null pointer afterwards means the
    // claim failed, not that nothing was asked for.
    if (options.plot && !(plotOutput = beginPlot(*options.plot, inputs, audioOutputs, failure)))
        return false;
    // The plot's path goes along separately, as the list of audio outputs is passed on unchanged
    // and does not gain it.
    if (options.panel &&
        !(panelOutput = beginPanelPicture(*options.panel, inputs, audioOutputs, options.plot, failure)))
        return false;
    if (options.savePreset && !(presetOutput = beginPresetSave(options, inputs, audioOutputs, failure)))
        return false;
    return true;
}

void SideOutputs::prepareSpectrograms(int64_t frames, int rate)
{
    // Without a claimed plot both spectrograms stay null, which is what their accessors then
    // return. With one, this must run before finish(), which dereferences both.
    if (!plotOutput)
        return;
    dry = std::make_unique<Spectrogram>(frames, rate, kPlotColumns);
    wet = std::make_unique<Spectrogram>(frames, rate, kPlotColumns);
}

std::unique_ptr<PanelCapture> SideOutputs::panelCapture(HostedEffect& effect) const
{
    return panelOutput ? std::make_unique<PanelCapture>(effect) : nullptr;
}

std::optional<Failure> SideOutputs::keepStartingState(const RenderOptions& options, HostedEffect& effect)
{
    if (!presetOutput)
        return std::nullopt;
    auto state = presetOfState(*options.savePreset, effect);
    if (auto* failure = std::get_if<Failure>(&state))
        return *failure;
    // Held as bytes until finish(), because the effect's state may have moved by then.
    startingState = std::move(std::get<std::vector<uint8_t>>(state));
    return std::nullopt;
}

// Puts the files in place one after another and stops at the first failure; those already written
// stay, and their notes have been printed.
std::optional<Failure> SideOutputs::finish(const RenderOptions& options, PanelTap& panel, const std::string& dryName,
                                           const std::string& wetName, const Console& console)
{
    if (panelOutput) {
        if (auto failure = writePanelPicture(*panelOutput, *options.panel, panel.picture()))
            return failure;
        console.note("wrote " + options.panel->string() + " (the editor's panel)");
    }
    if (plotOutput) {
        if (auto failure = writeSpectrogramPlot(*plotOutput, *options.plot, {*dry, "dry: " + dryName},
                                                {*wet, "wet: " + wetName}))
            return failure;
        console.note("wrote " + options.plot->string() + " (the dry and wet spectrograms)");
    }
    if (presetOutput) {
        if (auto failure = savePreset(*presetOutput, *options.savePreset, startingState))
            return failure;
        console.note("wrote " + options.savePreset->string() + " (the state the render started from)");
    }
    return std::nullopt;
}
