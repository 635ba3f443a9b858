#include "EnvelopeFollower.h"

#include <gtest/gtest.h>

namespace {

constexpr bool kPeakHold = true;
constexpr bool kPlain = false;

TEST(EnvelopeFollower, PlainModeWithoutAttackTimeFollowsARiseExactly)
{
    EnvelopeFollower follower;
    follower.attackCoef = 0.0f;
    follower.releaseCoef = 0.5f;
    for (const float x : {0.1f, 0.25f, 0.7f, 1.3f}) {
        follower.follow(x, kPlain);
        EXPECT_EQ(follower.envelope, x);
    }
    follower.follow(0.3f, kPlain);
    EXPECT_FLOAT_EQ(follower.envelope, 0.3f + (1.3f - 0.3f) * 0.5f);
    EXPECT_EQ(follower.peakHold, 0.0f) << "plain mode leaves the held peak alone";
}

// Attack only while the input exceeds the decaying held peak; release
// otherwise, even with the input above the envelope.
TEST(EnvelopeFollower, PeakHoldModeAttacksOnlyAboveTheHeldPeak)
{
    EnvelopeFollower follower;
    follower.attackCoef = 0.5f;
    follower.releaseCoef = 0.9f;

    follower.follow(0.8f, kPeakHold); // new peak: attack from 0
    EXPECT_EQ(follower.peakHold, 0.8f);
    EXPECT_FLOAT_EQ(follower.envelope, 0.4f);

    follower.follow(0.6f, kPeakHold); // above the envelope, below the peak: release
    EXPECT_EQ(follower.peakHold, static_cast<float>(0.8f * 0.99995));
    EXPECT_FLOAT_EQ(follower.envelope, 0.6f + (0.4f - 0.6f) * 0.9f);

    follower.follow(0.9f, kPeakHold);
    EXPECT_EQ(follower.peakHold, 0.9f);
}

TEST(EnvelopeFollower, HeldPeakDecaysInDoublePrecisionSteps)
{
    EnvelopeFollower follower;
    follower.peakHold = 1.0f;
    float expected = 1.0f;
    for (int i = 0; i < 1000; ++i) {
        follower.follow(0.0f, kPeakHold);
        expected = static_cast<float>(expected * 0.99995);
        ASSERT_EQ(follower.peakHold, expected);
    }
}

} // namespace
