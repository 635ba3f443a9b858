// Every failure ends with one clear line, a meaningful exit code, and no
// output file or temporary left behind; an older output survives.
#include "RenderSupport.h"

#include <sndfile.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One failing command line, with the exit code and a piece of the message expected for it.
struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* message; // part of what the renderer says
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class ErrorPath : public RenderTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    // Sets the stage afresh for each case: a valid input, files damaged in different ways, an
    // older output, and directories where files are expected.
    void SetUp() override
    {
        RenderTest::SetUp();
        writeAudio(file("in.wav"), {testSignal(4410)});
        // 100 frames of six channels: a valid WAV file that an effect with two channels cannot
        // take.
        writeAudio(file("six.wav"), {std::vector<float>(6 * 100, 0.1f), 6});
        writeBytes(file("text.wav"), {'h', 'e', 'l', 'l', 'o', '\n'});
        writeBytes(file("notes.mid"), midiFile(480, {{0, {0x90, 60, 100}}}));
        writeBytes(file("broken.mid"), // cut short inside its track header
                   {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 9});
        writeBytes(file("existing.wav"), {'o', 'l', 'd'});
        // The four letters that open a VST preset file, then two bytes where more header should
        // follow: recognised as a preset, but truncated.
        writeBytes(file("cut.fxp"), {'C', 'c', 'n', 'K', 0, 0});
        std::filesystem::create_directory(file("folder"));
        // A directory with an audio extension: the name alone gives a valid output format, so the
        // failure must come from its being a directory.
        std::filesystem::create_directory(file("folder.wav"));
    }
};

TEST_P(ErrorPath, FailsCleanly)
{
    const ErrorCase& c = GetParam();
    // Taken after SetUp and compared after the run, so a leftover output or temporary file shows
    // as an extra name, whatever it is called.
    const auto before = filesInDirectory();
    const auto inputBytes = readBytes(file("in.wav"));

    const RunResult run = runRenderer(c.arguments, directory);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    // One newline in all means one line of message, with no usage text or second error after it.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("dualfilter-render: ", 0), 0u) << run.errors;

    EXPECT_EQ(filesInDirectory(), before);
    EXPECT_EQ(readBytes(file("in.wav")), inputBytes);
    // Many of the cases name existing.wav as their output, so a renderer that opened it before
    // checking its arguments would destroy these bytes.
    EXPECT_EQ(readBytes(file("existing.wav")), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

// The codes sort failures by where they lie: 2 the command line, 3 an input that cannot be opened,
// 4 an input whose content cannot be used, 5 an output, 6 the plug-in. Some cases also fix the
// order of checks. JobsZero names a missing a.wav and still expects 2, so options are judged
// before inputs. SaveOverTheLoadedPreset loads the damaged cut.fxp and expects 5, not 4, so the
// overwrite check comes before the preset is parsed. Two outputs with one name are a command-line
// error, 2, whereas an output over an input is 5.
const ErrorCase kErrorCases[] = {
    // Bad options and values
    {"UnknownOption", {"--frobnicate", "in.wav", "existing.wav"}, 2, "unknown option '--frobnicate'"},
    {"MissingValue", {"in.wav", "existing.wav", "--block"}, 2, "--block needs a value"},
    {"UnknownOptionLast", {"in.wav", "existing.wav", "--frobnicate"}, 2, "unknown option '--frobnicate'"},
    {"UnknownShortOptionWithValue", {"-z3", "in.wav", "existing.wav"}, 2, "unknown option '-z'"},
    {"FlagWithAttachedValue", {"--quiet=yes", "in.wav", "existing.wav"}, 2, "--quiet takes no value"},
    {"ValueWithTextAfterTheNumber", {"-s", "cutoff=0.5abc", "in.wav", "existing.wav"}, 2,
     "'0.5abc' is not a number (it goes on after '0.5'); parameter 0 (Cutoff) takes 0 to 1"},
    {"ValueNotANumber", {"-s", "reso=loud", "in.wav", "existing.wav"}, 2, "'loud' is not a number"},
    {"SwitchValueUnknown", {"-s", "fx on/off=maybe", "in.wav", "existing.wav"}, 2, "'maybe' is not a value it knows"},
    {"JobsZero", {"-j", "0", "a.wav", "in.wav", "folder"}, 2, "-j '0': give a whole number of renders at once"},
    {"SeveralInputsIntoAFile", {"-o", "existing.wav", "in.wav", "in.wav", "in.wav"}, 2,
     "--output must be a directory for their outputs"},
    {"PlotOfSeveralInputs", {"--plot", "p.png", "in.wav", "in.wav", "folder"}, 2,
     "--plot names one file: give it with a single input"},
    {"StandardInputAmongSeveral", {"-", "in.wav", "folder"}, 2, "standard input cannot be one of several inputs"},
    {"BlockZero", {"-b", "0", "in.wav", "existing.wav"}, 2, "-b '0': give a whole number"},
    {"BlockFraction", {"-b", "1.5", "in.wav", "existing.wav"}, 2, "whole number"},
    {"BlockTooLarge", {"-b", "65537", "in.wav", "existing.wav"}, 2, "1 to 65536"},
    {"TempoNotANumber", {"--tempo", "fast", "in.wav", "existing.wav"}, 2, "--tempo 'fast'"},
    {"NegativeTail", {"--tail", "-1", "in.wav", "existing.wav"}, 2, "--tail '-1'"},
    {"ValueNotFinite", {"-s", "cutoff=nan", "in.wav", "existing.wav"}, 2,
     "'nan' is not a finite number; parameter 0 (Cutoff) takes 0 to 1"},
    {"FractionAboveOne", {"-s", "cutoff=1000", "in.wav", "existing.wav"}, 2, "(Cutoff) takes 0 to 1"},
    {"FractionBelowZero", {"-s", "reso=-0.1", "in.wav", "existing.wav"}, 2, "(Reso) takes 0 to 1"},
    {"FilterTypePastTheLast", {"-s", "filter type=15", "in.wav", "existing.wav"}, 2,
     "parameter 33 (Filter Type) takes a whole number 0 to 14 or a type name"},
    {"FilterTypeNegative", {"-s", "filter type2=-1", "in.wav", "existing.wav"}, 2, "whole number 0 to 14"},
    {"FilterTypeBetweenTypes", {"-s", "filter type=2.5", "in.wav", "existing.wav"}, 2, "whole number 0 to 14"},
    {"FilterTypeUnknownName", {"-s", "filter type=MoogLP9", "in.wav", "existing.wav"}, 2, "or a type name"},
    {"SwitchHalfway", {"-s", "fx on/off=0.5", "in.wav", "existing.wav"}, 2, "takes 0 (off) or 1 (on)"},
    {"ReservedIndex", {"-s", "40=0", "in.wav", "existing.wav"}, 2, "parameter 40 is reserved"},
    {"SettingWithoutValue", {"-s", "cutoff", "in.wav", "existing.wav"}, 2, "NAME=VALUE"},
    {"UnknownParameterListsNames", {"-s", "cutof=0.5", "in.wav", "existing.wav"}, 2,
     "no parameter 'cutof'; give one of: Cutoff, Reso, Speed, LFOAmount, PresetSelect"},
    {"IndexOutOfRange", {"-s", "43=0.5", "in.wav", "existing.wav"}, 2, "or an index 0 to 42"},
    {"ProgramOutOfRange", {"-p", "16", "in.wav", "existing.wav"}, 2, "programs 0 to 15"},
    {"ProgramNotANumber", {"-p", "init", "in.wav", "existing.wav"}, 2, "--program 'init'"},
    {"UnknownBits", {"--bits", "12", "in.wav", "existing.wav"}, 2, "--bits '12'"},
    {"UnknownFormat", {"--format", "mp3", "in.wav", "existing.wav"}, 2, "--format 'mp3'"},
    {"FloatFlac", {"--format", "flac", "--bits", "float", "in.wav", "out.flac"}, 2, "FLAC holds 16 or 24-bit"},
    {"FormatAgainstExtension", {"--format", "wav", "in.wav", "x.flac"}, 2, "--format wav does not match the name x.flac"},
    {"BitsForOgg", {"--bits", "16", "in.wav", "x.ogg"}, 2, "Ogg Vorbis is lossy"},
    {"UnknownOutputExtension", {"in.wav", "out.mp3"}, 2, "cannot tell the output format"},
    {"TooManyFiles", {"in.wav", "a.wav", "b.wav"}, 2, "too many files"},
    // Inputs
    {"MissingInput", {"nothere.wav", "out.wav"}, 3, "nothere.wav: no such file"},
    {"DirectoryInput", {"folder", "out.wav"}, 3, "is a directory"},
    {"NotAudio", {"text.wav", "out.wav"}, 4, "text.wav: not an audio format"},
    {"SixChannels", {"six.wav", "out.wav"}, 4, "has 6 channels"},
    {"MissingMidiFile", {"-m", "none.mid", "in.wav", "out.wav"}, 3, "none.mid: no such file"},
    {"BrokenMidiFile", {"-m", "broken.mid", "in.wav", "out.wav"}, 4, "broken.mid: "},
    {"MidiFileThatIsAudio", {"-m", "in.wav", "in.wav", "out.wav"}, 4, "not a standard MIDI file"},
    {"MissingPreset", {"--load", "none.fxp", "in.wav", "out.wav"}, 3, "--load none.fxp: cannot open the file"},
    {"DamagedPreset", {"--load", "cut.fxp", "in.wav", "out.wav"}, 4,
     "--load cut.fxp: truncated: the file ends inside its header"},
    {"AudioAsPreset", {"--load", "in.wav", "in.wav", "out.wav"}, 4, "--load in.wav: not a VST preset file"},
    // Outputs
    {"OutputInMissingDirectory", {"in.wav", "nowhere/out.wav"}, 5, "cannot write nowhere/out.wav"},
    {"OutputIsDirectory", {"in.wav", "folder.wav"}, 5, "it is a directory"},
    {"OutputIsTheInput", {"in.wav", "in.wav"}, 5, "refusing to overwrite in.wav"},
    {"OutputIsTheInputByAnotherName", {"in.wav", "./folder/../in.wav"}, 5, "refusing to overwrite"},
    {"OutputIsTheMidiFile", {"-m", "notes.mid", "--format", "wav", "in.wav", "notes.mid"}, 5,
     "refusing to overwrite notes.mid"},
    {"PlotOverTheInput", {"--plot", "in.wav", "in.wav", "out.wav"}, 5, "refusing to overwrite in.wav"},
    {"PlotOverTheOutput", {"--plot", "./out.wav", "in.wav", "out.wav"}, 2, "--plot ./out.wav: another output goes there"},
    {"SaveOverTheLoadedPreset", {"--load", "cut.fxp", "--save", "cut.fxp", "in.wav", "out.wav"}, 5,
     "refusing to overwrite cut.fxp"},
    {"SaveOverTheOutput", {"--save", "out.wav", "in.wav", "out.wav"}, 2,
     "--save out.wav: another output goes there; name the preset FILE.fxp or FILE.fxb"},
    {"SaveOverThePlot", {"--plot", "p.png", "--save", "p.png", "in.wav", "out.wav"}, 2,
     "--save p.png: another output goes there"},
    {"DemoIntoMissingDirectory", {"-o", "nowhere/demo.wav"}, 5, "cannot write nowhere/demo-dry.wav"},
    // Plug-in
    {"MissingPlugin", {"--plugin", "none.so", "in.wav", "out.wav"}, 6, "no plug-in at none.so"},
    {"PluginThatIsNoLibrary", {"--plugin", "text.wav", "in.wav", "out.wav"}, 6, "cannot load the plug-in"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ErrorPath, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Help : public RenderTest {};

TEST_F(Help, ListsOptionsExamplesAndExitCodes)
{
    const auto out = file("help.txt");
    // The path macro is a string literal, joined to its neighbours at compile time. The single
    // quotes keep paths with blanks in one piece for the shell, which does the redirection. A
    // status of 0 means that the renderer ran and exited with 0.
    const int status = std::system(("'" DUALFILTER_RENDER_PATH "' --help > '" + out.string() + "'").c_str());
    EXPECT_EQ(status, 0);
    const auto bytes = readBytes(out);
    const std::string text(bytes.begin(), bytes.end());
    // Looks for key words, not the full text, so the help can be reworded as long as these options
    // and sections stay.
    for (const char* part : {"usage: dualfilter-render", "--program", "--set", "--tempo", "--midi", "--block",
                             "--tail", "--no-resample", "--format", "--bits", "--plugin", "--plot", "--list", "--force", "--load", "--save",
                             "--mono", "--jobs", "--version", "mono input comes out stereo", "Standard output",
                             "Exit codes", "Examples"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

} // namespace

namespace {

// The signal to send, and the name that tells its test apart from the others.
struct InterruptionCase {
    int signal;
    const char* name;
};

class Interruption : public RenderTest, public ::testing::WithParamInterface<InterruptionCase> {};

// The renderer cleans up, says why it stopped, and dies of the same signal,
// so that the shell reports 128 + the signal.

TEST_P(Interruption, StopsAndRemovesThePartialOutput)
{
    // Two minutes in blocks of one frame: seconds of work, time enough to interrupt.
    writeAudio(file("long.wav"), {std::vector<float>(2 * 44100 * 120, 0.25f)});
    // The older output must outlive the interruption, so new data may take this name only once a
    // render is complete.
    writeBytes(file("out.wav"), {'o', 'l', 'd'});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Done after the fork, so the test process keeps its own working directory. The renderer's
        // path is used after this change, so a relative one would be looked up from here.
        std::filesystem::current_path(directory);
        // SIGQUIT dumps core by default. A core file could land in this directory and upset the
        // list of files checked at the end.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        execl(DUALFILTER_RENDER_PATH, DUALFILTER_RENDER_PATH, "-q", "-b", "1", "long.wav", "out.wav",
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child at once, without running the test
        // program's exit handlers or flushing its copied buffers, and 127 is the shell's code for
        // a command not found.
        _exit(127);
    }
    // Interrupt once the partial output exists.
    auto partial = [&] {
        // The renderer's temporary file is known by ".part" in its name; the rest of the name does
        // not matter here.
        for (const auto& name : filesInDirectory())
            if (name.find(".part") != std::string::npos)
                return true;
        return false;
    };
    // Polls every 5 ms, at most 2000 times, so it gives up after about ten seconds. A signal sent
    // earlier could arrive before there is anything to clean up.
    for (int wait = 0; wait < 2000 && !partial(); ++wait)
        usleep(5000);
    // EXPECT, not ASSERT: if no partial file turned up, the child must still be signalled and
    // waited for, or it would run on after the test.
    EXPECT_TRUE(partial());
    kill(child, GetParam().signal);
    int status = 0;
    waitpid(child, &status, 0);
    // Tells a death by signal from an ordinary exit: a renderer that caught SIGINT and returned
    // 130 would look alike in a shell but fails here.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    // The partial file must be gone by the time the process has died.
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"long.wav", "out.wav"}));
    EXPECT_EQ(readBytes(file("out.wav")), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

INSTANTIATE_TEST_SUITE_P(Signals, Interruption,
                         ::testing::Values(InterruptionCase{SIGINT, "Int"}, InterruptionCase{SIGTERM, "Term"},
                                           InterruptionCase{SIGHUP, "Hup"}, InterruptionCase{SIGQUIT, "Quit"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the length of the input in frames.
class FullDisk : public RenderTest, public ::testing::WithParamInterface<int64_t> {};

// A write that fails part-way (here a file-size limit; a full disk alike) is
// reported, whether it shows while writing (a long file) or only when the
// buffered rest is flushed at the end (a short one).
TEST_P(FullDisk, ReportsTheFailedWriteAndLeavesNothing)
{
    // Written by the parent before the fork, so the size limit set in the child does not touch it.
    writeAudio(file("in.wav"), {testSignal(GetParam())});
    writeBytes(file("out.wav"), {'o', 'l', 'd'});
    const auto errorsPath = file("errors.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::filesystem::current_path(directory);
        // Soft and hard limit are both 100000 bytes, for any single file that the child writes.
        // The limit lasts across execl.
        const rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // An ignored signal stays ignored across execl, unlike a handler, so in the renderer the
        // write itself returns an error.
        std::signal(SIGXFSZ, SIG_IGN); // writes beyond the limit fail instead of killing
        const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Descriptor 2 now leads to the file, so the renderer's messages can be read after it
        // ends.
        dup2(errors, 2);
        execl(DUALFILTER_RENDER_PATH, DUALFILTER_RENDER_PATH, "-q", "in.wav", "out.wav", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The renderer must end by its own exit; death by SIGXFSZ or a crash would fail here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    const auto bytes = readBytes(errorsPath);
    const std::string errors(bytes.begin(), bytes.end());
    // The wording after "cannot " is left open, since the failure can show up at different steps
    // for the two lengths.
    EXPECT_EQ(errors.rfind("dualfilter-render: cannot ", 0), 0u) << errors;
    EXPECT_NE(errors.find("out.wav"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // This file is the test's own and has to go before the directory is compared with the expected
    // names.
    std::filesystem::remove(errorsPath);
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"in.wav", "out.wav"}));
    EXPECT_EQ(readBytes(file("out.wav")), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

// Both outputs have to pass the 100000-byte limit for a write to fail. At 3 bytes a sample, 22050
// stereo frames take 132300 bytes, a little over it; at 2 bytes they would take 88200 and fit.
// Check this sum when changing the lengths, the limit or the sample format.
INSTANTIATE_TEST_SUITE_P(OutputSizes, FullDisk, ::testing::Values(2 * 44100, 22050));

} // namespace
