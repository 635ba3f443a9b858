// --load and --save: the file first, then -p and -s on top; the state after
// the render saved whole.
#include "RenderSupport.h"

#include "HostedEffect.h"
#include "PresetFile.h"
#include "PresetTransfer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A failed load is recorded here but does not stop the test, since ASSERT_ macros cannot be used
// in a function that returns a value. Callers therefore check the pointer before they use it.
std::unique_ptr<HostedEffect> loadPlugin()
{
    std::string error;
    auto effect = HostedEffect::load(DUALFILTER_PLUGIN_PATH, error);
    EXPECT_TRUE(effect) << error;
    return effect;
}

// Unwraps the result of a preset call. A refusal fails the test with its own message and yields an
// empty Value, so the test runs on from there.
template <class Value>
Value valueOf(const std::variant<Value, PresetFileRefusal>& result)
{
    if (const auto* refused = std::get_if<PresetFileRefusal>(&result)) {
        ADD_FAILURE() << refused->message;
        return {};
    }
    return std::get<Value>(result);
}

class PresetOption : public RenderTest {
protected:
    // Program 3 "Wide Open": cutoff 0.3, reso 0.7; program 5 current.
    void SetUp() override
    {
        RenderTest::SetUp();
        auto effect = loadPlugin();
        ASSERT_TRUE(effect);
        // Parameters and the name go to the current program, so program 3 has to be selected
        // before they are set.
        effect->dispatch(effSetProgram, 0, 3);
        effect->setParameter(0, 0.3f);
        effect->setParameter(1, 0.7f);
        std::string name = "Wide Open";
        effect->dispatch(effSetProgramName, 0, 0, name.data());
        const Bytes program = valueOf(presetFileOfProgram(effect->record(), 3));
        // The bank is taken after this switch, so it carries 5 as its current program while
        // program 3 keeps its settings. That lets a test tell the bank's own choice from one made
        // with -p.
        effect->dispatch(effSetProgram, 0, 5);
        const Bytes bank = valueOf(presetFileOfBank(effect->record()));
        writeBytes(file("bank.fxb"), {bank.begin(), bank.end()});
        writeBytes(file("program.fxp"), {program.begin(), program.end()});
        writeAudio(file("in.wav"), {testSignal(4410)});
    }

    // Puts --list in front of the arguments and returns what the renderer printed, by way of a
    // file. The file is removed after reading, so a later call cannot pick up an old listing.
    std::string listing(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "--list");
        const RunResult run = runRenderer(arguments, directory, {.output = file("list.txt")});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const auto bytes = readBytes(file("list.txt"));
        std::filesystem::remove(file("list.txt"));
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(PresetOption, FileFirstThenProgramAndSettings)
{
    // The spacing is matched exactly. The 0.3 comes from the preset file and the 0.2 from -s, over
    // the file's 0.7, which proves the order in which they apply. The space after each number
    // keeps 0.35 from passing as 0.3.
    const std::string cutoff = "    0  Cutoff               0 to 1                                   1        0.3 ";
    const std::string reso = "    1  Reso                 0 to 1                                   0        0.2 ";
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;
    } cases[] = {
        // The bank selects its own current program.
        {{"--load", "bank.fxb"}, {"  *  5  Init", "     3  Wide Open"}},
        {{"--load", "bank.fxb", "-p", "3", "-s", "reso=0.2"}, {"  *  3  Wide Open", cutoff, reso}},
        // A program goes into the slot -p names, else into the current one.
        {{"--load", "program.fxp", "-p", "9", "-s", "reso=0.2"}, {"  *  9  Wide Open", cutoff, reso, "     3  Init"}},
        {{"--load", "program.fxp"}, {"  *  0  Wide Open"}},
    };
    for (const auto& c : cases) {
        // Two cases load each file, so the argument count tells them apart, as in "bank.fxb 2" and
        // "bank.fxb 6".
        SCOPED_TRACE(c.arguments[1] + " " + std::to_string(c.arguments.size()));
        const std::string text = listing(c.arguments);
        for (const auto& line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(PresetOption, SaveWritesTheStateRenderedWith)
{
    // The same run is saved once as a bank and once as a program, and both must bring back the
    // same state: the name and cutoff from the loaded bank, the resonance from -s.
    for (const char* name : {"after.fxb", "after.fxp"}) {
        SCOPED_TRACE(name);
        const RunResult run =
            runRenderer({"-q", "--load", "bank.fxb", "-p", "3", "-s", "reso=0.2", "--save", name, "in.wav", "out.wav"},
                        directory);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        auto effect = loadPlugin();
        ASSERT_TRUE(effect);
        const auto saved = readBytes(file(name));
        // Called for its check alone: a refused file fails the test here. The effect is newly
        // loaded, so the settings found below can only come from the saved file.
        valueOf(applyPresetFile(effect->record(), Bytes(saved.begin(), saved.end()), 3));
        EXPECT_EQ(effect->dispatch(effGetProgram), 3);
        EXPECT_EQ(effect->programName(), "Wide Open");
        // Compared without tolerance: the values must pass through the preset files and the -s
        // text unchanged.
        EXPECT_EQ(effect->getParameter(0), 0.3f);
        EXPECT_EQ(effect->getParameter(1), 0.2f);
    }
}

// A render from a saved state is the render that saved it, bit for bit: the
// settings are in place from the first frame in both, not gliding there.
TEST_F(PresetOption, LoadingASavedStateRendersTheSameBits)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-s", "cutoff=0.35"}, {"-s", "vol=0.5"}, {"-s", "cutoff2=0.2"}, {"-p", "demo"},
        {"--load", "bank.fxb", "-p", "3", "-s", "reso=0.2", "-s", "filter type=7"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings[1]);
        std::vector<std::string> saving = settings;
        saving.insert(saving.end(), {"-q", "--save", "saved.fxp", "in.wav", "a.wav"});
        RunResult run = runRenderer(saving, directory);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // This run gets nothing but the saved file, so a setting that --save left out would show
        // up as different samples.
        run = runRenderer({"-q", "--load", "saved.fxp", "in.wav", "b.wav"}, directory);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(readAudio(file("a.wav")).samples, readAudio(file("b.wav")).samples);
    }
}

// The MIDI file's controller moves come after the state --save writes.
TEST_F(PresetOption, SaveWritesTheStateTheRenderStartedFrom)
{
    // midiFile takes each tick as a delta, so controller 74 moves at tick 0 and controller 1 at
    // tick 10.
    writeBytes(file("moves.mid"), midiFile(96, {{0, {0xB0, 74, 10}}, {10, {0xB0, 1, 120}}, {10, {0xFF, 0x2F, 0x00}}}));
    RunResult run = runRenderer({"-q", "-s", "cutoff=0.6", "--save", "plain.fxp", "in.wav", "a.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    run = runRenderer({"-s", "cutoff=0.6", "-m", "moves.mid", "--save", "moved.fxp", "in.wav", "b.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("the state the render started from"), std::string::npos) << run.errors;
    // Equal files show that the controller moves stayed out of the saved state. The next check is
    // needed beside it: if the MIDI file had no effect at all, the files would be equal as well.
    EXPECT_EQ(readBytes(file("plain.fxp")), readBytes(file("moved.fxp")));
    EXPECT_NE(readAudio(file("a.wav")).samples, readAudio(file("b.wav")).samples) << "the controllers moved the render";
}

TEST_F(PresetOption, RefusalsComeBeforeAnyAudioAndSayWhy)
{
    // Code 2 stands for options that contradict each other, 5 for an output that cannot be
    // created, here because the directory nodir does not exist.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* reason;
    } cases[] = {
        {{"--load", "program.fxp", "-p", "demo", "in.wav", "out.wav"}, 2, "the demo program is not in the file"},
        {{"--load", "bank.fxb", "-p", "demo", "--save", "x.fxb"}, 2, "the demo program is not in the file"},
        {{"--save", "nodir/x.fxp", "in.wav", "out.wav"}, 5, "nodir/x.fxp: No such file or directory"},
        {{"--panel", "nodir/panel.png", "in.wav", "out.wav"}, 5, "nodir/panel.png: No such file or directory"},
        {{"--plot", "nodir/plot.png", "in.wav", "out.wav"}, 5, "nodir/plot.png: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const RunResult run = runRenderer(c.arguments, directory);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(file("out.wav")));
        // The second case names no audio files, so out.wav alone would not show that the demo was
        // not rendered.
        EXPECT_FALSE(std::filesystem::exists(file("dualfilter-demo.wav")));
    }
}

// The effect plays any finite value a file holds, as a host's project must
// come back; the renderer names those no control gives and what they do.
TEST_F(PresetOption, ValuesOutsideTheirRangesAreNamed)
{
    auto effect = loadPlugin();
    ASSERT_TRUE(effect);
    effect->dispatch(effSetProgram, 0, 2);
    effect->setParameter(33, 99.0f); // filter type
    effect->setParameter(20, -3.0f); // filter type 2
    effect->setParameter(0, 1.0e30f); // cutoff
    effect->setParameter(5, 0.5f);   // FX On/Off
    // Saved from program 2, but loaded below without -p, so it lands in the current program 0.
    // That is why the warnings are expected to name program 0.
    const Bytes wild = valueOf(presetFileOfProgram(effect->record(), 2));
    writeBytes(file("wild.fxp"), {wild.begin(), wild.end()});

    RunResult run = runRenderer({"-q", "--load", "wild.fxp", "in.wav", "out.wav"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // These warnings must appear even though the run is given -q, and the render still succeeds
    // with code 0.
    for (const char* line : {"Filter Type 99 is outside a whole number 0 to 14: no filter type: that unit is silent",
                             "Filter Type2 -3 is outside", "Cutoff 1e+30 is outside 0 to 1: beyond what its control reaches",
                             "FX On/Off 0.5 is outside 0 (off) or 1 (on): neither off nor on", "program 0 \"Init\""})
        EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
    // Without this, the file left by the first run would fail the check that --strict writes no
    // audio.
    std::filesystem::remove(file("out.wav"));

    run = runRenderer({"--strict", "--load", "wild.fxp", "in.wav", "out.wav"}, directory);
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    EXPECT_NE(run.errors.find("Filter Type 99 is outside"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(file("out.wav")));

    const std::string text = listing({"--load", "wild.fxp"});
    EXPECT_NE(text.find("99.00000 nr (outside its range: no filter type: that unit is silent)"), std::string::npos) << text;

    // The counterpart: with values inside their ranges, --strict lets the render through and
    // nothing is printed.
    run = runRenderer({"-q", "--strict", "--load", "bank.fxb", "in.wav", "out.wav"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

// Parameter-list programs (FxCk) of other versions: more values than the
// plug-in has cannot be placed; fewer are taken and the rest keep theirs.
TEST_F(PresetOption, ParameterListsOfOtherLengths)
{
    auto effect = loadPlugin();
    ASSERT_TRUE(effect);
    // Builds a list of count values, at least 5 because index 4 is written. It carries the
    // plug-in's own ID and version, so a refusal comes from the length and not from a foreign
    // file.
    const auto listOf = [&](size_t count) {
        ProgramParameterPreset program{"List", std::vector<float>(count, 0.25f)};
        program.values[4] = 0.0f; // PresetSelect: stay on program 0
        return writeProgramParameterFile(program, effect->record().uniqueID, effect->record().version);
    };
    // The plug-in has 43 parameters, so 44 is one too many and 20 leaves 23 untouched.
    const Bytes longer = listOf(44), shorter = listOf(20);
    writeBytes(file("longer.fxp"), {longer.begin(), longer.end()});
    writeBytes(file("shorter.fxp"), {shorter.begin(), shorter.end()});

    RunResult run = runRenderer({"--load", "longer.fxp", "in.wav", "out.wav"}, directory);
    EXPECT_EQ(run.exitCode, 4) << run.errors;
    EXPECT_NE(run.errors.find("holds 44 parameter values; the plug-in has 43"), std::string::npos) << run.errors;

    run = runRenderer({"-q", "--load", "shorter.fxp", "in.wav", "out.wav"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("holds 20 of the plug-in's 43 parameter values; the others kept theirs"),
              std::string::npos)
        << run.errors;
    // The name comes from the file too, so finding it on the current program shows that the short
    // list was really applied.
    const std::string text = listing({"--load", "shorter.fxp"});
    EXPECT_NE(text.find("  *  0  List"), std::string::npos) << text;
}

} // namespace
