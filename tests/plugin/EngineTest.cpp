// The signal chain and the modulation schedule, observed through the effect
// with a scripted host.
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

float softClip(float x)
{
    return x - x * x * x * 0.16666667f;
}

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override { effect = FakeHost::makeEffect(); }

    // Runs one block of `input` (both channels) and returns the left output.
    std::vector<float> run(DualFilter& target, const std::vector<float>& input)
    {
        std::vector<float> left = input, right = input, outLeft(input.size()), outRight(input.size());
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        target.processReplacing(inputs, outputs, static_cast<int32_t>(input.size()));
        return outLeft;
    }
    std::vector<float> run(const std::vector<float>& input) { return run(*effect, input); }
    const DualFilterEngine& engine() const { return effect->getEngine(); }

    static std::vector<float> saw(size_t frames)
    {
        std::vector<float> samples(frames);
        for (size_t i = 0; i < frames; ++i)
            samples[i] = static_cast<float>(i % 50) / 50.0f - 0.5f;
        return samples;
    }

    std::unique_ptr<DualFilter> effect;
};

} // namespace

TEST_F(ChainTest, BothUnitsOffLeavesVolumeSoftClipAndLimiter)
{
    effect->setParameter(kFxOn, 0.0f);
    effect->setParameter(kFxOn2, 0.0f);
    const std::vector<float> input = saw(256);
    const std::vector<float> output = run(input);
    const float volume = 0.31622776f * 0.31622776f * 10.0f;
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(output[i], softClip(input[i] * volume)) << i;
}

TEST_F(ChainTest, SoftClipFoldsAndTheLimiterCatchesIt)
{
    effect->setParameter(kFxOn, 0.0f);
    effect->setParameter(kFxOn2, 0.0f);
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
    auto unit1Only = FakeHost::makeEffect();
    for (DualFilter* e : {effect.get(), unit1Only.get()}) {
        e->setParameter(kRouting, 1.0f);
        e->setParameter(kCutoff, 0.4f);
        e->setParameter(kCutoff2, 0.4f);
    }
    unit1Only->setParameter(kFxOn2, 0.0f);
    const std::vector<float> input = saw(512);
    EXPECT_EQ(run(input), run(*unit1Only, input));
}

TEST_F(ChainTest, ParallelUnit1OffStillRunsItsFilters)
{
    auto unit1Only = FakeHost::makeEffect();
    effect->setParameter(kRouting, 1.0f);
    effect->setParameter(kFxOn, 0.0f);
    unit1Only->setParameter(kRouting, 1.0f);
    unit1Only->setParameter(kFxOn2, 0.0f);
    const std::vector<float> input = saw(512);
    EXPECT_EQ(run(input), run(*unit1Only, input)); // unit 2 alone, same settings as unit 1
    EXPECT_NE(engine().filter(0).getState(), (std::array<float, 5>{}));
}

TEST_F(ChainTest, SerialUnit1OffNeitherFiltersNorGlides)
{
    effect->setParameter(kFxOn, 0.0f);
    run(saw(512));
    effect->setParameter(kCutoff, 0.3f);
    run(saw(512));
    EXPECT_EQ(engine().filter(0).getState(), (std::array<float, 5>{}));
    EXPECT_EQ(engine().lfo(0).getPhase(), 0.0f);
    EXPECT_EQ(engine().smoothed(SmoothedValue::cutoff1), 1.0f);
    EXPECT_EQ(engine().getStepCounter(), 0); // unit 2's steps reset the counter
}

TEST_F(ChainTest, GainTargetsAndTheirSentinel)
{
    effect->setParameter(kFxOn2, 0.0f);
    run(std::vector<float>(1, 0.1f));
    EXPECT_EQ(engine().smoothed(SmoothedValue::gain1), 0.05f + (1.0f - 0.05f) * 0.008f);
    effect->setParameter(kGain, 0.5f);
    const float before = engine().smoothed(SmoothedValue::gain1);
    run(std::vector<float>(1, 0.1f));
    EXPECT_EQ(engine().smoothed(SmoothedValue::gain1), before + (10.0f - before) * 0.008f);
}

TEST_F(ChainTest, DriveSentinelSkipsTheStageAndZeroDriveIsSilence)
{
    run(saw(300));
    EXPECT_EQ(engine().smoothed(SmoothedValue::drive), 0.05f);
    effect->setParameter(kFxOn2, 0.0f); // in series unit 2 follows the drive stage and would ring on
    effect->setParameter(kDrive, 0.0f);
    for (int block = 0; block < 40; ++block) {
        for (float sample : run(saw(512)))
            ASSERT_EQ(sample, 0.0f) << "block " << block;
    }
    EXPECT_LT(engine().smoothed(SmoothedValue::drive), 1.0e-30f);
}

TEST_F(ChainTest, UnmodulatedUnitsStepFourTimesPerBlock)
{
    effect->setParameter(kLfoAmount, 0.5f); // the default program's LFO amounts modulate
    effect->setParameter(kLfoAmount2, 0.5f);
    run(saw(512));
    EXPECT_EQ(engine().lfo(0).getPhase(), 4.0f);
    EXPECT_EQ(engine().lfo(1).getPhase(), 4.0f);
    EXPECT_EQ(engine().getStepCounter(), 0);

    effect->setParameter(kLfoAmount, 0.5000001f); // any amount but exactly 0.5 modulates
    run(saw(512));
    EXPECT_EQ(engine().lfo(0).getPhase(), 4.0f + 512.0f);
    EXPECT_EQ(engine().lfo(1).getPhase(), 8.0f);
}

// A unit modulated only by its stopped LFO is redesigned at a block's first
// frame, not just at its glide steps, so a new depth sounds at once: as it
// does when that frame is a block of its own.
TEST_F(ChainTest, StoppedLfoTakesANewDepthAtTheFirstFrame)
{
    auto split = FakeHost::makeEffect();
    for (DualFilter* target : {effect.get(), split.get()}) {
        target->setParameter(kLfoShape, 1.0f); // saw: a stopped one reads -1, a triangle would read 0
        run(*target, saw(512));                // the default program: LFO amount 0.6, LFO stopped
        target->setParameter(kLfoAmount, 0.9f);
    }
    const std::vector<float> input = saw(100);
    const std::vector<float> whole = run(input);
    std::vector<float> parts = run(*split, {input.front()});
    const std::vector<float> rest = run(*split, std::vector<float>(input.begin() + 1, input.end()));
    parts.insert(parts.end(), rest.begin(), rest.end());
    EXPECT_EQ(whole, parts);
    EXPECT_EQ(engine().lfo(0).getPhase(), split->getEngine().lfo(0).getPhase());
}

TEST_F(ChainTest, CutoffGlidesInQuarterBlockSteps)
{
    effect->setParameter(kFilterType, 4.0f); // resoLP: silent while its cutoff is fully closed
    effect->setParameter(kLfoAmount, 0.5f);
    effect->setParameter(kFxOn2, 0.0f);
    effect->setParameter(kCutoff, 0.0f);
    effect->setProgram(0); // no glide: start closed
    run(std::vector<float>(256, 0.5f));
    effect->setParameter(kCutoff, 1.0f);
    const std::vector<float> output = run(std::vector<float>(256, 0.5f));
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ(output[i], 0.0f) << i;
    EXPECT_NE(output[64], 0.0f); // the first step lands after sample 64
    EXPECT_EQ(engine().smoothed(SmoothedValue::cutoff1), 1.0f);
    EXPECT_EQ(engine().filter(0).getCutoff(), 1.0f);
}

TEST_F(ChainTest, ShortBlocksStepEverySample)
{
    effect->setParameter(kCutoff, 0.0f);
    run(std::vector<float>(3, 0.0f)); // quarter 0: each sample moves a quarter of the distance
    EXPECT_EQ(engine().smoothed(SmoothedValue::cutoff1), 0.25f);
}
