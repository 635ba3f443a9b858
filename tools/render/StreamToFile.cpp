/*
 * Pulls a stream chunk by chunk into an audio writer and puts the result in place only after
 * everything has succeeded. The output is either a temporary file, committed at the end, or an
 * open descriptor written as the audio is rendered. Each error or interruption returns before the
 * commit.
 */
#include "StreamToFile.h"

#include "AudioFileWriter.h"
#include "Interruption.h"
#include "Platform.h"
#include "Progress.h"
#include "SafeOutput.h"

namespace {

constexpr int32_t kChunkFrames = 8192;

} // namespace

std::optional<Failure> writeStreamToFile(StereoStream& stream, const OutputFile& output,
                                         const std::vector<std::filesystem::path>& protectedFiles,
                                         const Console& console, int64_t* samplesBeyondFullScale)
{
    Failure failure;
    auto safeOutput = SafeOutput::begin(output.path, protectedFiles, failure, output.force);
    if (!safeOutput)
        return failure;
    const std::string name = isStandardStream(output.path) ? "standard output" : output.path.string();
    std::unique_ptr<AudioFileWriter> writer;
    if (!safeOutput->isStream()) {
        writer = AudioFileWriter::create(safeOutput->temporaryPath(), name, output.format, output.sampleRate, failure);
    } else if (const int descriptor = safeOutput->openStream(failure); descriptor >= 0) {
        // If the descriptor could not be opened, `writer` stays null and `failure` is already
        // filled in, so both kinds of output share the check below.
        writer = AudioFileWriter::createOnDescriptor(descriptor, name, output.format, output.sampleRate, failure);
    }
    if (!writer)
        return failure;

    const int64_t total = stream.length();
    Progress progress(isStandardStream(output.path) ? name : output.path.filename().string(), total,
                      isTerminal(stderr) && console.showsProgress());
    std::vector<float> chunk(2 * kChunkFrames);
    int64_t done = 0;
    while (done < total) {
        if (interruptionRequested())
            return Failure{ExitCode::failed, name + (safeOutput->isStream() ? " not finished" : " not written")};
        const int32_t got = stream.read(chunk.data(), kChunkFrames);
        if (got > 0 && !writer->write(chunk.data(), got, failure))
            return failure;
        done += got;
        // A short chunk is normal only when it completes the stream: 20000 frames arrive as 8192,
        // 8192 and 3616. Otherwise the stream's own failure is reported, or a general one if it
        // has none.
        if (got < kChunkFrames && done < total)
            return stream.failure().value_or(
                Failure{ExitCode::failed, "the render ended after " + std::to_string(done) + " of " +
                                              std::to_string(total) + " frames"});
        progress.update(done);
    }
    progress.finish();
    // The writer must close first, so that the file is complete when it is committed; a failed
    // close skips the commit.
    if (!writer->close(failure) || !safeOutput->commit(failure))
        return failure;
    if (samplesBeyondFullScale)
        *samplesBeyondFullScale = writer->samplesBeyondFullScale();
    return std::nullopt;
}
