// Several inputs render side by side, each exactly as it renders alone.
#include "RenderSupport.h"

#include <sndfile.h>

namespace {

class BatchRender : public RenderTest {};

TEST_F(BatchRender, FilesRenderedTogetherMatchTheirSingleRenders)
{
    // Different lengths and rates, so that jobs overlap unevenly; 48 kHz goes
    // through the converters and their reading ahead.
    writeAudio(file("a.wav"), {testSignal(44100), 2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_24});
    writeAudio(file("b.wav"), {testSignal(12000), 2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_24});
    // At 44.1, 48 and 44.1 kHz the three inputs last 1 s, 0.25 s and about 0.68 s.
    writeAudio(file("c.flac"), {testSignal(30000), 2, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
    std::filesystem::create_directory(file("out"));
    // The last argument is an existing directory, which makes the three names before it inputs.
    // There is no -q, because the "wrote" lines are checked below.
    const RunResult batch = runRenderer({"-p", "3", "-j", "3", "a.wav", "b.wav", "c.flac", "out"}, directory);
    ASSERT_EQ(batch.exitCode, 0) << batch.errors;
    for (const char* name : {"a.wav", "b.wav", "c.flac"}) {
        EXPECT_NE(batch.errors.find(std::string("wrote out/") + name), std::string::npos) << batch.errors;
        // The single render gets a new name in the same directory, so it does not collide with its
        // input, and keeps the extension, so that both renders choose the same format.
        const std::string single = std::string("single-") + name;
        ASSERT_EQ(runRenderer({"-q", "-p", "3", name, single}, directory).exitCode, 0);
        // Comparing whole files covers the headers as well as the samples.
        EXPECT_EQ(readBytes(file("out") / name), readBytes(file(single))) << name;
    }
}

TEST_F(BatchRender, PatternNamesEachOutputAndClashesAreRefused)
{
    writeAudio(file("a.wav"), {testSignal(4410)});
    writeAudio(file("b.wav"), {testSignal(4410)});
    std::filesystem::create_directories(file("out/x"));
    // {name} stands for the input's name without its extension, so a.wav goes to out/a-lp.flac,
    // and the pattern's extension turns WAV input into FLAC.
    RunResult run = runRenderer({"-q", "-o", "out/{name}-lp.flac", "a.wav", "b.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readAudio(file("out/b-lp.flac")).format & SF_FORMAT_TYPEMASK, SF_FORMAT_FLAC);
    EXPECT_TRUE(std::filesystem::exists(file("out/a-lp.flac")));

    // The copy has the same file name in another directory, so in the output directory both inputs
    // would become out/a.wav. That is refused as a command-line error, code 2, with both inputs
    // named.
    std::filesystem::copy_file(file("a.wav"), file("out/x/a.wav"));
    run = runRenderer({"-q", "a.wav", "out/x/a.wav", "out"}, directory);
    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_NE(run.errors.find("a.wav and out/x/a.wav would both be rendered into out/a.wav"), std::string::npos)
        << run.errors;
}

TEST_F(BatchRender, OneFailureLeavesTheOthersDoneAndIsCounted)
{
    writeAudio(file("a.wav"), {testSignal(4410)});
    // Two bytes are too few for any audio header. The bad file is given first, so a.wav is reached
    // only if the run goes on after a failure.
    writeBytes(file("text.wav"), {'n', 'o'});
    std::filesystem::create_directory(file("out"));
    const RunResult run = runRenderer({"-q", "-o", "out", "text.wav", "a.wav"}, directory);
    // The batch ends with the code that the same unreadable file gives when rendered alone.
    EXPECT_EQ(run.exitCode, 4) << run.errors;
    EXPECT_NE(run.errors.find("text.wav: not an audio format"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("1 of 2 files failed"), std::string::npos) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(file("out/a.wav")));
    EXPECT_FALSE(std::filesystem::exists(file("out/text.wav")));
}

} // namespace
