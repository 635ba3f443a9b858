#include "OutputLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Both channels through the limiter as the engine sends them: one pair.
void limit(OutputLimiter& limiter, float& left, float& right)
{
    Stereo samples = stereo(left, right);
    limiter.apply(samples);
    left = samples[0];
    right = samples[1];
}

TEST(OutputLimiter, GainTableIsTheReciprocalAboveUnity)
{
    const float* table = OutputLimiter::gainTable();
    EXPECT_EQ(table[0], 1.0f);
    EXPECT_EQ(table[4095], 1.0f);
    EXPECT_EQ(table[4096], 1.0f);
    EXPECT_EQ(table[8192], 0.5f);
    EXPECT_EQ(table[32767], 4096.0f / 32767.0f);
}

TEST(OutputLimiter, ReleaseCoversAllButATenthPercentIn75Milliseconds)
{
    OutputLimiter limiter;
    EXPECT_NEAR(limiter.getReleaseCoef(), 0.0020863331, 1e-10);
    limiter.setSampleRate(96000.0f);
    const double perSample = 1.0 - limiter.getReleaseCoef();
    EXPECT_NEAR(std::pow(perSample, 75.0 * 96.0), 0.001, 1e-9);
}

TEST(OutputLimiter, UnusableSampleRatesKeepTheRelease)
{
    OutputLimiter limiter;
    const double before = limiter.getReleaseCoef();
    for (const float sr : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()}) {
        limiter.setSampleRate(sr);
        EXPECT_EQ(limiter.getReleaseCoef(), before) << sr;
    }
}

TEST(OutputLimiter, QuietSignalPassesUntouched)
{
    OutputLimiter limiter;
    for (int i = 0; i < 44100; ++i) {
        float left = 0.5f * static_cast<float>(std::sin(i * 0.05));
        float right = left;
        const float original = left;
        limit(limiter, left, right);
        ASSERT_EQ(left, original);
        ASSERT_EQ(limiter.getGainLeft(), 1.0f);
        ASSERT_EQ(limiter.getGainRight(), 1.0f);
    }
    float one = 1.0f; // level 1: index 4096, target 1
    float minusOne = -1.0f;
    limit(limiter, one, minusOne);
    EXPECT_EQ(one, 1.0f);
    EXPECT_EQ(minusOne, -1.0f);
}

TEST(OutputLimiter, PeakIsHeldToOneAtOnceThenReleased)
{
    OutputLimiter limiter;
    float left = 2.0f;
    float right = 0.25f;
    limit(limiter, left, right);
    EXPECT_EQ(left, 1.0f);
    EXPECT_EQ(limiter.getGainLeft(), 0.5f);
    EXPECT_EQ(right, 0.25f);

    float gain = 0.5f;
    for (int i = 0; i < 3; ++i) {
        float l = 0.0f;
        float r = 0.0f;
        limit(limiter, l, r);
        gain = static_cast<float>(gain + (1.0f - gain) * 0.0020863331);
        EXPECT_NEAR(limiter.getGainLeft(), gain, 1e-7f);
    }
}

// Levels that fall between two table entries: the gain is interpolated, not
// the entry below (which would let 1.5003 out at 1.0000373).
TEST(OutputLimiter, GainBetweenTableEntriesIsInterpolated)
{
    const struct {
        float level;
        float gain;
    } kCases[] = {{1.0001f, 0.999899983f}, {1.5003f, 0.666533351f}, {3.14159f, 0.318310142f}};
    for (const auto& c : kCases) {
        OutputLimiter limiter;
        float left = c.level;
        float right = -c.level;
        limit(limiter, left, right);
        EXPECT_EQ(limiter.getGainLeft(), c.gain) << c.level;
        EXPECT_EQ(limiter.getGainRight(), c.gain) << c.level;
        EXPECT_EQ(left, 1.0f) << c.level;
        EXPECT_EQ(right, -1.0f) << c.level;
    }
}

TEST(OutputLimiter, LevelsAboveEightAreOnlyPartlyLimited)
{
    OutputLimiter limiter;
    float left = 100.0f;
    float right = -9.0f;
    limit(limiter, left, right);
    EXPECT_EQ(limiter.getGainLeft(), 4096.0f / 32760.0f);
    EXPECT_EQ(limiter.getGainRight(), 4096.0f / 32760.0f);
}

TEST(OutputLimiter, NonFiniteSamplesLeaveTheGainsUsable)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
        OutputLimiter limiter;
        float left = bad;
        float right = bad;
        limit(limiter, left, right);
        EXPECT_EQ(limiter.getGainLeft(), 4096.0f / 32760.0f);
        for (int i = 0; i < 44100; ++i) {
            left = 0.5f;
            right = 0.5f;
            limit(limiter, left, right);
        }
        EXPECT_GT(limiter.getGainLeft(), 0.99f);
        EXPECT_FALSE(std::isnan(limiter.getGainRight()));
    }
}

} // namespace
