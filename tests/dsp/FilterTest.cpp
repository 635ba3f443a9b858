#include "Filter.h"
#include "FilterPair.h"
#include "FilterType.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min() * 1000.0f;

// Cutoff 0.25 is the position 0.5, so with the LFO at 0 the designs see
// e = 0.25.
Filter designed(int type, float c, float r)
{
    Filter filter;
    filter.setType(type);
    filter.updateCoefficients(c, r);
    return filter;
}

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// RMS gain for a sine of `hz` at 44100 Hz, after the transient.
float sineGain(Filter filter, float hz)
{
    constexpr int kSettle = 8000;
    constexpr int kMeasure = 8000;
    double in = 0.0;
    double out = 0.0;
    for (int i = 0; i < kSettle + kMeasure; ++i) {
        const float x = 0.25f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * hz * i / 44100.0));
        const float y = filter.tick(x);
        if (i >= kSettle) {
            in += double{x} * x;
            out += double{y} * y;
        }
    }
    return static_cast<float>(std::sqrt(out / in));
}

TEST(Filter, RbjLowPassWorkedExample)
{
    const Filter filter = designed(kRbjLp, 0.25f, 0.5f);
    const auto& c = filter.getCoefficients(); // a0, a1, a2, b0, b1, b2
    EXPECT_NEAR(c[0], 1.231873f, 1e-6f);
    EXPECT_NEAR(c[1], -1.423873f, 1e-6f);
    EXPECT_NEAR(c[2], 0.834376f, 1e-6f);
    EXPECT_NEAR(c[3], 0.144032f, 1e-6f);
    EXPECT_NEAR(c[4], 0.288063f, 1e-6f);
    EXPECT_EQ(c[5], c[3]);
}

// The other biquads worked out by hand: each value follows the design's
// formula in double with every step rounded to float (F = 1/44100), at
// e = 0.25, r = 0.5 and at the closed cutoff e = 0, r = 1, where only the
// angle offsets remain.
TEST(Filter, BiquadReferenceCoefficients)
{
    struct Case {
        int type;
        float e; // without an LFO offset, the cutoff
        float r;
        std::array<float, Filter::kNumCoefficients> expected; // a0, a1, a2, b0, b1, b2
    };
    const Case cases[] = {
        // angle 68579.3984375 * 0.25 F + 0.001 = 0.3897721, k = 1/tan = 2.434343, q = 0.5 * 1.4142,
        // A = 1/(q k + k^2 + 1) = 0.1156424; a1 = 2 (1 - k^2) A, a2 = (1 - q k + k^2) A
        {kBiquLp, 0.25f, 0.5f, {1.0f, -1.13931441f, 0.601884067f, 0.115642399f, 0.231284797f, 0.115642399f}},
        // k = 1/tan 0.001 = 999.9996, q = 0: a2 = (k^2 + 1) A = 1, poles on the unit circle
        {kBiquLp, 0.0f, 1.0f, {1.0f, -1.99999607f, 1.0f, 9.99999884e-07f, 1.99999977e-06f, 9.99999884e-07f}},
        // k = tan 0.3897721 = 0.4107885, q = (1.025 - 0.5) * 1.4142 = 0.7424549, A = 0.6785461;
        // a1 = 2 (k^2 - 1) A
        {kBiquHp, 0.25f, 0.5f, {1.0f, -1.12808681f, 0.586097777f, 0.678546131f, -1.35709226f, 0.678546131f}},
        // k = tan 0.001, q = 0.025 * 1.4142 = 0.03535496, A = 0.9999636
        {kBiquHp, 0.0f, 1.0f, {1.0f, -1.99992526f, 0.999929309f, 0.999963641f, -1.99992728f, 0.999963641f}},
        // w = 137155.890625 * 0.25 F + 0.005 = 0.7825277, K = tan(w/2) = 0.4125331,
        // kq = K/(4 * 0.5 + 0.01) = 0.2052403; a0 = kq + K^2 + 1, a1 = 2 K^2 - 2, a2 = 1 - kq + K^2
        {kZoelLp, 0.25f, 0.5f, {1.37542391f, -1.65963292f, 0.964943171f, 0.170183539f, 0.340367079f, 0.170183539f}},
        // w = 0.005, K = 0.002500005, kq = K/4.01 = 0.0006234426
        {kZoelLp, 0.0f, 1.0f, {1.00062966f, -1.99998748f, 0.999382794f, 6.25002531e-06f, 1.25000506e-05f, 6.25002531e-06f}},
        // w = 0.7825277, cos w = 0.7091336, alpha = sin w / 0.53 * 0.125 = 0.1662911
        {kRbjBp, 0.25f, 0.5f, {1.16629112f, -1.41826725f, 0.833708942f, 0.166291073f, 0.0f, -0.166291073f}},
        // w = 0.005, cos w = 0.9999875, alpha = sin w / 1.03 * 0.125 = 0.0006067936
        {kRbjBp, 0.0f, 1.0f, {1.00060678f, -1.99997497f, 0.999393225f, 0.000606793561f, 0.0f, -0.000606793561f}},
        // as the band-pass; b0 = (1 + cos w) / 2, b1 = -(1 + cos w)
        {kRbjHp, 0.25f, 0.5f, {1.16629112f, -1.41826725f, 0.833708942f, 0.854566813f, -1.70913363f, 0.854566813f}},
        {kRbjHp, 0.0f, 1.0f, {1.00060678f, -1.99997497f, 0.999393225f, 0.999993742f, -1.99998748f, 0.999993742f}},
    };
    for (const Case& c : cases) {
        const Filter filter = designed(c.type, c.e, c.r);
        for (int slot = 0; slot < Filter::kNumCoefficients; ++slot)
            EXPECT_FLOAT_EQ(filter.getCoefficients()[slot], c.expected[slot])
                << "type " << c.type << " e " << c.e << " r " << c.r << " slot " << slot;
    }
}

TEST(Filter, ReferenceCoefficientsOfTheOtherAlgorithms)
{
    struct Case {
        int type;
        float r;
        int slot;
        float expected;
    };
    const Case cases[] = {
        {kMoogLp1, 0.5f, 0, 0.2921f},        // f
        {kMoogLp1, 0.5f, 1, 1.974403f},      // fb
        {kMoogLp1, 0.5f, 2, 0.00254892f},    // p
        {kMoogLp2, 0.5f, 0, -0.2f},          // kk
        {kMoogLp2, 0.5f, 1, 0.4f},           // p
        {kMoogLp2, 0.5f, 2, 1.148667f},      // fbk
        {kMoogLp2, 0.5f, 3, 2.297334f},      // scale
        {kMoogLp3, 0.5f, 0, 0.4f},           // p
        {kMoogLp3, 0.5f, 1, -0.2f},          // f
        {kMoogLp3, 0.5f, 2, 1.1375f},        // fb
        {kMoogHp3, 0.5f, 2, 1.1375f},        //
        {kResoLp, 0.5f, 0, 0.2475f},         // f
        {kResoLp, 0.5f, 1, 1.164452f},       // fb
        {kStvLp, 0.5f, 0, 0.177780f},        // q
        {kStvLp, 0.5f, 1, 0.1875f},          // f
        {kStvBp, 0.5f, 0, 0.177780f},        //
        {kStvHp, 0.0f, 0, 0.344245f},        // q at r = 0
        {kStvHp, 1.0f, 0, -0.0000034f},      // q at r = 1: slightly negative damping
    };
    for (const Case& c : cases) {
        const Filter filter = designed(c.type, 0.25f, c.r);
        EXPECT_NEAR(filter.getCoefficients()[c.slot], c.expected, 1e-6f)
            << "type " << c.type << " r " << c.r << " slot " << c.slot;
    }
}

TEST(Filter, EveryTypeHasFiniteCoefficientsWhenTheCutoffCloses)
{
    for (int type = 0; type < kNumFilterTypes; ++type) {
        for (const float r : {0.0f, 0.5f, 1.0f}) {
            const Filter filter = designed(type, 0.0f, r);
            for (const float c : filter.getCoefficients())
                EXPECT_TRUE(std::isfinite(c)) << "type " << type << " r " << r;
        }
    }
}

// Low-pass types pass a low tone and damp a high one; high-pass types the
// opposite; band-pass types pass the middle and damp both ends. (The
// state-variable types scale their input by about 0.4.)
TEST(Filter, EveryTypeHasTheResponseOfItsFamily)
{
    for (const FilterTypeInfo& row : kFilterTypes) {
        const int type = row.type;
        const Filter filter = designed(type, 0.09f, 0.2f);
        const float low = sineGain(filter, 60.0f);
        const float high = sineGain(filter, 18000.0f);
        float middle = 0.0f;
        for (const float hz : {300.0f, 1000.0f, 3000.0f})
            middle = std::max(middle, sineGain(filter, hz));
        switch (row.family) {
        case FilterFamily::lowPass:
            EXPECT_GT(low, 0.3f) << "type " << type;
            EXPECT_GT(low, 4.0f * high) << "type " << type;
            break;
        case FilterFamily::highPass:
            EXPECT_GT(high, 0.3f) << "type " << type;
            EXPECT_GT(high, 4.0f * low) << "type " << type;
            break;
        case FilterFamily::bandPass:
            EXPECT_GT(middle, 2.0f * low) << "type " << type;
            EXPECT_GT(middle, 2.0f * high) << "type " << type;
            break;
        }
    }
}

TEST(Filter, CutoffIsClampedAndATypeChangeRedesignsWithIt)
{
    struct Case {
        float c;
        float stored;
    };
    for (const Case& c : {Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{kNaN, 0.0f}, Case{kInfinity, 1.0f}}) {
        Filter filter = designed(kResoLp, c.c, 0.3f);
        EXPECT_EQ(filter.getCutoff(), c.stored) << c.c;
        EXPECT_EQ(filter.getResonance(), 0.3f);
        filter.setType(kRbjLp);
        EXPECT_EQ(filter.getCoefficients(), designed(kRbjLp, c.stored, 0.3f).getCoefficients()) << c.c;
    }
}

// With depth 1 and value -1 the position is sqrt(cutoff) - 0.5, clamped at
// 0; type 4 shows it as f = 0.99 e.
TEST(Filter, LfoOffsetMovesTheCutoffPosition)
{
    struct Case {
        float depth;
        float value;
        float cutoff;
        float expectedF;
    };
    const Case cases[] = {
        {1.0f, -1.0f, 0.81f, 0.99f * 0.4f * 0.4f}, // 0.9 - 0.5
        {1.0f, -1.0f, 0.04f, 0.0f},                // 0.2 - 0.5 clamps at 0
        {1.0f, 1.0f, 0.81f, 0.99f},                // 0.9 + 0.5 clamps at 1
        {-0.5f, 1.0f, 0.25f, 0.99f * 0.25f * 0.25f},
    };
    for (const Case& c : cases) {
        Filter filter;
        filter.setType(kResoLp);
        filter.setLfoDepth(c.depth);
        filter.setLfoValue(c.value);
        EXPECT_EQ(filter.getCoefficients()[0], 0.0f) << "takes effect at the next design";
        filter.updateCoefficients(c.cutoff, 0.0f);
        EXPECT_NEAR(filter.getCoefficients()[0], c.expectedF, 1e-6f) << c.cutoff;
    }
}

TEST(Filter, TypeChangeRestartsFromSilence)
{
    for (int type = 0; type < kNumFilterTypes; ++type) {
        Filter used = designed(kMoogLp2, 0.3f, 0.7f);
        for (int i = 0; i < 100; ++i)
            used.tick(0.5f);
        used.setType(type);
        Filter fresh = designed(type, 0.3f, 0.7f);
        for (int i = 0; i < 10; ++i) {
            const float x = 0.1f * static_cast<float>(i);
            ASSERT_TRUE(sameBits(used.tick(x), fresh.tick(x))) << "type " << type << " sample " << i;
        }
    }
}

// Types 2 and 3 replace an input beyond +-1 before the feedback loop.
TEST(Filter, LadderInputsAreLimited)
{
    struct Case {
        int type;
        float input;
        float processedAs;
    };
    const Case cases[] = {
        {kMoogLp2, 1.5f, 0.99f}, {kMoogLp2, -7.0f, -0.99f}, {kMoogLp2, 1.0f, 1.0f},
        {kMoogLp3, 1.5f, 0.95f}, {kMoogHp3, -1.01f, -0.95f}, {kMoogBp3, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        Filter limited = designed(c.type, 0.25f, 0.5f);
        Filter reference = limited;
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(sameBits(limited.tick(c.input), reference.tick(c.processedAs))) << c.type << " " << c.input;
    }
    Filter exactlyOne = designed(kMoogLp2, 0.25f, 0.5f);
    Filter justBelow = exactlyOne;
    EXPECT_NE(exactlyOne.tick(1.0f), justBelow.tick(0.99f));
}

// Types 3, 11 and 12 run one ladder: the same memory, three outputs.
TEST(Filter, MadDentistLadderOutputs)
{
    Filter lowPass = designed(kMoogLp3, 0.25f, 0.5f);
    Filter bandPass = designed(kMoogBp3, 0.25f, 0.5f);
    Filter highPass = designed(kMoogHp3, 0.25f, 0.5f);
    const float p = lowPass.getCoefficients()[0];
    const float f = lowPass.getCoefficients()[1];
    for (int i = 0; i < 20; ++i) {
        const auto before = lowPass.getState();
        const float x = i % 5 == 0 ? 0.8f : -0.1f;
        const float low = lowPass.tick(x);
        const float band = bandPass.tick(x);
        const float high = highPass.tick(x);
        const auto& b = lowPass.getState();
        EXPECT_EQ(bandPass.getState(), b);
        EXPECT_EQ(b[3], b[2]) << "the third stage keeps the second stage's output";
        EXPECT_EQ(low, b[4]);
        const float w3 = (b[2] + before[2]) * p - before[3] * f;
        EXPECT_EQ(band, 3.0f * (w3 - b[4]));
        EXPECT_EQ(high, b[0] - b[4]);
    }
}

TEST(Filter, TweakedLowPassRingsForeverAtFullResonance)
{
    Filter ringing = designed(kBiquLp, 0.25f, 1.0f);
    EXPECT_EQ(ringing.getCoefficients()[0], 1.0f); // a0
    EXPECT_NEAR(ringing.getCoefficients()[2], 1.0f, 1e-6f); // a2: poles on the unit circle
    Filter damped = designed(kBiquHp, 0.25f, 1.0f);
    EXPECT_LT(damped.getCoefficients()[2], 0.99f);

    ringing.tick(1.0f);
    damped.tick(1.0f);
    float ringingPeak = 0.0f;
    float dampedPeak = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        const float r = std::fabs(ringing.tick(0.0f));
        const float d = std::fabs(damped.tick(0.0f));
        if (i >= 44000) {
            ringingPeak = std::max(ringingPeak, r);
            dampedPeak = std::max(dampedPeak, d);
        }
    }
    EXPECT_GT(ringingPeak, 0.1f);
    EXPECT_EQ(dampedPeak, 0.0f);
}

TEST(Filter, DenormalInputCountsAsZero)
{
    for (int type = 0; type < kNumFilterTypes; ++type) {
        Filter denormal = designed(type, 0.25f, 0.5f);
        Filter zero = denormal;
        for (int i = 0; i < 8; ++i) {
            const float x = i == 0 ? 0.5f : (i % 2 ? kDenormal : -kDenormal);
            const float y = denormal.tick(x);
            ASSERT_TRUE(sameBits(y, zero.tick(i == 0 ? 0.5f : 0.0f))) << "type " << type;
        }
    }
}

// A decaying tail reaches exact zero instead of lingering in denormals.
TEST(Filter, DecayingStateEndsAtZero)
{
    for (const int type : {kRbjLp, kResoLp, kStvBp}) {
        Filter filter = designed(type, 0.25f, 0.2f);
        filter.tick(1.0f);
        for (int i = 0; i < 200000; ++i)
            filter.tick(0.0f);
        for (const float s : filter.getState())
            EXPECT_TRUE(sameBits(s, 0.0f)) << "type " << type << " state " << s;
    }
}

// NaN passes every input limit and clears the state: the filter then runs
// exactly like a fresh one. Infinities clear it too.
TEST(Filter, NonFiniteInputClearsTheStateAndGivesSilence)
{
    for (int type = 0; type < kNumFilterTypes; ++type) {
        for (const float bad : {kNaN, kInfinity, -kInfinity}) {
            Filter filter = designed(type, 0.25f, 0.5f);
            filter.tick(0.3f);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(std::isfinite(filter.tick(bad))) << "type " << type;
            Filter fresh = designed(type, 0.25f, 0.5f);
            for (int i = 0; i < 64; ++i) {
                const float y = filter.tick(0.2f);
                const float expected = fresh.tick(0.2f);
                ASSERT_TRUE(std::isfinite(y)) << "type " << type;
                if (std::isnan(bad)) {
                    ASSERT_TRUE(sameBits(y, expected)) << "type " << type;
                }
            }
        }
        Filter filter = designed(type, 0.25f, 0.5f);
        EXPECT_EQ(filter.tick(kNaN), 0.0f);
        for (const float s : filter.getState())
            EXPECT_EQ(s, 0.0f) << "type " << type;
    }
}

// Settings that make a filter unstable end in a reset, never in huge or
// non-finite output: each type redesigned at a random cutoff, resonance and
// LFO value at every sample, on full-scale noise. Designed soundly again, it
// soon runs like a fresh filter.
TEST(FilterPair, RunawaysResetAndRecover)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto noise = [&] { return 2.0f * unit(random) - 1.0f; };
    for (const FilterTypeInfo& row : kFilterTypes) {
        Filter left = designed(row.type, 0.25f, 0.5f);
        left.setLfoDepth(1.0f);
        Filter right = left;
        Filter fresh = left;
        FilterPair pair(left, right);
        for (int i = 0; i < 44100; ++i) {
            pair.updateCoefficients(unit(random), i % 2 ? 1.0f : unit(random), noise());
            const Stereo y = pair.tick(stereo(noise(), noise()));
            ASSERT_TRUE(allOf(absolute(y) < Filter::kRunawayBound)) << "type " << row.type << " sample " << i;
        }
        pair.updateCoefficients(0.25f, 0.5f, 0.0f);
        fresh.updateCoefficients(0.25f, 0.5f); // its own LFO value is 0
        float difference = 0.0f; // over the second half second
        for (int i = 0; i < 44100; ++i) {
            const float x = noise();
            const float y = pair.tick(stereo(x, x))[0] - fresh.tick(x);
            if (i >= 22050)
                difference = std::max(difference, std::fabs(y));
        }
        EXPECT_LT(difference, 1e-4f) << "type " << row.type;
    }
}

// Input at or past the bound, or not finite, resets its channel: right after
// the burst the channel runs exactly like a fresh filter, and the other
// channel goes on undisturbed.
TEST(FilterPair, HugeInputBurstsResetOnlyTheirChannel)
{
    constexpr int kBurstStart = 200;
    constexpr int kBurstEnd = 264;
    for (const FilterTypeInfo& row : kFilterTypes) {
        for (const float burst : {Filter::kRunawayBound, 1e19f, 3e38f, kInfinity, kNaN}) {
            Filter left = designed(row.type, 0.3f, 0.9f);
            Filter right = left;
            Filter rightAlone = left;
            Filter fresh = left;
            FilterPair pair(left, right);
            for (int i = 0; i < 600; ++i) {
                const float wave = 0.8f * static_cast<float>(std::sin(0.05 * i));
                const bool inBurst = i >= kBurstStart && i < kBurstEnd;
                const float xLeft = inBurst ? (i % 2 ? burst : -burst) : wave;
                const float xRight = -wave;
                const Stereo y = pair.tick(stereo(xLeft, xRight));
                ASSERT_TRUE(allOf(absolute(y) < Filter::kRunawayBound)) << "type " << row.type << " sample " << i;
                ASSERT_TRUE(sameBits(y[1], rightAlone.tick(xRight))) << "type " << row.type << " sample " << i;
                if (i >= kBurstEnd) {
                    ASSERT_TRUE(sameBits(y[0], fresh.tick(xLeft))) << "type " << row.type << " burst " << burst;
                }
            }
        }
    }
}

// The loudest sound results keep their bits 60 dB above full scale: type 4
// at full cutoff and resonance and type 6's undamped poles, each driven by
// the +-1 sequence that peaks its output (the signs of its impulse response
// reversed), give exactly 1024 times as much for 1024 times the input.
TEST(Filter, LoudestSoundSettingsAreNotCut)
{
    struct Case {
        int type;
        float c;
    };
    for (const Case& c : {Case{kResoLp, 1.0f}, Case{kBiquLp, 0.5f}}) {
        const Filter filter = designed(c.type, c.c, 1.0f);
        constexpr int kLength = 44100;
        std::vector<float> response(kLength);
        Filter impulse = filter;
        for (int i = 0; i < kLength; ++i)
            response[i] = impulse.tick(i == 0 ? 1.0f : 0.0f);
        Filter fullScale = filter;
        Filter loud = filter;
        float peak = 0.0f;
        for (int i = 0; i < kLength; ++i) {
            const float x = response[kLength - 1 - i] < 0.0f ? -1.0f : 1.0f;
            const float y = fullScale.tick(x);
            const float yLoud = loud.tick(1024.0f * x);
            ASSERT_TRUE(sameBits(yLoud, 1024.0f * y)) << "type " << c.type << " sample " << i;
            peak = std::max(peak, std::fabs(y));
        }
        EXPECT_GT(peak, 2e4f) << "type " << c.type;
    }
}

TEST(Filter, TypeOutsideTheTableIsSilentAndSafe)
{
    for (const int type : {-1, int{kNumFilterTypes}, kNumFilterTypes + 1, std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max()}) {
        Filter filter;
        filter.setType(type);
        filter.updateCoefficients(0.5f, 0.5f);
        EXPECT_EQ(filter.getType(), type);
        EXPECT_EQ(filter.tick(0.7f), 0.0f);
        for (const float c : filter.getCoefficients())
            EXPECT_EQ(c, 0.0f);
    }
}

TEST(Filter, UndesignedBiquadIsSilent)
{
    Filter filter; // a0 is 0 until the first design
    EXPECT_EQ(filter.tick(0.7f), 0.0f);
    for (const float s : filter.getState())
        EXPECT_EQ(s, 0.0f);
}

// Designing the left channel and copying to the right must give the same
// bits as designing both, while each keeps its own memory.
TEST(Filter, CopiedDesignGivesTheSameOutput)
{
    for (int type = 0; type < kNumFilterTypes; ++type) {
        Filter leftA, rightA, leftB, rightB;
        for (Filter* f : {&leftA, &rightA, &leftB, &rightB}) {
            f->setLfoDepth(0.6f);
            f->setType(type);
        }
        for (int i = 0; i < 500; ++i) {
            const float c = 0.2f + 0.3f * static_cast<float>(i % 50) / 50.0f;
            const float lfo = static_cast<float>(i % 7) / 7.0f - 0.5f;
            leftA.setLfoValue(lfo);
            rightA.setLfoValue(lfo);
            leftA.updateCoefficients(c, 0.6f);
            rightA.updateCoefficients(c, 0.6f);
            leftB.setLfoValue(lfo);
            leftB.updateCoefficients(c, 0.6f);
            rightB.copyDesignFrom(leftB);
            const float inL = (i % 3) * 0.2f;
            const float inR = -0.3f;
            ASSERT_TRUE(sameBits(leftA.tick(inL), leftB.tick(inL))) << "type " << type;
            ASSERT_TRUE(sameBits(rightA.tick(inR), rightB.tick(inR))) << "type " << type;
        }
        EXPECT_EQ(rightB.getLfoValue(), leftB.getLfoValue());
        EXPECT_EQ(rightB.getCutoff(), leftB.getCutoff());
    }
}

// A pair gives each channel the bits of its own filter's tick, also across
// its redesigns; a non-finite sample clears only its channel, and the memory
// goes back to the filters when the pair ends.
TEST(FilterPair, MatchesEachChannelsOwnTicks)
{
    for (int type = 0; type < kNumFilterTypes; ++type) {
        Filter left = designed(type, 0.3f, 0.7f);
        left.setLfoDepth(0.4f);
        Filter right = left;
        Filter singleLeft = left;
        Filter singleRight = left;
        {
            FilterPair pair(left, right);
            for (int i = 0; i < 300; ++i) {
                if (i % 50 == 0) {
                    const float c = 0.1f + 0.002f * static_cast<float>(i);
                    const float lfo = 0.01f * static_cast<float>(i % 7) - 0.03f;
                    pair.updateCoefficients(c, 0.7f, lfo);
                    for (Filter* filter : {&singleLeft, &singleRight}) {
                        filter->setLfoValue(lfo);
                        filter->updateCoefficients(c, 0.7f);
                    }
                }
                const float l = i == 200 ? 3e38f : (i % 5) * 0.2f - 0.4f;
                const float r = i == 100 ? kNaN : i == 150 ? 1e-40f : -0.3f + (i % 3) * 0.25f;
                const Stereo out = pair.tick(stereo(l, r));
                ASSERT_TRUE(sameBits(out[0], singleLeft.tick(l))) << "type " << type << " sample " << i;
                ASSERT_TRUE(sameBits(out[1], singleRight.tick(r))) << "type " << type << " sample " << i;
            }
        }
        EXPECT_EQ(left.getState(), singleLeft.getState()) << "type " << type;
        EXPECT_EQ(right.getState(), singleRight.getState()) << "type " << type;
    }
}

TEST(Filter, CopyingADifferentTypeClearsTheState)
{
    Filter source = designed(kRbjHp, 0.25f, 0.5f);
    Filter target = designed(kRbjLp, 0.25f, 0.5f);
    target.tick(0.9f);
    target.copyDesignFrom(source);
    EXPECT_EQ(target.getType(), kRbjHp);
    Filter fresh = source;
    EXPECT_TRUE(sameBits(target.tick(0.4f), fresh.tick(0.4f)));
}



// A filter redesigned with unchanged inputs keeps its coefficients without
// recomputing them; whatever the history, they equal a fresh design's.
TEST(Filter, RepeatedDesignsMatchFreshOnes)
{
    const float positions[] = {0.3f, 0.3f, 0.7f, 0.3f, 0.3f, 0.0f, 0.0f, 1.0f};
    for (int type = 0; type < kNumFilterTypes; ++type) {
        Filter reused;
        reused.setType(type);
        for (float c : positions) {
            reused.updateCoefficients(c, 0.4f);
            Filter fresh;
            fresh.setType(type);
            fresh.updateCoefficients(c, 0.4f);
            ASSERT_EQ(reused.getCoefficients(), fresh.getCoefficients()) << "type " << type << " c " << c;
        }
        reused.setSampleRate(22050.0f); // a new rate must redesign even with the same inputs
        reused.updateCoefficients(1.0f, 0.4f);
        Filter fresh;
        fresh.setSampleRate(22050.0f);
        fresh.setType(type);
        fresh.updateCoefficients(1.0f, 0.4f);
        ASSERT_EQ(reused.getCoefficients(), fresh.getCoefficients()) << "type " << type;
    }
}

} // namespace
