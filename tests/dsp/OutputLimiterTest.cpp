#include "OutputLimiter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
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

// Past the table's last level (7.998046875) the gain is the reciprocal in
// float; samples that are no number at all close it and leave as 0. Either
// way the gain then opens with the release, and the other channel is left
// alone.
TEST(OutputLimiter, LevelsPastTheTableAndNonFiniteSamples)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float max = std::numeric_limits<float>::max();
    const float tableTop = 32760.0f / 4096.0f;
    const float pastTop = std::nextafter(tableTop, 8.0f);
    const struct {
        const char* name;
        float sample;
        float gain;
        float output;
    } kCases[] = {
        {"just below the table's top", 7.9979f, 0.125032827f, 1.0f},
        {"the table's top", tableTop, 4096.0f / 32760.0f, 1.0f},
        {"just past the table", pastTop, 1.0f / pastTop, 1.0f},
        {"1e5", -1e5f, 1.0f / 1e5f, -1.0f},
        {"1e30", 1e30f, 1.0f / 1e30f, 1.0f},
        {"largest float", max, 0x1p-128f, 0.99999994f}, // a subnormal gain
        {"infinity", inf, 0.0f, 0.0f},
        {"minus infinity", -inf, 0.0f, 0.0f},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        OutputLimiter limiter;
        float left = c.sample;
        float right = 0.5f;
        limit(limiter, left, right);
        EXPECT_EQ(limiter.getGainLeft(), c.gain);
        EXPECT_EQ(left, c.output);
        EXPECT_EQ(right, 0.5f);

        // 75 ms of a normal signal: all but a thousandth of the way back.
        const float start = limiter.getGainLeft();
        for (int i = 0; i < 3308; ++i) {
            left = 0.9f;
            right = 0.5f;
            limit(limiter, left, right);
            ASSERT_LE(left, 0.9f);
            ASSERT_EQ(right, 0.5f);
        }
        EXPECT_LE(1.0f - limiter.getGainLeft(), 0.001f * (1.0f - start) + 1e-6f);
        EXPECT_GT(limiter.getGainLeft(), start);
        EXPECT_EQ(limiter.getGainRight(), 1.0f);
    }
}

// Every 4093rd float from 1 up, on a gain at rest (the attack takes the
// target as it is): within the table the interpolated reciprocal rounds some
// products to one step above 1, past 2^126 the subnormal one does.
TEST(OutputLimiter, NoFiniteLevelPassesOne)
{
    const auto first = std::bit_cast<uint32_t>(1.0f);
    const auto last = std::bit_cast<uint32_t>(std::numeric_limits<float>::max());
    for (uint64_t bits = first; bits <= last; bits += 4093) {
        const float level = std::bit_cast<float>(static_cast<uint32_t>(bits));
        OutputLimiter limiter;
        float left = level;
        float right = -level;
        limit(limiter, left, right);
        ASSERT_LE(left, 1.0f) << level;
        ASSERT_GE(right, -1.0f) << level;
    }
}

} // namespace
