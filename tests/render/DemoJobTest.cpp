// The job without arguments: the demo written dry and through the demo program.
#include "RenderSupport.h"

#include <sndfile.h>

namespace {

class DemoJob : public RenderTest {};

TEST_F(DemoJob, WithoutArgumentsWritesTheDemoAndItsDryCopyHere)
{
    const RunResult run = runRenderer({}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The names come back sorted, and '-' sorts before '.', which puts the dry file first.
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"dualfilter-demo-dry.wav", "dualfilter-demo.wav"}));
    EXPECT_NE(run.errors.find("wrote dualfilter-demo.wav"), std::string::npos) << run.errors;

    const Audio dry = readAudio(file("dualfilter-demo-dry.wav"));
    const Audio wet = readAudio(file("dualfilter-demo.wav"));
    for (const Audio* audio : {&dry, &wet}) {
        EXPECT_EQ(audio->format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
        EXPECT_EQ(audio->sampleRate, 44100);
        EXPECT_EQ(audio->frames(), 9 * 44100); // eight seconds and a second of tail
    }
    // The material is there, and the effect changed it audibly.
    double dryEnergy = 0.0, difference = 0.0;
    for (size_t i = 0; i < dry.samples.size(); ++i) {
        // Sums of squares over both channels: the energy of the dry signal, and that of what the
        // effect changed. The products are taken in double, as several hundred thousand small
        // terms would lose precision in float.
        dryEnergy += double(dry.samples[i]) * dry.samples[i];
        difference += double(wet.samples[i] - dry.samples[i]) * (wet.samples[i] - dry.samples[i]);
    }
    // A mean square of 0.001 is a level of about 0.03, well above silence.
    EXPECT_GT(dryEnergy / double(dry.samples.size()), 1e-3);
    // The change must carry more than a tenth of the dry energy, so a wet file that is nearly a
    // copy fails.
    EXPECT_GT(difference, 0.1 * dryEnergy);
}

TEST_F(DemoJob, WetFileIsTheDryFileThroughTheDemoProgram)
{
    // The dry file takes its name from the output, demo.wav giving demo-dry.wav. With float files
    // the dry samples read back are exactly those the effect received, so the wet file can be
    // compared for equality.
    const RunResult run = runRenderer({"-o", "demo.wav", "--bits", "float", "-b", "256"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Audio dry = readAudio(file("demo-dry.wav"));
    const Audio wet = readAudio(file("demo.wav"));
    ASSERT_EQ(dry.frames(), 9 * 44100);
    EXPECT_EQ(wet.samples, renderDirectly(dry.samples, {.blockSize = 256, .demoProgram = true}));
}

TEST_F(DemoJob, ChosenProgramReplacesTheDemoProgram)
{
    // With --tail 0 the added second goes away and eight remain. The setup below has no
    // demoProgram, so program 0 has to take the demo program's place, not add to it.
    const RunResult run = runRenderer({"-o", "demo.flac", "-p", "0", "--tail", "0", "-s", "cutoff=0.1"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Audio dry = readAudio(file("demo-dry.flac"));
    const Audio wet = readAudio(file("demo.flac"));
    EXPECT_EQ(wet.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    ASSERT_EQ(dry.frames(), 8 * 44100);
    const std::vector<float> expected = renderDirectly(dry.samples, {.program = 0, .parameters = {{0, 0.1f}}});
    ASSERT_EQ(wet.samples.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(wet.samples[i], expected[i], 1.0 / 8388608) << "sample " << i / 2; // one 24-bit step
}

} // namespace
