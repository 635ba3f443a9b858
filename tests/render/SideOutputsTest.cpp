// The plot, the panel picture and the saved state, asked for together, all
// come out beside the audio, for a file and for the demo alike.
#include "RenderSupport.h"

namespace {

struct SideOutputsCase {
    const char* name;
    std::vector<std::string> audioArguments; // none: the demo
    std::vector<std::string> audioFiles;
};

class SideOutputsTest : public RenderTest, public ::testing::WithParamInterface<SideOutputsCase> {};

TEST_P(SideOutputsTest, AllThreeAreWrittenAndTheRenderEndsCleanly)
{
    writeAudio(file("in.wav"), {testSignal(4410)});
    std::vector<std::string> arguments{"-q", "--plot", "plot.png", "--panel", "panel.png", "--save", "state.fxb"};
    arguments.insert(arguments.end(), GetParam().audioArguments.begin(), GetParam().audioArguments.end());
    const RunResult run = runRenderer(arguments, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const std::string& name : GetParam().audioFiles)
        EXPECT_TRUE(std::filesystem::exists(file(name))) << name;
    for (const char* name : {"plot.png", "panel.png", "state.fxb"})
        EXPECT_GT(std::filesystem::file_size(file(name)), 0u) << name;
}

INSTANTIATE_TEST_SUITE_P(Jobs, SideOutputsTest,
                         ::testing::Values(SideOutputsCase{"File", {"in.wav", "out.wav"}, {"out.wav"}},
                                           SideOutputsCase{"Demo", {}, {"dualfilter-demo.wav", "dualfilter-demo-dry.wav"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
