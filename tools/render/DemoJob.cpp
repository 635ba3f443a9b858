/*
 * Renders the same synthesised samples twice, first dry and then through the effect. Options, MIDI
 * file and output paths are checked before the plug-in is loaded, so mistakes there cost no
 * render. Each pass is a chain of streams that hold references to one another, and
 * writeStreamToFile pulls frames through its last link. SideOutputs accompanies both passes: it
 * claims its files first, collects data through the taps and finishes after the wet file is
 * written.
 */
#include "DemoJob.h"

#include "BufferStream.h"
#include "DemoSynth.h"
#include "EffectSetup.h"
#include "EffectStream.h"
#include "PanelTap.h"
#include "SideOutputs.h"
#include "SpectrogramTap.h"
#include "StreamToFile.h"
#include "TailStream.h"

#include <sndfile.h>

#include <cmath>

namespace {

constexpr double kDemoTailSeconds = 1.0;

std::filesystem::path dryCopyPath(const std::filesystem::path& wet)
{
    // Only the last extension is split off: "out/take.1.wav" becomes "out/take.1-dry.wav".
    return wet.parent_path() / (wet.stem().string() + "-dry" + wet.extension().string());
}

} // namespace

std::optional<Failure> renderDemo(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                  const Console& console)
{
    Failure failure;
    std::optional<MidiSequence> midi;
    // Without a MIDI file midi stays empty, and the wet pass gets an empty timeline.
    if (options.midiFile && !(midi = readMidiFile(*options.midiFile, failure)))
        return failure;
    const std::filesystem::path wetPath = options.output.value_or("dualfilter-demo.wav");
    const std::filesystem::path dryPath = dryCopyPath(wetPath);
    const auto format = chooseOutputFormat(wetPath, options.container, options.encoding, SF_FORMAT_PCM_24, failure);
    if (!format)
        return failure;
    const std::vector<std::filesystem::path> inputs = filesRead(options, pluginPath);
    SideOutputs sideOutputs;
    if (!sideOutputs.claim(options, inputs, {dryPath, wetPath}, failure))
        return failure;
    auto effect = loadEffect(pluginPath, failure);
    if (!effect)
        return failure;
    // A loaded preset is what the demo plays, unless -p says otherwise.
    const std::optional<ProgramChoice> program =
        options.loadPreset ? options.program : options.program.value_or(ProgramChoice{true, 0});
    if (auto setupFailure = prepareEffect(*effect, options, program))
        return setupFailure;
    // Called before any audio runs through the effect, since rendering may change its state.
    if (auto stateFailure = sideOutputs.keepStartingState(options, *effect))
        return stateFailure;
    // Read before the render, so the closing note names the program held at this point.
    const int32_t played = static_cast<int32_t>(effect->dispatch(effGetProgram));

    const std::vector<float> samples = synthesiseDemo();
    const int rate = static_cast<int>(kDemoSampleRate);
    const int64_t tailFrames = std::llround(options.tailSeconds.value_or(kDemoTailSeconds) * kDemoSampleRate);

    // Samples are interleaved stereo, so half their count is the frames; the tail is added because
    // both passes include it.
    sideOutputs.prepareSpectrograms(static_cast<int64_t>(samples.size() / 2) + tailFrames, rate);

    BufferStream drySource(samples);
    TailStream dryWithTail(drySource, tailFrames);
    SpectrogramTap dry(dryWithTail, sideOutputs.drySpectrogram());
    if (auto writeFailure = writeStreamToFile(dry, {dryPath, *format, rate}, inputs, console))
        return writeFailure;
    console.note("wrote " + dryPath.string() + " (the demo, dry)");

    // The dry pass has used up its source, so the wet pass starts a new one over the same samples,
    // with the same tail to keep both files equally long at the input.
    BufferStream wetSource(samples);
    TailStream wetInput(wetSource, tailFrames);
    const EventTimeline timeline = midi ? EventTimeline(*midi, kEffectSampleRate, options.tempo) : EventTimeline();
    EffectStream effectOutput(*effect, wetInput, options.blockSize, timeline);
    // The capture may be null; it is owned here and must outlive the tap that gets the bare
    // pointer.
    const std::unique_ptr<PanelCapture> panel = sideOutputs.panelCapture(*effect);
    PanelTap panelTap(effectOutput, panel.get());
    SpectrogramTap wet(panelTap, sideOutputs.wetSpectrogram());
    if (auto writeFailure = writeStreamToFile(wet, {wetPath, *format, rate}, inputs, console))
        return writeFailure;
    console.note("wrote " + wetPath.string() + " (the demo through " +
                 (program && program->demo ? std::string("the demo program") : "program " + std::to_string(played)) +
                 ")");
    return sideOutputs.finish(options, panelTap, dryPath.string(), wetPath.string(), console);
}
