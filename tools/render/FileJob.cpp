/*
 * Runs one render from opening the input to the closing report. Most reasons to refuse the job are
 * checked before any audio is processed. The audio path is a chain of streams, each holding the
 * one before it: reader, tail, dry tap, optional conversion, effect, panel tap, optional
 * conversion back, wet tap. writeStreamToFile pulls from the last one. The side outputs are
 * claimed before the effect is loaded, fed during the render, and finished only after the main
 * file is written.
 */
#include "FileJob.h"

#include "AudioFileReader.h"
#include "EffectSetup.h"
#include "EffectStream.h"
#include "PanelTap.h"
#include "ReadAheadStream.h"
#include "RenderReport.h"
#include "ResamplingStream.h"
#include "SideOutputs.h"
#include "SpectrogramTap.h"
#include "StreamToFile.h"
#include "TailStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

std::string describeRate(int rate)
{
    return std::to_string(rate) + " Hz";
}

// INPUT's name with "-dualfilter" added, in INPUT's own format where the
// renderer writes it, else as WAV.
std::filesystem::path defaultOutputPath(const std::filesystem::path& input, std::optional<Container> container,
                                        int inputFormat)
{
    const Container chosen = container.value_or(containerOfSndfileFormat(inputFormat).value_or(Container::wav));
    return input.parent_path() / (input.stem().string() + "-dualfilter" + extensionOf(chosen));
}

// A name the user did not give may not replace a file they may still want.
std::optional<Failure> refuseDerivedClash(const std::filesystem::path& output)
{
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as an
    // existing name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(output, ignored)))
        return std::nullopt;
    return Failure{ExitCode::outputUnwritable, output.string() + " exists: give --output NAME for another file, or "
                                                                 "--force to replace it"};
}

} // namespace

std::optional<Failure> renderFile(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                  const Console& console)
{
    const auto started = std::chrono::steady_clock::now();
    Failure failure;
    const std::filesystem::path& input = *options.input;
    auto reader = AudioFileReader::open(input, failure);
    if (!reader)
        return failure;
    std::optional<MidiSequence> midi;
    // The assignment inside the condition fills midi; an empty result means that failure holds the
    // reason.
    if (options.midiFile && !(midi = readMidiFile(*options.midiFile, failure)))
        return failure;
    if (midi && !midi->damage.empty())
        console.warn(options.midiFile->string() + ": " + midi->damage);
    // Standard input has no file name from which to derive an output name.
    if (!options.output && isStandardStream(input))
        return Failure{ExitCode::usage, "reading standard input: give OUTPUT (\"-\" for standard output)"};
    const std::filesystem::path output =
        options.output.value_or(defaultOutputPath(input, options.container, reader->format()));
    if (!options.output && !options.force)
        if (auto clash = refuseDerivedClash(output))
            return clash;
    // A file cut off short of its header's length is found at open or on reading.
    const std::optional<std::string> warnedAtOpen = reader->warning();
    if (warnedAtOpen)
        console.warn(*warnedAtOpen);
    auto format = chooseOutputFormat(output, options.container, options.encoding, reader->format(), failure);
    if (!format)
        return failure;
    format->channels = options.mono ? 1 : 2;
    const std::vector<std::filesystem::path> inputs = filesRead(options, pluginPath);
    SideOutputs sideOutputs;
    if (!sideOutputs.claim(options, inputs, {output}, failure))
        return failure;
    auto effect = loadEffect(pluginPath, failure);
    if (!effect)
        return failure;
    if (auto setupFailure = prepareEffect(*effect, options, options.program))
        return setupFailure;
    // Must sit between setup and rendering: MIDI program changes during the render can move the
    // effect away from its starting state.
    if (auto stateFailure = sideOutputs.keepStartingState(options, *effect))
        return stateFailure;

    const int fileRate = reader->sampleRate();
    const bool convert = options.resample && fileRate != static_cast<int>(kEffectSampleRate);
    // The tail is added ahead of any conversion, so it is counted at the file's rate: 2 s at 48000
    // Hz is 96000 frames.
    TailStream source(*reader, std::llround(options.tailSeconds.value_or(0.0) * fileRate));
    sideOutputs.prepareSpectrograms(source.length(), fileRate);
    // This tap sits before the conversion and the wet one after the conversion back, so both
    // spectrograms see audio at the file's rate.
    SpectrogramTap dry(source, sideOutputs.drySpectrogram());
    // Points at the last stage built so far; each optional stage reads from it and then takes its
    // place.
    StereoStream* effectInput = &dry;
    std::unique_ptr<ResamplingStream> toEffectRate, toFileRate;
    if (convert) {
        toEffectRate = ResamplingStream::create(
            dry, fileRate, kEffectSampleRate,
            ResamplingStream::convertedLength(source.length(), fileRate, kEffectSampleRate), failure);
        if (!toEffectRate)
            return failure;
        effectInput = toEffectRate.get();
    }
    // Decoding and converting take as long as the effect: a core of their own.
    std::unique_ptr<ReadAheadStream> readAhead;
    // Declared after the streams it reads from, so it is destroyed before them on each return
    // below.
    if (convert)
        effectInput = (readAhead = std::make_unique<ReadAheadStream>(*effectInput)).get();
    // Events must be placed at the rate of the stream the effect reads. For a 48000 Hz file, a
    // message at 1 s falls on frame 44100 when converting and on frame 48000 when not. The
    // timeline is a named local because wet refers to its events.
    const EventTimeline timeline = midi ? EventTimeline(*midi, convert ? kEffectSampleRate : fileRate, options.tempo)
                                        : EventTimeline();
    EffectStream wet(*effect, *effectInput, options.blockSize, timeline);
    const std::unique_ptr<PanelCapture> panel = sideOutputs.panelCapture(*effect);
    PanelTap panelTap(wet, panel.get());
    StereoStream* result = &panelTap;
    // Converting back and encoding then take a core of their own too; the
    // effect runs ahead on a third thread (not with a panel capture, whose
    // editor lives on this one).
    std::unique_ptr<ReadAheadStream> effectAhead;
    if (convert && !panel)
        result = (effectAhead = std::make_unique<ReadAheadStream>(panelTap)).get();
    if (convert) {
        // Asks for the source's own length instead of converting a length a second time, so that
        // rounding cannot make the output longer or shorter than the source.
        toFileRate = ResamplingStream::create(*result, kEffectSampleRate, fileRate, source.length(), failure);
        if (!toFileRate)
            return failure;
        result = toFileRate.get();
    }

    const std::string inputName = input.string();
    if (!convert && fileRate != static_cast<int>(kEffectSampleRate)) {
        char factor[32];
        // A 48000 Hz file gives 1.088.
        std::snprintf(factor, sizeof factor, "%.4g", fileRate / kEffectSampleRate);
        console.note(inputName + " is at " + describeRate(fileRate) +
                     ": fed to the effect unconverted (--no-resample); it works at 44100 Hz, so its cutoffs and "
                     "LFO rates come out " + factor + " times as high");
    }

    SpectrogramTap wetOutput(*result, sideOutputs.wetSpectrogram());
    RenderReport report;
    report.output = isStandardStream(output) ? "standard output" : output.string();
    report.format = *format;
    report.sampleRate = fileRate;
    report.frames = result->length();
    report.converted = convert;
    if (auto writeFailure =
            writeStreamToFile(wetOutput, {output, *format, fileRate, options.force}, inputs, console,
                              &report.samplesBeyondFullScale))
        return writeFailure;
    // A file may turn out to be cut short only once it has been read, so the reader is asked again
    // after the write.
    if (reader->warning() && reader->warning() != warnedAtOpen)
        console.warn(*reader->warning());
    if (auto sideFailure = sideOutputs.finish(options, panelTap, inputName, output.string(), console))
        return sideFailure;
    if (midi) {
        // Read after the write, when the counts are final. Messages placed past the end of the
        // audio are not delivered and so not counted.
        report.midiMessages = wet.midiMessagesDelivered();
        // The high four bits of a status byte give the message type and the low four the channel,
        // so 0xC5 counts as a program change too. This counts the messages in the MIDI file, while
        // programChanges counts the changes seen in the effect.
        report.programChangeMessages = std::count_if(midi->messages.begin(), midi->messages.end(),
                                                     [](const auto& m) { return (m.bytes[0] & 0xF0) == 0xC0; });
    }
    report.programChanges = wet.programChanges();
    // The clock started before the input was opened, so loading and setup are included.
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    console.note(describe(report));
    return std::nullopt;
}
