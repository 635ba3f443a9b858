#include "DemoJob.h"

#include "BufferStream.h"
#include "DemoSynth.h"
#include "EffectSetup.h"
#include "EffectStream.h"
#include "PanelTap.h"
#include "PresetOption.h"
#include "SpectrogramPlot.h"
#include "SpectrogramTap.h"
#include "StreamToFile.h"
#include "TailStream.h"

#include <sndfile.h>

#include <cmath>

namespace {

constexpr double kDemoTailSeconds = 1.0;

std::filesystem::path dryCopyPath(const std::filesystem::path& wet)
{
    return wet.parent_path() / (wet.stem().string() + "-dry" + wet.extension().string());
}

} // namespace

std::optional<Failure> renderDemo(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                  const Console& console)
{
    Failure failure;
    std::optional<MidiSequence> midi;
    if (options.midiFile && !(midi = readMidiFile(*options.midiFile, failure)))
        return failure;
    const std::filesystem::path wetPath = options.output.value_or("dualfilter-demo.wav");
    const std::filesystem::path dryPath = dryCopyPath(wetPath);
    const auto format = chooseOutputFormat(wetPath, options.container, options.encoding, SF_FORMAT_PCM_24, failure);
    if (!format)
        return failure;
    std::vector<std::filesystem::path> inputs{pluginPath};
    if (options.midiFile)
        inputs.push_back(*options.midiFile);
    if (options.loadPreset)
        inputs.push_back(*options.loadPreset);
    std::unique_ptr<SafeOutput> plotOutput;
    if (options.plot && !(plotOutput = beginPlot(*options.plot, inputs, {dryPath, wetPath}, failure)))
        return failure;
    std::unique_ptr<SafeOutput> panelOutput;
    if (options.panel &&
        !(panelOutput = beginPanelPicture(*options.panel, inputs, {dryPath, wetPath}, options.plot, failure)))
        return failure;
    std::unique_ptr<SafeOutput> presetOutput;
    if (options.savePreset && !(presetOutput = beginPresetSave(options, inputs, {dryPath, wetPath}, failure)))
        return failure;
    auto effect = loadEffect(pluginPath, failure);
    if (!effect)
        return failure;
    // A loaded preset is what the demo plays, unless -p says otherwise.
    const std::optional<ProgramChoice> program =
        options.loadPreset ? options.program : options.program.value_or(ProgramChoice{true, 0});
    if (auto setupFailure = prepareEffect(*effect, options, program))
        return setupFailure;
    const int32_t played = static_cast<int32_t>(effect->dispatch(effGetProgram));

    const std::vector<float> samples = synthesiseDemo();
    const int rate = static_cast<int>(kDemoSampleRate);
    const int64_t tailFrames = std::llround(options.tailSeconds.value_or(kDemoTailSeconds) * kDemoSampleRate);

    std::unique_ptr<Spectrogram> drySpectrogram, wetSpectrogram;
    if (options.plot) {
        const auto frames = static_cast<int64_t>(samples.size() / 2) + tailFrames;
        drySpectrogram = std::make_unique<Spectrogram>(frames, rate, kPlotColumns);
        wetSpectrogram = std::make_unique<Spectrogram>(frames, rate, kPlotColumns);
    }

    BufferStream drySource(samples);
    TailStream dryWithTail(drySource, tailFrames);
    SpectrogramTap dry(dryWithTail, drySpectrogram.get());
    if (auto writeFailure = writeStreamToFile(dry, {dryPath, *format, rate}, inputs, console))
        return writeFailure;
    console.note("wrote " + dryPath.string() + " (the demo, dry)");

    BufferStream wetSource(samples);
    TailStream wetInput(wetSource, tailFrames);
    const EventTimeline timeline = midi ? EventTimeline(*midi, kEffectSampleRate, options.tempo) : EventTimeline();
    EffectStream effectOutput(*effect, wetInput, options.blockSize, timeline);
    std::unique_ptr<PanelCapture> panel;
    if (options.panel)
        panel = std::make_unique<PanelCapture>(*effect);
    PanelTap panelTap(effectOutput, panel.get());
    SpectrogramTap wet(panelTap, wetSpectrogram.get());
    if (auto writeFailure = writeStreamToFile(wet, {wetPath, *format, rate}, inputs, console))
        return writeFailure;
    console.note("wrote " + wetPath.string() + " (the demo through " +
                 (program && program->demo ? std::string("the demo program") : "program " + std::to_string(played)) +
                 ")");
    if (panelOutput) {
        if (auto panelFailure = writePanelPicture(*panelOutput, *options.panel, panelTap.picture()))
            return panelFailure;
        console.note("wrote " + options.panel->string() + " (the editor's panel)");
    }
    if (plotOutput) {
        if (auto plotFailure = writeSpectrogramPlot(*plotOutput, *options.plot, {*drySpectrogram, "dry: " + dryPath.string()},
                                                    {*wetSpectrogram, "wet: " + wetPath.string()}))
            return plotFailure;
        console.note("wrote " + options.plot->string() + " (the dry and wet spectrograms)");
    }
    if (presetOutput) {
        if (auto presetFailure = savePreset(*presetOutput, *options.savePreset, *effect))
            return presetFailure;
        console.note("wrote " + options.savePreset->string() + " (the state rendered with)");
    }
    return std::nullopt;
}
