#include "DemoJob.h"

#include "BufferStream.h"
#include "DemoSynth.h"
#include "EffectSetup.h"
#include "EffectStream.h"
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
    auto effect = loadEffect(pluginPath, failure);
    if (!effect)
        return failure;
    const ProgramChoice program = options.program.value_or(ProgramChoice{true, 0});
    if (auto setupFailure = prepareEffect(*effect, options, program))
        return setupFailure;

    const std::vector<float> samples = synthesiseDemo();
    const int rate = static_cast<int>(kDemoSampleRate);
    const int64_t tailFrames = std::llround(options.tailSeconds.value_or(kDemoTailSeconds) * kDemoSampleRate);
    std::vector<std::filesystem::path> inputs{pluginPath};
    if (options.midiFile)
        inputs.push_back(*options.midiFile);

    BufferStream drySource(samples);
    TailStream dry(drySource, tailFrames);
    if (auto writeFailure = writeStreamToFile(dry, {dryPath, *format, rate}, inputs, console))
        return writeFailure;
    console.note("wrote " + dryPath.string() + " (the demo, dry)");

    BufferStream wetSource(samples);
    TailStream wetInput(wetSource, tailFrames);
    const EventTimeline timeline = midi ? EventTimeline(*midi, kEffectSampleRate, options.tempo) : EventTimeline();
    EffectStream wet(*effect, wetInput, options.blockSize, timeline);
    if (auto writeFailure = writeStreamToFile(wet, {wetPath, *format, rate}, inputs, console))
        return writeFailure;
    console.note("wrote " + wetPath.string() + " (the demo through " +
                 (program.demo ? std::string("the demo program") : "program " + std::to_string(program.index)) +
                 ")");
    return std::nullopt;
}
