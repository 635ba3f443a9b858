// What users of shell tools expect of the command line: --version, values
// attached to short options, blanks around a setting's value, a mono result
// on request, and a report that says what the effect made of the MIDI file.
#include "RenderSupport.h"

#include <sndfile.h>

namespace {

class CommandLine : public RenderTest {
protected:
    // Runs before each test, in the directory that the base class's SetUp has to provide first.
    void SetUp() override
    {
        RenderTest::SetUp();
        writeAudio(file("in.wav"), {testSignal(4410), 2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_24});
    }
};

TEST_F(CommandLine, VersionIsPrinted)
{
    // The braces name the files for standard input and standard output; the version belongs on the
    // latter.
    const RunResult run = runRenderer({"--version"}, directory, {"/dev/null", file("version.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const auto text = readBytes(file("version.txt"));
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the program's name. The version after it is left open.
    EXPECT_EQ(std::string(text.begin(), text.end()).rfind("dualfilter-render ", 0), 0u);
}

TEST_F(CommandLine, AttachedValuesAndBlanksMeanWhatTheSpelledOutFormsMean)
{
    ASSERT_EQ(runRenderer({"-q", "--program", "3", "--set", "cutoff=0.4", "in.wav", "spelled.wav"}, directory).exitCode,
              0);
    // In "-qp3" the flag q is followed by p with its value attached, and in "-ocutoff.wav" the o
    // takes the rest as the file name. All three forms must give the bytes of the spelled-out run.
    const std::vector<std::vector<std::string>> forms = {
        {"-qp3", "-scutoff=0.4", "in.wav", "short.wav"},
        {"-q", "-p", "3", "-s", " CUTOFF = 0.4 ", "in.wav", "short.wav"},
        {"-q", "--program=3", "-ocutoff.wav", "--set=cutoff=0.4", "in.wav"},
    };
    for (const auto& arguments : forms) {
        const RunResult run = runRenderer(arguments, directory);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The third form writes cutoff.wav and the others short.wav. The choice works because the
        // file is removed at the end of each round; a short.wav left over would be compared in
        // place of cutoff.wav.
        const auto written = std::filesystem::exists(file("short.wav")) ? file("short.wav") : file("cutoff.wav");
        EXPECT_EQ(readBytes(written), readBytes(file("spelled.wav"))) << arguments[1];
        std::filesystem::remove(written);
    }
}

TEST_F(CommandLine, MonoMixesTheStereoResultDown)
{
    // Both runs write float, so the mix can be compared exactly; rounding to 24 bits in either
    // file would break the equality.
    ASSERT_EQ(runRenderer({"-q", "--bits", "float", "in.wav", "stereo.wav"}, directory).exitCode, 0);
    const RunResult run = runRenderer({"--mono", "--bits", "float", "in.wav", "mono.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("(32-bit float WAV mono, 44100 Hz)"), std::string::npos) << run.errors;
    const Audio stereo = readAudio(file("stereo.wav"));
    const Audio mono = readAudio(file("mono.wav"));
    ASSERT_EQ(mono.channels, 1);
    ASSERT_EQ(mono.frames(), stereo.frames());
    // The mix is the mean of the two channels, not their sum: 0.5 left and 0.25 right give 0.375,
    // so two full-scale channels stay at full scale.
    for (int64_t i = 0; i < mono.frames(); ++i)
        ASSERT_EQ(mono.samples[i], 0.5f * (stereo.samples[2 * i] + stereo.samples[2 * i + 1])) << i;
}

TEST_F(CommandLine, ReportSaysProgramChangeMessagesAreIgnored)
{
    // 0xC0 and 0xC1 are Program Change messages on channels 1 and 2. 0x9E is a note-on for channel
    // 15, and its note 37 lies in the range 36 to 51 that selects one of 16 programs. That makes
    // three events, two ignored messages and one program change.
    writeBytes(file("programs.mid"), midiFile(480, {{0, {0xC0, 5}}, {10, {0xC1, 7}}, {10, {0x9E, 37, 100}}}));
    const RunResult run = runRenderer({"-m", "programs.mid", "in.wav", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("3 MIDI events, 1 program change (2 Program Change messages ignored: the effect "
                              "changes programs by notes 36 to 51 on channel 15)"),
              std::string::npos)
        << run.errors;
}

// A file cut off in transfer renders what it holds, and says how much.
TEST_F(CommandLine, CutOffInputsRenderWhatTheyHoldWithAWarning)
{
    writeAudio(file("whole.flac"), {testSignal(88200), 2, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
    auto flac = readBytes(file("whole.flac"));
    // The header sits at the front and survives the cut, so it still promises 88200 frames. How
    // many can be decoded from half the bytes depends on the encoder, so the test does not name
    // that number.
    flac.resize(flac.size() / 2);
    writeBytes(file("cut.flac"), flac);
    RunResult run = runRenderer({"cut.flac", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("warning: cut.flac: the file ends after "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("of the 88200 frames its header promises"), std::string::npos) << run.errors;

    auto midi = midiFile(480, {{0, {0x90, 60, 100}}, {10, {0x90, 62, 100}}});
    // The track's stated length stays as it was, so the reader finds it 3 bytes short. Both notes
    // lie before the cut and are still played.
    midi.resize(midi.size() - 3); // its end-of-track event
    writeBytes(file("cut.mid"), midi);
    run = runRenderer({"-m", "cut.mid", "in.wav", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("warning: cut.mid: the MIDI file is cut off (track 1 lacks 3 of its"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("playing the 2 events read"), std::string::npos) << run.errors;
}

} // namespace
