#include "LevelMeter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(LevelMeter, NewPeakShowsItsSquareRootThenFalls)
{
    LevelMeter meter;
    meter.update(0.64f);
    EXPECT_EQ(meter.peak, 0.64f);
    EXPECT_FLOAT_EQ(meter.display, 0.8f);
    meter.update(0.3f);
    EXPECT_FLOAT_EQ(meter.display, 0.79998125f);
    EXPECT_EQ(meter.peak, 0.64f * 0.99995f);
}

TEST(LevelMeter, DisplayKeepsFallingBelowZeroInSilence)
{
    LevelMeter meter;
    meter.update(0.01f);
    for (int i = 0; i < 10000; ++i)
        meter.update(0.0f);
    EXPECT_LT(meter.display, 0.0f);
}

TEST(LevelMeter, OverRangeAndNaNLevelsCountAsOne)
{
    for (const float v : {1.0f, 4.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        LevelMeter meter;
        meter.update(v);
        EXPECT_EQ(meter.peak, 1.0f) << v;
        EXPECT_EQ(meter.display, 1.0f) << v;
        meter.update(v);
        EXPECT_EQ(meter.peak, 0.99995f) << v;
    }
}

} // namespace
