// --load and --save: the file first, then -p and -s on top; the state after
// the render saved whole.
#include "RenderSupport.h"

#include "HostedEffect.h"
#include "PresetTransfer.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<HostedEffect> loadPlugin()
{
    std::string error;
    auto effect = HostedEffect::load(DUALFILTER_PLUGIN_PATH, error);
    EXPECT_TRUE(effect) << error;
    return effect;
}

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
        effect->dispatch(effSetProgram, 0, 3);
        effect->setParameter(0, 0.3f);
        effect->setParameter(1, 0.7f);
        std::string name = "Wide Open";
        effect->dispatch(effSetProgramName, 0, 0, name.data());
        const Bytes program = valueOf(presetFileOfProgram(effect->record(), 3));
        effect->dispatch(effSetProgram, 0, 5);
        const Bytes bank = valueOf(presetFileOfBank(effect->record()));
        writeBytes(file("bank.fxb"), {bank.begin(), bank.end()});
        writeBytes(file("program.fxp"), {program.begin(), program.end()});
        writeAudio(file("in.wav"), {testSignal(4410)});
    }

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
        SCOPED_TRACE(c.arguments[1] + " " + std::to_string(c.arguments.size()));
        const std::string text = listing(c.arguments);
        for (const auto& line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(PresetOption, SaveWritesTheStateRenderedWith)
{
    for (const char* name : {"after.fxb", "after.fxp"}) {
        SCOPED_TRACE(name);
        const RunResult run =
            runRenderer({"-q", "--load", "bank.fxb", "-p", "3", "-s", "reso=0.2", "--save", name, "in.wav", "out.wav"},
                        directory);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        auto effect = loadPlugin();
        ASSERT_TRUE(effect);
        const auto saved = readBytes(file(name));
        valueOf(applyPresetFile(effect->record(), Bytes(saved.begin(), saved.end()), 3));
        EXPECT_EQ(effect->dispatch(effGetProgram), 3);
        EXPECT_EQ(effect->programName(), "Wide Open");
        EXPECT_EQ(effect->getParameter(0), 0.3f);
        EXPECT_EQ(effect->getParameter(1), 0.2f);
    }
}

} // namespace
