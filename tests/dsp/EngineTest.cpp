// The signal chain and the modulation schedule, driven through the engine's
// settings and commands.
#include "DualFilterEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kind = EngineCommand::Kind;

float softClip(float x)
{
    return x - x * x * x * 0.16666667f;
}

// One engine and its settings, started where a new effect starts: both units
// on, RBJ low-pass, open, unity gains, LFO amounts 0.6 with the LFOs
// stopped, followers at rest, serial routing, unity volume.
struct Chain {
    EngineSettings settings;
    std::unique_ptr<DualFilterEngine> engine = std::make_unique<DualFilterEngine>(settings);

    Chain()
    {
        for (int u = 0; u < kNumUnits; ++u) {
            set(u, UnitSetting::on, 1.0f);
            set(u, UnitSetting::cutoff, 1.0f);
            set(u, UnitSetting::gain, 0.05f);
            set(u, UnitSetting::lfoAmount, 0.6f);
            set(u, UnitSetting::envAmount, 0.5f);
            engine->apply({Kind::setFilterType, static_cast<uint8_t>(u), 0, 0.0f});
            engine->apply({Kind::setLfoDepth, static_cast<uint8_t>(u), 0, 0.04f}); // (2·0.6 − 1)²
            engine->apply({Kind::setLfoSpeed, static_cast<uint8_t>(u), 0, 0.0f});
        }
        set(ChainSetting::drive, 0.05f);
        set(ChainSetting::volume, 0.31622776f);
    }

    // Sets a smoothed setting without a glide, as a program change does.
    void set(int unit, UnitSetting which, float value)
    {
        settings.set(unit, which, value);
        if (isSmoothed(which))
            engine->apply({Kind::snapUnitSmoothed, static_cast<uint8_t>(unit), static_cast<int32_t>(which), value});
    }
    void set(ChainSetting which, float value)
    {
        settings.set(which, value);
        if (isSmoothed(which))
            engine->apply({Kind::snapChainSmoothed, 0, static_cast<int32_t>(which), value});
    }

    // Runs one block of `input` (both channels) and returns the left output.
    std::vector<float> run(const std::vector<float>& input)
    {
        std::vector<float> left = input, right = input, outLeft(input.size()), outRight(input.size());
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        engine->processBlock(inputs, outputs, static_cast<int32_t>(input.size()), true);
        return outLeft;
    }
};

class ChainTest : public ::testing::Test {
protected:
    std::vector<float> run(const std::vector<float>& input) { return chain.run(input); }
    const DualFilterEngine& engine() const { return *chain.engine; }

    static std::vector<float> saw(size_t frames)
    {
        std::vector<float> samples(frames);
        for (size_t i = 0; i < frames; ++i)
            samples[i] = static_cast<float>(i % 50) / 50.0f - 0.5f;
        return samples;
    }

    Chain chain;
};

} // namespace

TEST_F(ChainTest, BothUnitsOffLeavesVolumeSoftClipAndLimiter)
{
    chain.set(0, UnitSetting::on, 0.0f);
    chain.set(1, UnitSetting::on, 0.0f);
    const std::vector<float> input = saw(256);
    const std::vector<float> output = run(input);
    const float volume = 0.31622776f * 0.31622776f * 10.0f;
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(output[i], softClip(input[i] * volume)) << i;
}

TEST_F(ChainTest, SoftClipFoldsAndTheLimiterCatchesIt)
{
    chain.set(0, UnitSetting::on, 0.0f);
    chain.set(1, UnitSetting::on, 0.0f);
    const float volume = 0.31622776f * 0.31622776f * 10.0f;
    const std::vector<float> output = run(std::vector<float>(8, 3.0f / volume));
    EXPECT_NEAR(softClip(3.0f), -1.5f, 1e-6f);
    EXPECT_NEAR(output[0], -1.0f, 1e-6f);
    for (float sample : output)
        EXPECT_LE(std::fabs(sample), 1.0f + 1e-6f);
}

TEST_F(ChainTest, ParallelRoutingAveragesTheUnits)
{
    // Identical units: the mean of the two equals either one alone.
    Chain unit1Only;
    for (Chain* c : {&chain, &unit1Only}) {
        c->set(ChainSetting::parallel, 1.0f);
        c->set(0, UnitSetting::cutoff, 0.4f);
        c->set(1, UnitSetting::cutoff, 0.4f);
    }
    unit1Only.set(1, UnitSetting::on, 0.0f);
    const std::vector<float> input = saw(512);
    EXPECT_EQ(run(input), unit1Only.run(input));
}

TEST_F(ChainTest, ParallelUnit1OffStillRunsItsFilters)
{
    Chain unit1Only;
    chain.set(ChainSetting::parallel, 1.0f);
    chain.set(0, UnitSetting::on, 0.0f);
    unit1Only.set(ChainSetting::parallel, 1.0f);
    unit1Only.set(1, UnitSetting::on, 0.0f);
    const std::vector<float> input = saw(512);
    EXPECT_EQ(run(input), unit1Only.run(input)); // unit 2 alone, same settings as unit 1
    EXPECT_NE(engine().filter(0, 0).getState(), (std::array<float, 5>{}));
}

TEST_F(ChainTest, SerialUnit1OffNeitherFiltersNorGlides)
{
    chain.set(0, UnitSetting::on, 0.0f);
    run(saw(512));
    chain.settings.set(0, UnitSetting::cutoff, 0.3f);
    run(saw(512));
    EXPECT_EQ(engine().filter(0, 0).getState(), (std::array<float, 5>{}));
    EXPECT_EQ(engine().lfo(0).getPhase(), 0.0f);
    EXPECT_EQ(engine().unitState(0).cutoff, 1.0f);
    EXPECT_EQ(engine().getStepCounter(), 0); // unit 2's steps reset the counter
}

TEST_F(ChainTest, GainTargetsAndTheirSentinel)
{
    chain.set(1, UnitSetting::on, 0.0f);
    run(std::vector<float>(1, 0.1f));
    EXPECT_EQ(engine().unitState(0).gain, 0.05f + (1.0f - 0.05f) * 0.008f);
    chain.settings.set(0, UnitSetting::gain, 0.5f);
    const float before = engine().unitState(0).gain;
    run(std::vector<float>(1, 0.1f));
    EXPECT_EQ(engine().unitState(0).gain, before + (10.0f - before) * 0.008f);
}

TEST_F(ChainTest, DriveSentinelSkipsTheStageAndZeroDriveIsSilence)
{
    run(saw(300));
    EXPECT_EQ(engine().smoothedDrive(), 0.05f);
    chain.set(1, UnitSetting::on, 0.0f); // in series unit 2 follows the drive stage and would ring on
    chain.settings.set(ChainSetting::drive, 0.0f);
    for (int block = 0; block < 40; ++block) {
        for (float sample : run(saw(512)))
            ASSERT_EQ(sample, 0.0f) << "block " << block;
    }
    EXPECT_LT(engine().smoothedDrive(), 1.0e-30f);
}

TEST_F(ChainTest, UnmodulatedUnitsStepFourTimesPerBlock)
{
    chain.set(0, UnitSetting::lfoAmount, 0.5f); // the default program's LFO amounts modulate
    chain.set(1, UnitSetting::lfoAmount, 0.5f);
    run(saw(512));
    EXPECT_EQ(engine().lfo(0).getPhase(), 4.0f);
    EXPECT_EQ(engine().lfo(1).getPhase(), 4.0f);
    EXPECT_EQ(engine().getStepCounter(), 0);

    chain.set(0, UnitSetting::lfoAmount, 0.5000001f); // any amount but exactly 0.5 modulates
    run(saw(512));
    EXPECT_EQ(engine().lfo(0).getPhase(), 4.0f + 512.0f);
    EXPECT_EQ(engine().lfo(1).getPhase(), 8.0f);
}

// A unit modulated only by its stopped LFO is redesigned at a block's first
// frame, not just at its glide steps, so a new depth sounds at once: as it
// does when that frame is a block of its own.
TEST_F(ChainTest, StoppedLfoTakesANewDepthAtTheFirstFrame)
{
    Chain split;
    for (Chain* c : {&chain, &split}) {
        c->engine->apply({Kind::setLfoShape, 0, 4, 0.0f}); // saw: a stopped one reads -1, a triangle would read 0
        c->run(saw(512));                                   // LFO amount 0.6, LFO stopped
        c->set(0, UnitSetting::lfoAmount, 0.9f);
        c->engine->apply({Kind::setLfoDepth, 0, 0, 0.64f}); // (2·0.9 − 1)²
    }
    const std::vector<float> input = saw(100);
    const std::vector<float> whole = run(input);
    std::vector<float> parts = split.run({input.front()});
    const std::vector<float> rest = split.run(std::vector<float>(input.begin() + 1, input.end()));
    parts.insert(parts.end(), rest.begin(), rest.end());
    EXPECT_EQ(whole, parts);
    EXPECT_EQ(engine().lfo(0).getPhase(), split.engine->lfo(0).getPhase());
}

TEST_F(ChainTest, CutoffGlidesInQuarterBlockSteps)
{
    chain.engine->apply({Kind::setFilterType, 0, kResoLp, 0.0f}); // silent while its cutoff is fully closed
    chain.set(0, UnitSetting::lfoAmount, 0.5f);
    chain.set(1, UnitSetting::on, 0.0f);
    chain.set(0, UnitSetting::cutoff, 0.0f); // no glide: start closed
    run(std::vector<float>(256, 0.5f));
    chain.settings.set(0, UnitSetting::cutoff, 1.0f);
    const std::vector<float> output = run(std::vector<float>(256, 0.5f));
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ(output[i], 0.0f) << i;
    EXPECT_NE(output[64], 0.0f); // the first step lands after sample 64
    EXPECT_EQ(engine().unitState(0).cutoff, 1.0f);
    EXPECT_EQ(engine().filter(0, 0).getCutoff(), 1.0f);
}

TEST_F(ChainTest, ShortBlocksStepEverySample)
{
    chain.settings.set(0, UnitSetting::cutoff, 0.0f);
    run(std::vector<float>(3, 0.0f)); // quarter 0: each sample moves a quarter of the distance
    EXPECT_EQ(engine().unitState(0).cutoff, 0.25f);
}
