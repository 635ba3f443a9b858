// Standard output, FIFOs and devices get the render as it is made, in a form
// readers take without a length; a reader that goes away ends the render as
// it ends any program in a pipeline, and leaves nothing behind.
#include "RenderSupport.h"

#include <sndfile.h>

#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the renderer a streaming destination and keeps what it writes on the side out of the test
// directory. The `.tmp` directory and the `.err` file are siblings of `directory`, so
// filesInDirectory() does not list them and a leftover in either place can be told apart.
class StreamOutput : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        writeAudio(file("in.wav"), {testSignal(4410), 2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_24});
        // Both paths derive from `directory`, so they are set after the base SetUp and removed
        // before the base TearDown.
        temporary = directory.parent_path() / (directory.filename().string() + ".tmp");
        errors = directory.parent_path() / (directory.filename().string() + ".err");
        std::filesystem::create_directory(temporary);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(temporary);
        std::filesystem::remove(errors);
        RenderTest::TearDown();
    }
    std::string errorText() const
    {
        const auto bytes = readBytes(errors);
        return {bytes.begin(), bytes.end()};
    }
    // Runs the renderer into a pipe; `reader` gets the pipe's reading end.
    int renderIntoPipe(const std::vector<std::string>& arguments, const std::function<void(int)>& reader)
    {
        // Closing order matters here. The parent drops its writing end before reading, or readAll
        // would wait for an end of file that cannot come while a writer is open. It drops the
        // reading end before waiting, so a renderer still writing gets SIGPIPE rather than
        // blocking on a full pipe.
        int ends[2];
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0); // the renderer must not hold its own reading end
        const int child = startRenderer(arguments, directory, ends[1], errors, temporary);
        close(ends[1]);
        reader(ends[0]);
        close(ends[0]);
        return waitForRenderer(child);
    }
    static std::vector<unsigned char> readAll(int descriptor)
    {
        std::vector<unsigned char> bytes;
        unsigned char buffer[65536];
        // Zero is the end of the stream and -1 an error; both stop the loop and what came so far
        // is returned.
        for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + got);
        return bytes;
    }
    bool temporaryIsEmpty() const { return std::filesystem::is_empty(temporary); }

    std::filesystem::path temporary, errors;
};

TEST_F(StreamOutput, EachStreamingFormatCarriesTheRenderThroughAPipe)
{
    // Besides "-", two path spellings of standard output are tried, which must behave as a stream
    // too.
    const struct {
        const char* format;
        const char* output;
    } cases[] = {{"wav", "-"}, {"au", "/dev/stdout"}, {"flac", "-"}, {"wav", "/dev/fd/1"}};
    for (const auto& c : cases) {
        const std::string extension = std::string(".") + c.format;
        ASSERT_EQ(runRenderer({"-q", "in.wav", "reference" + extension}, directory).exitCode, 0);
        std::vector<unsigned char> streamed;
        const int status = renderIntoPipe({"-q", "--format", c.format, "in.wav", c.output},
                                          [&](int descriptor) { streamed = readAll(descriptor); });
        EXPECT_EQ(status, 0) << c.format << ": " << errorText();
        writeBytes(file("streamed" + extension), streamed);
        // Decoded samples are compared, not file bytes, since a streamed header may differ from
        // that of a regular file.
        EXPECT_EQ(readAudio(file("streamed" + extension)).samples, readAudio(file("reference" + extension)).samples)
            << c.format;
    }
    EXPECT_TRUE(temporaryIsEmpty());
}

TEST_F(StreamOutput, WavStreamHeaderLeavesTheLengthOpen)
{
    std::vector<unsigned char> streamed;
    ASSERT_EQ(renderIntoPipe({"-q", "in.wav", "/dev/stdout"}, [&](int d) { streamed = readAll(d); }), 0)
        << errorText();
    ASSERT_GT(streamed.size(), 44u);
    const std::string header(streamed.begin(), streamed.begin() + 44);
    const auto at = header.find("data");
    ASSERT_NE(at, std::string::npos);
    // The four bytes after "data" are its little-endian size: 00 f0 ff 7f is 0x7ffff000, or
    // 2147479552, far more than this short render holds.
    EXPECT_EQ(std::vector<unsigned char>(streamed.begin() + at + 4, streamed.begin() + at + 8),
              (std::vector<unsigned char>{0x00, 0xf0, 0xff, 0x7f}));
}

TEST_F(StreamOutput, FormatThatMustSeekIsRefusedNamingTheOnesThatStream)
{
    for (const char* format : {"w64", "aiff", "caf"}) {
        // The reader takes nothing, and status 2 tells a refusal from a death by SIGPIPE, which
        // would give 128 + SIGPIPE.
        const int status = renderIntoPipe({"--format", format, "in.wav", "-"}, [](int) {});
        EXPECT_EQ(status, 2) << format;
        EXPECT_NE(errorText().find("give --format wav, au, flac or ogg"), std::string::npos) << errorText();
    }
}

TEST_F(StreamOutput, DeviceWithoutExtensionTakesTheInputsFormat)
{
    const RunResult run = runRenderer({"in.wav", "/dev/null"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // in.wav was written as 24-bit PCM in SetUp, which is where the expected "24-bit WAV" comes
    // from.
    EXPECT_NE(run.errors.find("wrote /dev/null (24-bit WAV"), std::string::npos) << run.errors;
}

// As `dualfilter-render ... - | head -c 100` and a FIFO whose reader stops.
TEST_F(StreamOutput, ReaderLeavingEarlyEndsTheRenderBySigpipeLeavingNothing)
{
    // Over five million samples overfill any default pipe buffer, so the renderer is still writing
    // when the reader leaves.
    writeAudio(file("long.wav"), {std::vector<float>(2 * 44100 * 60, 0.25f)});
    // Taken after long.wav exists and before the FIFO does, so the FIFO must be removed before the
    // lists are compared.
    const auto before = filesInDirectory();
    auto readSomeAndLeave = [](int descriptor) {
        unsigned char buffer[100];
        EXPECT_EQ(read(descriptor, buffer, sizeof buffer), 100);
    };
    EXPECT_EQ(renderIntoPipe({"--format", "wav", "long.wav", "-"}, readSomeAndLeave), 128 + SIGPIPE);
    EXPECT_NE(errorText().find("SIGPIPE"), std::string::npos) << errorText();

    ASSERT_EQ(mkfifo(file("fifo.wav").c_str(), 0644), 0);
    // Opening a FIFO for reading blocks until a writer opens it, so the reader needs its own
    // thread while this one starts the renderer.
    auto reader = std::async(std::launch::async, [&] {
        const int descriptor = open(file("fifo.wav").c_str(), O_RDONLY | O_CLOEXEC);
        readSomeAndLeave(descriptor);
        close(descriptor);
    });
    const int nothing = open("/dev/null", O_WRONLY);
    const int child = startRenderer({"long.wav", "fifo.wav"}, directory, nothing, errors, temporary);
    close(nothing);
    reader.get();
    EXPECT_EQ(waitForRenderer(child), 128 + SIGPIPE) << errorText();
    std::filesystem::remove(file("fifo.wav"));
    EXPECT_EQ(filesInDirectory(), before);
    EXPECT_TRUE(temporaryIsEmpty());
}

} // namespace
