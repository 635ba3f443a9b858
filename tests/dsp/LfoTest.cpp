/*
 * Drives the LFO tick by tick and checks its phase, period and output against the shared
 * wavetables. A speed or period sets the table step, 65536 divided by the period in samples; a
 * tick advances the phase by one sample, wraps it at the period and reads the table at step times
 * phase, truncated. The later tests go to the edges of that arithmetic: a stopped LFO, a phase too
 * large to count on, an index that rounds up to the table size, and periods that are not usable
 * numbers.
 */
#include "Lfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kShapeTriangle = 0;
constexpr int kShapeSquare = 1;
constexpr int kShapeSine = 2;
constexpr int kShapeSaw = 3;

TEST(Lfo, WavetablesAtTheirTurningPoints)
{
    const Lfo::Wavetables& t = Lfo::wavetables();
    struct Case {
        const float* table;
        int index;
        float expected;
    };
    // The triangle moves 1/16384 per entry, so its last entry is one step below zero. The saw
    // climbs 1/32768 per entry from -1 and ends one step short of 1.
    const Case cases[] = {
        {t.triangle, 0, 0.0f},      {t.triangle, 8192, 0.5f},  {t.triangle, 16384, 1.0f},
        {t.triangle, 32768, 0.0f},  {t.triangle, 49152, -1.0f}, {t.triangle, 65535, -1.0f / 16384.0f},
        {t.saw, 0, -1.0f},          {t.saw, 32768, 0.0f},       {t.saw, 65535, 65535.0f / 32768.0f - 1.0f},
        {t.sine, 0, 0.0f},          {t.sine, 16384, 1.0f},      {t.sine, 49152, -1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.table[c.index], c.expected) << c.index;
    EXPECT_EQ(&Lfo::wavetables(), &t) << "one set of tables for every instance";
}

TEST(Lfo, SpeedGivesTheFourthPowerOfOneHundredSeconds)
{
    Lfo lfo;
    EXPECT_EQ(lfo.getPeriod(), 500.0f);
    EXPECT_EQ(lfo.getTableStep(), 65536.0f / 500.0f);
    lfo.setSpeed(0.5f);
    // 100 s * 0.5^4 = 6.25 s, and 6.25 * 44100 = 275625 samples.
    EXPECT_EQ(lfo.getPeriod(), 275625.0f); // 6.25 s
    EXPECT_EQ(lfo.getTableStep(), 65536.0f / 275625.0f);
    lfo.setShape(kShapeSine);
    float v = 0.0f;
    // A quarter of 275625 is 68906.25, so the last tick reads entry 16383, just before the peak at
    // 16384; hence the tolerance below.
    for (int i = 0; i < 68906; ++i) // a quarter cycle
        v = lfo.tick();
    EXPECT_NEAR(v, 1.0f, 1e-6f);
}

TEST(Lfo, SpeedChangeKeepsTheRelativePhase)
{
    Lfo lfo;
    lfo.setSpeed(0.5f);
    for (int i = 0; i < 100000; ++i)
        lfo.tick();
    EXPECT_EQ(lfo.getPhase(), 100000.0f);
    lfo.setSpeed(0.25f);
    EXPECT_EQ(lfo.getPeriod(), 17226.5625f);
    // The speed halves, so the period shrinks to a sixteenth, and the phase with it: 100000 / 16 =
    // 6250.
    EXPECT_NEAR(lfo.getPhase(), 6250.0f, 1e-3f);
}

TEST(Lfo, SampleRateAppliesToTheNextSpeed)
{
    Lfo lfo;
    lfo.setSpeed(0.5f);
    lfo.setSampleRate(48000.0f);
    EXPECT_EQ(lfo.getPeriod(), 275625.0f);
    // The same speed again must still recompute the period: 6.25 * 48000 = 300000.
    lfo.setSpeed(0.5f);
    EXPECT_EQ(lfo.getPeriod(), 300000.0f);
}

TEST(Lfo, StoppedLfoHoldsTheValuesAtIndexZero)
{
    struct Case {
        int shape;
        float value;
    };
    // With a step of 0 the index stays 0. The square gives -1 there because the sine entry is 0,
    // which does not count as positive.
    for (const Case& c : {Case{kShapeTriangle, 0.0f}, Case{kShapeSquare, -1.0f}, Case{kShapeSine, 0.0f},
                          Case{kShapeSaw, -1.0f}}) {
        Lfo lfo;
        lfo.setSpeed(0.5f);
        for (int i = 0; i < 1000; ++i)
            lfo.tick();
        lfo.setSpeed(0.0f);
        EXPECT_EQ(lfo.getPhase(), 0.0f);
        EXPECT_EQ(lfo.getTableStep(), 0.0f);
        lfo.setShape(c.shape);
        for (int i = 0; i < 100000; ++i)
            ASSERT_EQ(lfo.tick(), c.value) << "shape " << c.shape;
        EXPECT_EQ(lfo.getPhase(), 100000.0f) << "the phase still counts";
    }
}

// Skipping ticks of a stopped LFO leaves the phase where ticking would, also
// where the count stops at 2^24.
TEST(Lfo, SkippingAStoppedLfoCountsLikeTicks)
{
    // From 16777000, 216 ticks reach 2^24, where adding 1 to a float no longer changes it;
    // skipping 1000 has to stop there too.
    for (const int before : {0, 5, 16777000}) {
        for (const int skipped : {0, 1, 1000}) {
            Lfo ticked;
            ticked.setPeriod(0.0f);
            for (int i = 0; i < before; ++i)
                ticked.tick();
            Lfo skipping = ticked;
            for (int i = 0; i < skipped; ++i)
                ticked.tick();
            skipping.skipWhileStopped(skipped);
            EXPECT_EQ(skipping.getPhase(), ticked.getPhase()) << before << " + " << skipped;
        }
    }
    Lfo lfo;
    lfo.setPeriod(0.0f);
    lfo.skipWhileStopped(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(lfo.getPhase(), 16777216.0f);
}

// A full cycle of each shape at a period of 64 samples (1024 table entries
// per sample).
TEST(Lfo, ShapesOverOneCycle)
{
    const Lfo::Wavetables& t = Lfo::wavetables();
    // Shape numbers outside 0 to 3 play the saw, as the default case below expects.
    for (const int shape : {kShapeTriangle, kShapeSquare, kShapeSine, kShapeSaw, 4, -1, 1 << 30}) {
        Lfo lfo;
        lfo.setPeriod(64.0f);
        lfo.setShape(shape);
        for (int i = 1; i <= 128; ++i) {
            // The phase advances before the table is read: tick 1 gives entry 1024, and tick 64
            // has wrapped back to entry 0.
            const int index = (i % 64) * 1024;
            float expected;
            switch (shape) {
            case kShapeTriangle: expected = t.triangle[index]; break;
            case kShapeSquare: expected = t.sine[index] > 0.0f ? 1.0f : -1.0f; break;
            case kShapeSine: expected = t.sine[index]; break;
            default: expected = t.saw[index]; break;
            }
            ASSERT_EQ(lfo.tick(), expected) << "shape " << shape << " tick " << i;
        }
    }
}

TEST(Lfo, ResetPhaseRestartsTheCycle)
{
    Lfo lfo;
    lfo.setPeriod(1000.0f);
    for (int i = 0; i < 700; ++i)
        lfo.tick();
    lfo.resetPhase();
    EXPECT_EQ(lfo.getPhase(), 0.0f);
    const float first = lfo.tick();
    EXPECT_EQ(first, Lfo::wavetables().triangle[65]); // index 65.536 truncated: rising from 0
    EXPECT_GT(lfo.tick(), first);
}

// Just before a wrap, tableStep * phase can round up to 65536: the last
// table entry is read instead of one past the table.
TEST(Lfo, IndexStaysInTheTableJustBeforeAWrap)
{
    Lfo lfo;
    // The next float above 1001, so a phase of 1001 is still below the period and does not wrap.
    const float period = 1001.00006f;
    lfo.setPeriod(period);
    lfo.setShape(kShapeSaw);
    float v = 0.0f;
    for (int i = 0; i < 1001; ++i)
        v = lfo.tick();
    ASSERT_EQ(lfo.getPhase(), 1001.0f);
    // Confirms that the product really rounds up to the table size; otherwise the check below
    // would prove nothing.
    ASSERT_GE(lfo.getTableStep() * lfo.getPhase(), 65536.0f);
    EXPECT_EQ(v, Lfo::wavetables().saw[65535]);
}

// Unusable periods never turn into an index outside the table.
TEST(Lfo, UnusablePeriodsStayWithinTheTable)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (const float p : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -5.0f, 1e-30f, 1e30f,
                          std::numeric_limits<float>::denorm_min()}) {
        for (const int shape : {kShapeTriangle, kShapeSquare, kShapeSine, kShapeSaw}) {
            Lfo lfo;
            lfo.setShape(shape);
            lfo.setPeriod(p);
            lfo.setSpeed(p);
            for (int i = 0; i < 2000; ++i) {
                const float v = lfo.tick();
                // Written as two comparisons joined by &&, this fails for NaN as well.
                ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << "period " << p;
            }
            // A usable period afterwards makes it run again.
            lfo.setPeriod(1000.0f);
            lfo.tick();
            const float first = lfo.tick();
            // With the tick below, 601 ticks of a 1000-sample period pass. That is more than half
            // a cycle, so a square that began in its positive half has changed sign.
            for (int i = 0; i < 600; ++i)
                lfo.tick();
            EXPECT_NE(lfo.tick(), first) << "period " << p << " shape " << shape;
        }
    }
}

} // namespace
