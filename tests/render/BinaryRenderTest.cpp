// Renders through the binary against the same host calls made directly: the
// path without resampling must give the effect's output bit for bit.
#include "RenderSupport.h"

#include <sndfile.h>

namespace {

constexpr int64_t kFixtureFrames = 57330; // 1.3 s: several blocks and a partial last one

// One render described twice: as command-line options for the binary and as the setup for the
// direct host calls. A change to one side needs the same change on the other, or the outputs
// differ.
struct RenderCase {
    const char* name;
    std::vector<std::string> options;
    HostSetup setup;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const RenderCase& c, std::ostream* out)
{
    *out << c.name;
}

class BinaryRender : public RenderTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(BinaryRender, GivesTheEffectsOutputBitForBit)
{
    const RenderCase& c = GetParam();
    const std::vector<float> input = testSignal(kFixtureFrames);
    writeAudio(file("in.wav"), {input});

    std::vector<std::string> arguments = c.options;
    // Float output stores the effect's samples as they are; an integer format would round them and
    // the exact comparison below would fail.
    arguments.insert(arguments.end(), {"--bits", "float", "in.wav", "out.wav"});
    const RunResult run = runRenderer(arguments, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const Audio output = readAudio(file("out.wav"));
    EXPECT_EQ(output.sampleRate, 44100);
    EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // Frames and sample count are asserted before the loop, which indexes both vectors with one
    // counter.
    ASSERT_EQ(output.frames(), kFixtureFrames);
    const std::vector<float> expected = renderDirectly(input, c.setup);
    ASSERT_EQ(output.samples.size(), expected.size());
    // Samples are interleaved, so index 7 is reported as sample 3 right. ASSERT stops at the first
    // difference instead of printing thousands.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(output.samples[i], expected[i]) << "sample " << i / 2 << (i % 2 ? " right" : " left");
    // Not a terminal: no progress bar.
    EXPECT_EQ(run.errors.find('\r'), std::string::npos);
}

// The setups name parameters by index, the options mostly by name. Names match without regard to
// case or surrounding blanks, so "  cUTOFF =0.3" is parameter 0. A filter type's name stands for
// its number, moogLP2 for 2 and the double-sampled HP for 14, and a switch takes "on" for 1. Block
// sizes cover the extremes: 1 frame, 100 frames, which leaves 30 of the 57330 for a last block,
// and 65536, which holds the whole input in one partial block.
const RenderCase kRenderCases[] = {
    {"FirstProgram", {}, {}},
    {"DemoProgram", {"--program", "demo"}, {.demoProgram = true}},
    {"ParametersByNameAndIndex",
     {"--set", "Filter Type=5", "-s", "  cUTOFF =0.3", "--set=3=0.9", "--block", "100"},
     {.blockSize = 100, .parameters = {{33, 5.0f}, {0, 0.3f}, {3, 0.9f}}}},
    {"ProgramTempoAndSync",
     {"-p", "3", "-t", "140", "-s", "Sync Type=0.6", "-s", "lfoamount=0.95", "-b", "1"},
     {.blockSize = 1, .program = 3, .parameters = {{6, 0.6f}, {3, 0.95f}}, .tempo = 140.0}},
    {"FilterTypesByNameAndSwitchesByWord",
     {"-s", "filter type=moogLP2", "-s", "Filter Type2=State variable filter HP  (Double Sampled)", "-s",
      "routing ser/par=on", "-s", "fx on/off2=0"},
     {.parameters = {{33, 2.0f}, {20, 14.0f}, {30, 1.0f}, {21, 0.0f}}}},
    {"LargeBlocks", {"-b", "65536", "-s", "reso=0.8", "-s", "cutoff=0.2"},
     {.blockSize = 65536, .parameters = {{1, 0.8f}, {0, 0.2f}}}},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BinaryRender, ::testing::ValuesIn(kRenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Render : public RenderTest {};

TEST_F(Render, MonoInputFeedsBothChannels)
{
    const std::vector<float> stereo = testSignal(70000); // read in several chunks
    std::vector<float> mono, doubled;
    // Takes the left sample of each pair. The mono file holds it once and the expected stereo
    // input holds it twice, so the direct render hears the same signal in both channels.
    for (size_t i = 0; i < stereo.size(); i += 2) {
        mono.push_back(stereo[i]);
        doubled.insert(doubled.end(), {stereo[i], stereo[i]});
    }
    // The second member is the channel count; the later ones keep their defaults.
    writeAudio(file("mono.wav"), {mono, 1});
    const RunResult run = runRenderer({"-q", "--bits", "float", "mono.wav", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // With -q a successful run must write nothing at all to the error stream, not merely leave out
    // the progress.
    EXPECT_EQ(run.errors, ""); // quiet
    const Audio output = readAudio(file("out.wav"));
    EXPECT_EQ(output.channels, 2);
    EXPECT_EQ(output.samples, renderDirectly(doubled, {}));
}

TEST_F(Render, TailAppendsRenderedSilence)
{
    const std::vector<float> input = testSignal(10000);
    writeAudio(file("in.wav"), {input});
    const RunResult run = runRenderer({"--tail", "0.5", "-s", "reso=0.9", "--bits", "float", "in.wav", "out.wav"},
                                      directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<float> padded = input;
    // Half a second at 44100 Hz is 22050 frames, or 44100 interleaved zeros. They go through the
    // effect after the input, so the tail holds whatever the filter still gives out, here with the
    // resonance at 0.9.
    padded.resize(padded.size() + 2 * 22050, 0.0f);
    const Audio output = readAudio(file("out.wav"));
    EXPECT_EQ(output.samples, renderDirectly(padded, {.parameters = {{1, 0.9f}}}));
}

TEST_F(Render, OutputFormatFollowsExtensionOptionsAndInput)
{
    // One run of the renderer: the input to create, the arguments, and where the result must
    // appear with which container and sample encoding.
    struct Case {
        std::string input; // input encoding: libsndfile subtype
        int inputFormat;
        std::vector<std::string> options;
        std::string output;   // the file the renderer should write
        int expectedFormat;
    };
    // Without an output name the result is the input's stem plus "-dualfilter", in the input's own
    // format. An output extension or --format changes the container: float WAV into FLAC becomes
    // 24-bit, as FLAC has no float encoding here, and --format=flac also changes the derived
    // extension. The name d.out tells nothing about the format, so that case needs --format. With
    // "-" for both files the container is the input's unless --format says otherwise.
    const Case cases[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {"a.wav"}, "a-dualfilter.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"b.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {"b.wav", "b.flac"}, "b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {"c.flac"}, "c-dualfilter.flac",
         SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"d.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, {"d.aiff", "-o", "d.out", "--format", "wav", "--bits", "16"},
         "d.out", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"e.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, {"e.ogg"}, "e-dualfilter.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"e.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, {"e.aiff"}, "e-dualfilter.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"e.au", SF_FORMAT_AU | SF_FORMAT_FLOAT, {"e.au"}, "e-dualfilter.au", SF_FORMAT_AU | SF_FORMAT_FLOAT},
        {"g.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {"--format", "w64", "-", "-"}, "g.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
        {"h.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24, {"-", "-"}, "h-piped.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24},
        {"f.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, {"--format=flac", "f.wav"}, "f-dualfilter.flac",
         SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
    };
    for (const Case& c : cases) {
        writeAudio(file(c.input), {testSignal(4410), 2, 44100, c.inputFormat});
        // A last argument of "-" means standard output, so for these cases the input file is
        // connected to standard input and the expected output file to standard output.
        const bool piped = c.options.back() == "-";
        const RunResult run =
            piped ? runRenderer(c.options, directory, {file(c.input), file(c.output)}) : runRenderer(c.options, directory);
        ASSERT_EQ(run.exitCode, 0) << c.input << ": " << run.errors;
        const Audio output = readAudio(file(c.output));
        // The whole format word is compared, container and encoding together, so a right extension
        // with a wrong bit depth fails.
        EXPECT_EQ(output.format, c.expectedFormat) << c.output;
        EXPECT_EQ(output.frames(), 4410) << c.output;
    }
}

TEST_F(Render, DerivedNameNeverReplacesAFileSilently)
{
    writeAudio(file("s.wav"), {testSignal(4410)});
    // Three bytes that are no audio file: any write by the first run would show in the comparison,
    // and the second run must replace them for readAudio to find 4410 frames.
    writeBytes(file("s-dualfilter.wav"), {'o', 'l', 'd'});
    RunResult run = runRenderer({"s.wav"}, directory);
    // Code 5 is the one for outputs that cannot or may not be written.
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_NE(run.errors.find("s-dualfilter.wav exists: give --output NAME for another file, or --force"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(readBytes(file("s-dualfilter.wav")), (std::vector<unsigned char>{'o', 'l', 'd'}));
    run = runRenderer({"--force", "s.wav"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readAudio(file("s-dualfilter.wav")).frames(), 4410);
}

// Inputs that are odd but can be rendered: they are, and the odd ones are named.
TEST_F(Render, TruncatedInputIsRenderedWithAWarning)
{
    writeAudio(file("whole.wav"), {testSignal(4410), 2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16});
    auto bytes = readBytes(file("whole.wav"));
    // A 16-bit stereo frame takes 4 bytes, so 4000 bytes go and 4410 - 1000 = 3410 frames remain,
    // while the header still states the old length. This counts on the samples being the last
    // thing in the file.
    bytes.resize(bytes.size() - 4 * 1000); // the last 1000 frames
    writeBytes(file("cut.wav"), bytes);
    const RunResult run = runRenderer({"-q", "cut.wav", "out.wav"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The warning must come through although -q is given.
    EXPECT_NE(run.errors.find("warning: cut.wav: the file is shorter than its header says"), std::string::npos)
        << run.errors;
    EXPECT_EQ(readAudio(file("out.wav")).frames(), 3410);
}

TEST_F(Render, FlacWithoutLengthIsReadToItsEnd)
{
    writeAudio(file("known.flac"), {testSignal(10000), 2, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
    auto bytes = readBytes(file("known.flac"));
    // STREAMINFO's 36-bit sample count, from the low half of byte 21: zero means "not known".
    ASSERT_GE(bytes.size(), 26u);
    // The high half of byte 21 belongs to the bits-per-sample field and has to stay, or the
    // decoder would see another sample width. The low half and the four bytes after it make up the
    // 4 + 32 = 36 bits of the count.
    bytes[21] &= 0xF0;
    std::fill(bytes.begin() + 22, bytes.begin() + 26, 0);
    writeBytes(file("streamed.flac"), bytes);
    const RunResult run = runRenderer({"streamed.flac", "out.wav"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // With no length in the header, the frame count can come only from decoding up to the end of
    // the stream.
    EXPECT_EQ(readAudio(file("out.wav")).frames(), 10000);
}

TEST_F(Render, EmptyInputGivesAValidEmptyFile)
{
    for (const char* output : {"empty.flac", "empty.wav", "empty.aiff"}) {
        // The inner braces are an empty sample vector: a WAV file with a header and no frames.
        writeAudio(file("in.wav"), {{}});
        const RunResult run = runRenderer({"in.wav", output}, directory);
        EXPECT_EQ(run.exitCode, 0) << output << ": " << run.errors;
        // Read back as the renderer's own input: a valid file of no frames.
        const RunResult again = runRenderer({"--format", "wav", output, "again.wav"}, directory);
        // Two things are held here: the empty output is accepted as an input, and it yields zero
        // frames again. The second run converts to WAV, so one readAudio check serves all three
        // containers.
        EXPECT_EQ(again.exitCode, 0) << output << ": " << again.errors;
        EXPECT_EQ(readAudio(file("again.wav")).frames(), 0) << output;
    }
}

} // namespace

namespace {

class Listing : public RenderTest {};

TEST_F(Listing, ShowsParametersProgramsAndTypesAfterTheSettings)
{
    // The list goes to standard output, which is sent to a file; no input is named, as nothing is
    // to be rendered.
    const RunResult run = runRenderer({"--list", "-p", "3", "-s", "filter type=MoogLP2", "-s", "cutoff=0.4"},
                                      directory, {.output = file("list.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto bytes = readBytes(file("list.txt"));
    const std::string text(bytes.begin(), bytes.end());
    // The searched texts include the column spacing, so a change of layout fails here too. The
    // last number in a row reflects the settings: Cutoff shows 0.4 and the type MoogLP2 shows as
    // 2, while FX On/Off2, which was not set, shows 1 in both columns. The star marks program 3,
    // chosen by -p.
    for (const char* line : {"    0  Cutoff               0 to 1                                   1        0.4 ",
                             "   21  FX On/Off2           0 (off) or 1 (on)                        1        1 ",
                             "   33  Filter Type          a whole number 0 to 14 or a type name    0        2 ",
                             "  *  3  ", "   14  stv_HP   State variable filter HP"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(text.find("MoogLP2\n"), std::string::npos) << text; // the type's name beside its value
    EXPECT_EQ(text.find("  40  "), std::string::npos) << "reserved indices are left out";
    // The redirected list is itself in the directory, so it is the one name expected.
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"list.txt"}) << "nothing rendered";
}

} // namespace
