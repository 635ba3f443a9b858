/*
 * Feeds level sequences to the meters and checks the held peak and the displayed value. A new peak
 * sets the display to its square root; after that the peak shrinks by a factor while the display
 * falls by subtraction. The four-lane meter runs beside four single ones, which serve as its
 * reference.
 */
#include "LevelMeter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

TEST(LevelMeter, NewPeakShowsItsSquareRootThenFalls)
{
    LevelMeter meter;
    meter.update(0.64f);
    EXPECT_EQ(meter.peak, 0.64f);
    EXPECT_FLOAT_EQ(meter.display, 0.8f);
    meter.update(0.3f);
    // One update takes 0.00001875 off the 0.8 shown before.
    EXPECT_FLOAT_EQ(meter.display, 0.79998125f);
    EXPECT_EQ(meter.peak, 0.64f * 0.99995f);
}

TEST(LevelMeter, DisplayKeepsFallingBelowZeroInSilence)
{
    LevelMeter meter;
    meter.update(0.01f);
    // At 0.00001875 an update, the starting 0.1 is used up after about 5334 updates.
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
        // A level equal to the held peak is no new peak, so 1 decays to 0.99995.
        meter.update(v);
        EXPECT_EQ(meter.peak, 0.99995f) << v;
    }
}

// Four meters side by side give each lane the bits of a meter of its own.
TEST(LevelMeters, EachLaneIsAMeterOfItsOwn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float levels[][4] = {{0.5f, 0.0f, 2.0f, nan}, {0.25f, 1e-40f, 0.7f, 0.1f}, {inf, 0.3f, 1.0f, 0.0f},
                               {0.0f, 0.9f, 0.0f, 1.5f}, {0.51f, 0.2f, 0.4f, 0.2f}};
    LevelMeters meters;
    LevelMeter single[4];
    for (const auto& level : levels) {
        meters.update(FloatLanes{level[0], level[1], level[2], level[3]});
        for (int lane = 0; lane < 4; ++lane) {
            single[lane].update(level[lane]);
            // Comparing bits tells 0 from -0, which == does not.
            EXPECT_EQ(std::bit_cast<uint32_t>(meters.peak[lane]), std::bit_cast<uint32_t>(single[lane].peak));
            EXPECT_EQ(std::bit_cast<uint32_t>(meters.display[lane]), std::bit_cast<uint32_t>(single[lane].display));
        }
    }
}

} // namespace
