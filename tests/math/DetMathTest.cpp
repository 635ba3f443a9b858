// detmath against the C library: over every float argument of the ranges the
// engine uses, the float-rounded results must be identical; elsewhere the
// double results must stay within an ulp.
#include "DetMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace {

// Distance in units in the last place between two finite doubles.
uint64_t ulpDistance(double a, double b)
{
    // Maps the bits to integers that grow with the value, so neighbouring doubles differ by 1.
    // Positive doubles already have this order. A negative one has the sign bit set and becomes
    // minus its magnitude bits: -0.0 is the smallest int64, which gives 0 like +0.0, and the
    // negative double next to it gives -1.
    const auto ordered = [](double d) {
        const int64_t i = std::bit_cast<int64_t>(d);
        return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
    };
    const int64_t ia = ordered(a);
    const int64_t ib = ordered(b);
    return ia > ib ? static_cast<uint64_t>(ia - ib) : static_cast<uint64_t>(ib - ia);
}

// Stricter than == for zeros, since 0.0 and -0.0 have different bits, and looser for NaN, where
// two NaNs match whatever their payload.
bool sameValue(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Running totals of one comparison. The arguments are kept beside the counts so that a failure can
// name an input to reproduce it.
struct Agreement {
    uint64_t count = 0;
    uint64_t maxUlp = 0;
    double maxUlpArgument = 0;
    uint64_t floatMismatches = 0;
    double firstMismatchArgument = 0;

    void add(double argument, double ours, double reference)
    {
        ++count;
        const uint64_t ulps = ulpDistance(ours, reference);
        // The strict comparison keeps the first argument that reached the worst distance. If no
        // result differs, the argument stays 0.
        if (ulps > maxUlp) {
            maxUlp = ulps;
            maxUlpArgument = argument;
        }
        // Counted apart from the ulps because neither implies the other: two doubles one ulp apart
        // can lie on either side of the midpoint between two floats and round to different ones.
        if (static_cast<float>(ours) != static_cast<float>(reference)) {
            if (floatMismatches == 0)
                firstMismatchArgument = argument;
            ++floatMismatches;
        }
    }

    // 17 significant digits are enough to recover the exact double from the printed argument. The
    // recorded property goes to gtest's XML report.
    void report(const std::string& name) const
    {
        std::printf("%s: %llu arguments, max %llu ulp (double) at %.17g, %llu float mismatches\n", name.c_str(),
                    static_cast<unsigned long long>(count), static_cast<unsigned long long>(maxUlp), maxUlpArgument,
                    static_cast<unsigned long long>(floatMismatches));
        ::testing::Test::RecordProperty("maxUlp", std::to_string(maxUlp));
    }
};

// The doubles may differ by one ulp, but not a single float may differ.
void expectFloatEquality(const Agreement& agreement, const std::string& name)
{
    agreement.report(name);
    EXPECT_LE(agreement.maxUlp, 1u) << name << " at " << agreement.maxUlpArgument;
    EXPECT_EQ(agreement.floatMismatches, 0u) << name << ", first at " << agreement.firstMismatchArgument;
}

// Every float from `from` to `to` (both positive), in order.
template <class Visit>
void forEachFloat(float from, float to, Visit visit)
{
    // Positive floats have the same order as their bit patterns, so adding 1 to the bits gives the
    // next float. Both ends are visited: from 1 to 2 there are 2^23 + 1 = 8388609 calls.
    const uint32_t last = std::bit_cast<uint32_t>(to);
    for (uint32_t bits = std::bit_cast<uint32_t>(from); bits <= last; ++bits)
        visit(std::bit_cast<float>(bits));
}

// Both functions take the float itself, so each row decides whether its argument is computed in
// float or widened to double first.
struct FloatSweep {
    const char* name;
    float from;
    float to;
    double (*ours)(float);
    double (*reference)(float);
};

// gtest accepts only letters, digits and underscores here, and names must be unique within the
// suite, so the rows' names have to keep to that.
std::string sweepName(const ::testing::TestParamInfo<FloatSweep>& info) { return info.param.name; }

class EngineArguments : public ::testing::TestWithParam<FloatSweep> {};

TEST_P(EngineArguments, FloatRoundedResultsEqualTheCLibrary)
{
    const FloatSweep& sweep = GetParam();
    Agreement agreement;
    // Nothing is sampled: a row from 2^-8 to 1 spans 8 octaves and so compares 8 * 2^23 + 1 =
    // 67108865 arguments.
    forEachFloat(sweep.from, sweep.to, [&](float x) { agreement.add(x, sweep.ours(x), sweep.reference(x)); });
    expectFloatEquality(agreement, sweep.name);
}

// Filter designs: biquad frequencies w (types 0, 9, 10 and type 5's damping
// cosine), tangent arguments (types 6, 7, 8), type 2's exponent, and the
// follower coefficients with the argument formed in double or in float.
INSTANTIATE_TEST_SUITE_P(
    DetMath, EngineArguments,
    ::testing::Values(
        FloatSweep{"SinOfFrequency", 0.001f, 3.2f, [](float w) { return detmath::sin(w); },
                   [](float w) { return std::sin(double{w}); }},
        FloatSweep{"CosOfFrequency", 0.001f, 3.2f, [](float w) { return detmath::cos(w); },
                   [](float w) { return std::cos(double{w}); }},
        FloatSweep{"TanOfHalfFrequency", 0.0005f, 1.5708f, [](float x) { return detmath::tan(x); },
                   [](float x) { return std::tan(double{x}); }},
        FloatSweep{"ExpOfMoogScale", 0x1.0p-25f, 1.386249f, [](float x) { return detmath::exp(x); },
                   [](float x) { return std::exp(double{x}); }},
        FloatSweep{"ExpOfAttackInDouble", 0x1.0p-8f, 1.0f,
                   [](float a) { return detmath::exp(-1.0 / (double{a} * a * a * a * 22050.0)); },
                   [](float a) { return std::exp(-1.0 / (double{a} * a * a * a * 22050.0)); }},
        FloatSweep{"ExpOfAttackInFloat", 0x1.0p-8f, 1.0f,
                   [](float a) { return detmath::exp(-1.0f / (a * a * a * a * 22050.0f)); },
                   [](float a) { return std::exp(double{-1.0f / (a * a * a * a * 22050.0f)}); }},
        FloatSweep{"ExpOfReleaseInDouble", 0x1.0p-8f, 1.0f,
                   [](float r) { return detmath::exp(-1.0 / (double{r} * r * r * 88200.0)); },
                   [](float r) { return std::exp(-1.0 / (double{r} * r * r * 88200.0)); }},
        FloatSweep{"ExpOfReleaseInFloat", 0x1.0p-8f, 1.0f,
                   [](float r) { return detmath::exp(-1.0f / (r * r * r * 88200.0f)); },
                   [](float r) { return std::exp(double{-1.0f / (r * r * r * 88200.0f)}); }},
        FloatSweep{"PowForLimiterRelease", 0x1.0p-20f, 16.0f, [](float y) { return detmath::pow(0.001, y); },
                   [](float y) { return std::pow(0.001, double{y}); }}),
    sweepName);

// The filters design with sincos; it must give exactly sin and cos.
TEST(DetMath, SincosIsSinAndCos)
{
    uint64_t differences = 0;
    forEachFloat(0.001f, 3.2f, [&](float w) {
        const detmath::SinCos sc = detmath::sincos(w);
        // The or yields 0 or 1, so an argument counts once even if both its sine and cosine
        // differ.
        differences += !sameValue(sc.sin, detmath::sin(w)) || !sameValue(sc.cos, detmath::cos(w));
    });
    EXPECT_EQ(differences, 0u);
    // Values the sweep does not reach: both zeros, whose sign must survive in the sine, a tiny
    // value, the double nearest pi/4, and large ones that need many turns removed.
    for (const double x : {0.0, -0.0, 1e-300, 0.7853981633974483, 1e6, -3e15, 1e300}) {
        const detmath::SinCos sc = detmath::sincos(x);
        EXPECT_TRUE(sameValue(sc.sin, detmath::sin(x))) << x;
        EXPECT_TRUE(sameValue(sc.cos, detmath::cos(x))) << x;
    }
}

#if defined(__SSE2__)
// The engine designs its filters with flush-to-zero and denormals-are-zero
// on; over its argument ranges no intermediate value is denormal, so the
// results are the same bits in either mode.
TEST(DetMath, FlushToZeroModeChangesNothingInTheEngineRanges)
{
    struct Range {
        float from;
        float to;
        double (*function)(double);
    };
    const Range ranges[] = {
        {0.001f, 3.2f, detmath::sin},
        {0.001f, 3.2f, detmath::cos},
        {0.0005f, 1.5708f, detmath::tan},
        {0x1.0p-25f, 1.386249f, detmath::exp},
    };
    // The whole control register is saved so that rounding mode and exception masks stay as they
    // were when the two bits are added and removed.
    const unsigned saved = _mm_getcsr();
    uint64_t differences = 0;
    for (const Range& range : ranges) {
        const uint32_t last = std::bit_cast<uint32_t>(range.to);
        // Every seventh float is enough here. Because 7 is odd, the low bits of the argument still
        // run through all their patterns.
        for (uint32_t bits = std::bit_cast<uint32_t>(range.from); bits <= last; bits += 7) {
            const double x = std::bit_cast<float>(bits);
            _mm_setcsr(saved | 0x8040); // flush to zero, denormals are zero
            const double flushed = range.function(x);
            // The mode is restored before the second call, which must run without the added bits
            // to be the reference, and before any gtest code runs.
            _mm_setcsr(saved);
            differences += !sameValue(flushed, range.function(x));
        }
    }
    EXPECT_EQ(differences, 0u);
}
#endif

TEST(DetMath, SineTableOfTheLfoIsExact)
{
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < 65536; ++i) {
        // The product is rounded once and dividing by a power of two is exact. At index 32768 x is
        // the double nearest pi, whose sine is about 1.2e-16 rather than 0, and even there the
        // floats must match.
        const double x = i * twoPi / 65536.0;
        ASSERT_EQ(static_cast<float>(detmath::sin(x)), static_cast<float>(std::sin(x))) << "index " << i;
    }
}

// Every float level the dB display can get, in both ways of forming
// 20 log10(v) as a float.
TEST(DetMath, DecibelsOfEveryFloatUpToAMillion)
{
    Agreement log10Agreement;
    uint64_t decibelMismatches = 0;
    // Starts at the smallest denormal because log10(0) is minus infinity and ulpDistance is meant
    // for finite values. The sweep makes about 1.23 billion calls, one for each bit pattern from 1
    // to that of 1.0e6f.
    forEachFloat(std::numeric_limits<float>::denorm_min(), 1.0e6f, [&](float v) {
        const double ours = detmath::log10(v);
        const double reference = std::log10(double{v});
        log10Agreement.add(v, ours, reference);
        // This is the product formed in double and then rounded. The other way rounds the
        // logarithm to float first, and floatMismatches covers it: equal floats stay equal through
        // the same multiplication.
        if (static_cast<float>(20.0 * ours) != static_cast<float>(20.0 * reference))
            ++decibelMismatches;
    });
    log10Agreement.report("Log10OfLevels");
    // Two ulps rather than one, since the C library's log10 is itself not exact.
    EXPECT_LE(log10Agreement.maxUlp, 2u) << log10Agreement.maxUlpArgument;
    EXPECT_EQ(log10Agreement.floatMismatches, 0u) << "first at " << log10Agreement.firstMismatchArgument;
    EXPECT_EQ(decibelMismatches, 0u);
}

TEST(DetMath, LimiterReleaseAtEverySampleRate)
{
    Agreement agreement;
    uint64_t coefficientMismatches = 0;
    for (int sampleRate = 1000; sampleRate <= 384000; ++sampleRate) {
        // 75 * rate * 0.001 is the number of samples in 75 ms, and 0.001^y is the factor per
        // sample that falls to 0.001 over that time. At 44100 Hz that is 3307.5 samples and y is
        // about 0.000302.
        const double y = 1.0 / (75.0 * sampleRate * 0.001);
        const double ours = detmath::pow(0.001, y);
        const double reference = std::pow(0.001, y);
        agreement.add(sampleRate, ours, reference);
        // The factor lies close to 1, so the subtraction cancels its leading digits and magnifies
        // a last-place error. Equal floats of the factor therefore do not prove equal floats of
        // the coefficient.
        if (static_cast<float>(1.0 - ours) != static_cast<float>(1.0 - reference))
            ++coefficientMismatches;
    }
    expectFloatEquality(agreement, "LimiterRelease");
    EXPECT_EQ(coefficientMismatches, 0u);
    // A fixed number for 44100 Hz, independent of the C library the test runs against.
    EXPECT_NEAR(1.0 - detmath::pow(0.001, 1.0 / (75.0 * 44100.0 * 0.001)), 0.0020863331, 1e-10);
}

// Random doubles far beyond the engine's ranges: still within an ulp.
struct RandomSweep {
    const char* name;
    double (*ours)(double);
    double (*reference)(double);
    double (*argument)(std::mt19937_64&);
    // Rows that leave this out allow one ulp; a row whose reference is less exact sets its own
    // limit.
    uint64_t toleranceUlps = 1;
};

std::string randomSweepName(const ::testing::TestParamInfo<RandomSweep>& info) { return info.param.name; }

class WideArguments : public ::testing::TestWithParam<RandomSweep> {};

TEST_P(WideArguments, StayWithinAnUlpOfTheCLibrary)
{
    const RandomSweep& sweep = GetParam();
    // Each row starts from the same seed, so a failure comes back on the next run and does not
    // depend on which other rows ran.
    std::mt19937_64 random(12345);
    Agreement agreement;
    for (int i = 0; i < 2000000; ++i) {
        const double x = sweep.argument(random);
        agreement.add(x, sweep.ours(x), sweep.reference(x));
    }
    agreement.report(sweep.name);
    EXPECT_LE(agreement.maxUlp, sweep.toleranceUlps) << sweep.name << " at " << agreement.maxUlpArgument;
}

double uniform(std::mt19937_64& random, double from, double to)
{
    return std::uniform_real_distribution<double>(from, to)(random);
}

// A positive double with a random exponent in [2^emin, 2^emax).
double logUniform(std::mt19937_64& random, int emin, int emax)
{
    // The integer distribution includes both ends, hence emax - 1. With emax 1024 the largest
    // exponent is 1023 and the result stays finite; with emin -1074 it can round to a denormal but
    // not to zero.
    return std::ldexp(uniform(random, 1.0, 2.0), std::uniform_int_distribution<int>(emin, emax - 1)(random));
}

double signedLogUniform(std::mt19937_64& random, int emin, int emax)
{
    return (random() & 1 ? -1.0 : 1.0) * logUniform(random, emin, emax);
}

// These four fix one argument of pow to fit the one-argument pointers in RandomSweep. The row for
// base 3 runs from about 10^-320, a denormal, to about 10^305, just short of overflow.
double libmPowOf3(double y) { return std::pow(3.0, y); }
double oursPowOf3(double y) { return detmath::pow(3.0, y); }
double libmPowTo(double x) { return std::pow(x, -2.75); }
double oursPowTo(double x) { return detmath::pow(x, -2.75); }

// The exp row reaches slightly past both ends: exp overflows above about 709.78 and rounds to zero
// below about -745.13. The trigonometric rows are split at 2^20 so that each magnitude range gets
// its own two million draws and its own worst case.
INSTANTIATE_TEST_SUITE_P(
    DetMath, WideArguments,
    ::testing::Values(
        RandomSweep{"SinUpTo2e20", detmath::sin, [](double x) { return std::sin(x); },
                    [](std::mt19937_64& r) { return signedLogUniform(r, -30, 20); }},
        RandomSweep{"CosUpTo2e20", detmath::cos, [](double x) { return std::cos(x); },
                    [](std::mt19937_64& r) { return signedLogUniform(r, -30, 20); }},
        RandomSweep{"TanUpTo2e20", detmath::tan, [](double x) { return std::tan(x); },
                    [](std::mt19937_64& r) { return signedLogUniform(r, -30, 20); }},
        RandomSweep{"SinHuge", detmath::sin, [](double x) { return std::sin(x); },
                    [](std::mt19937_64& r) { return signedLogUniform(r, 20, 1024); }},
        RandomSweep{"CosHuge", detmath::cos, [](double x) { return std::cos(x); },
                    [](std::mt19937_64& r) { return signedLogUniform(r, 20, 1024); }},
        RandomSweep{"TanHuge", detmath::tan, [](double x) { return std::tan(x); },
                    [](std::mt19937_64& r) { return signedLogUniform(r, 20, 1024); }},
        RandomSweep{"ExpWholeRange", detmath::exp, [](double x) { return std::exp(x); },
                    [](std::mt19937_64& r) { return uniform(r, -745.2, 709.8); }},
        RandomSweep{"ExpSmall", detmath::exp, [](double x) { return std::exp(x); },
                    [](std::mt19937_64& r) { return signedLogUniform(r, -60, 0); }},
        RandomSweep{"LogEveryExponent", detmath::log, [](double x) { return std::log(x); },
                    [](std::mt19937_64& r) { return logUniform(r, -1074, 1024); }},
        RandomSweep{"LogNearOne", detmath::log, [](double x) { return std::log(x); },
                    [](std::mt19937_64& r) { return 1.0 + uniform(r, -0x1.0p-6, 0x1.0p-6); }},
        // glibc's log10 is off by up to 2 ulps itself.
        RandomSweep{"Log10EveryExponent", detmath::log10, [](double x) { return std::log10(x); },
                    [](std::mt19937_64& r) { return logUniform(r, -1074, 1024); }, 2},
        RandomSweep{"PowOf3", oursPowOf3, libmPowOf3, [](std::mt19937_64& r) { return uniform(r, -670.0, 640.0); }},
        RandomSweep{"PowToMinus2_75", oursPowTo, libmPowTo,
                    [](std::mt19937_64& r) { return logUniform(r, -250, 250); }}),
    randomSweepName);

// The error of a double result in ulps, against a 64-bit-mantissa long double.
double ulpError(double ours, long double exact)
{
    // The unit is the gap from the rounded result to the next larger double, and the difference is
    // taken in long double, so the error is a fraction: a correctly rounded result gives at most
    // 0.5. ulpDistance, between two doubles, can only give whole numbers.
    const double rounded = static_cast<double>(exact);
    const long double ulp = std::nextafter(std::fabs(rounded), INFINITY) - std::fabs(rounded);
    return static_cast<double>(std::fabs((static_cast<long double>(ours) - exact) / ulp));
}

// Against the long double functions: the error of our double results in
// ulps, to show they are rounded (almost always) correctly.
TEST(DetMath, ErrorAgainstExtendedPrecisionIsAboutHalfAnUlp)
{
    // Where long double is no wider than double, the reference would be as inexact as the results.
    // With 64 bits against 53 its own rounding adds only about 0.00024 of a double's ulp.
    if constexpr (std::numeric_limits<long double>::digits < 64)
        GTEST_SKIP() << "no extended precision";
    std::mt19937_64 random(777);
    double worst[5] = {};
    for (int i = 0; i < 1000000; ++i) {
        const double angle = uniform(random, -4.0, 4.0);
        // Up to 700 either way the result stays between about 1e-304 and 1e304, clear of overflow
        // and of denormals.
        const double e = uniform(random, -700.0, 700.0);
        const double v = logUniform(random, -100, 100);
        const double y = uniform(random, 0.0, 2.0);
        worst[0] = std::max(worst[0], ulpError(detmath::sin(angle), std::sin(static_cast<long double>(angle))));
        worst[1] = std::max(worst[1], ulpError(detmath::tan(angle), std::tan(static_cast<long double>(angle))));
        worst[2] = std::max(worst[2], ulpError(detmath::exp(e), std::exp(static_cast<long double>(e))));
        worst[3] = std::max(worst[3], ulpError(detmath::log10(v), std::log10(static_cast<long double>(v))));
        // The base is the double 0.001 widened, not a long double 0.001, so both functions get
        // exactly the same input.
        worst[4] = std::max(worst[4], ulpError(detmath::pow(0.001, y), std::pow(static_cast<long double>(0.001), static_cast<long double>(y))));
    }
    std::printf("max error in ulps: sin %.4f tan %.4f exp %.4f log10 %.4f pow %.4f\n", worst[0], worst[1], worst[2],
                worst[3], worst[4]);
    for (const double w : worst)
        EXPECT_LT(w, 0.52);
}

// The hard cases of the trigonometric argument reduction: the doubles next
// to multiples of pi/64 (where the remainder nearly vanishes, or the table
// index changes), up to past the switch to Payne-Hanek at 2^15, and random
// arguments on both sides of that switch.
TEST(DetMath, ReducedArgumentsKeepAboutHalfAnUlp)
{
    if constexpr (std::numeric_limits<long double>::digits < 64)
        GTEST_SKIP() << "no extended precision";
    // Indexed sine, cosine, tangent, in the order of the errors in check and of the printed line.
    double worst[3] = {};
    double worstArgument[3] = {};
    const auto check = [&](double x) {
        const double errors[3] = {ulpError(detmath::sin(x), std::sin(static_cast<long double>(x))),
                                  ulpError(detmath::cos(x), std::cos(static_cast<long double>(x))),
                                  ulpError(detmath::tan(x), std::tan(static_cast<long double>(x)))};
        for (int f = 0; f < 3; ++f) {
            if (errors[f] > worst[f]) {
                worst[f] = errors[f];
                worstArgument[f] = x;
            }
        }
    };
    const long double piOver64 = 3.14159265358979323846264338327950288L / 64;
    // Each multiple is tried up to 5000, then every seventh, which still meets all table positions
    // because 7 is odd. k * pi/64 passes 2^15 near k = 667544 and ends near 58900, so both
    // reductions are exercised.
    for (int k = 1; k < 1200000; k += k < 5000 ? 1 : 7) {
        const double nearest = static_cast<double>(k * piOver64);
        // The exact multiple of pi/64 is irrational and falls between two doubles, so the nearest
        // double and its two neighbours cover both sides of it.
        for (const double x : {std::nextafter(nearest, 0.0), nearest, std::nextafter(nearest, INFINITY)}) {
            check(x);
            check(-x);
        }
    }
    // Exponents 13 and 14 give arguments below the switch, 15 to 19 above it, in both signs.
    std::mt19937_64 random(99);
    for (int i = 0; i < 1000000; ++i)
        check(signedLogUniform(random, 13, 20));
    std::printf("max error in ulps: sin %.4f at %.17g, cos %.4f at %.17g, tan %.4f at %.17g\n", worst[0],
                worstArgument[0], worst[1], worstArgument[1], worst[2], worstArgument[2]);
    // The reduction must add next to nothing to the final rounding: a
    // remainder carried to first order only, for example, shows as 0.51.
    for (const double w : worst)
        EXPECT_LT(w, 0.505);
}

// The expression is only text for the failure message; the result is computed when the table is
// built.
struct SpecialCase {
    const char* expression;
    double ours;
    double expected;
};

TEST(DetMath, SpecialValuesFollowTheCStandard)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Some rows turn on the exponent's kind: 3 is odd and keeps the base's sign, 1e300 is even
    // like every double that large, and 1/3 is no integer, so a negative base gives NaN. The 1e22
    // row can ask for exactly 22 because 1e22 is exactly a double. The zeros are compared with
    // their sign.
    const SpecialCase cases[] = {
        {"sin(-0)", detmath::sin(-0.0), -0.0},
        {"sin(inf)", detmath::sin(inf), nan},
        {"cos(nan)", detmath::cos(nan), nan},
        {"tan(-0)", detmath::tan(-0.0), -0.0},
        {"exp(-inf)", detmath::exp(-inf), 0.0},
        {"exp(inf)", detmath::exp(inf), inf},
        {"exp(710)", detmath::exp(710.0), inf},
        {"exp(-746)", detmath::exp(-746.0), 0.0},
        {"exp(0)", detmath::exp(0.0), 1.0},
        {"log(1)", detmath::log(1.0), 0.0},
        {"log(0)", detmath::log(0.0), -inf},
        {"log(-0)", detmath::log(-0.0), -inf},
        {"log(-1)", detmath::log(-1.0), nan},
        {"log(inf)", detmath::log(inf), inf},
        {"log10(1000)", detmath::log10(1000.0), 3.0},
        {"log10(1e22)", detmath::log10(1e22), 22.0},
        {"pow(nan, 0)", detmath::pow(nan, 0.0), 1.0},
        {"pow(1, nan)", detmath::pow(1.0, nan), 1.0},
        {"pow(2, nan)", detmath::pow(2.0, nan), nan},
        {"pow(-8, 1/3)", detmath::pow(-8.0, 1.0 / 3.0), nan},
        {"pow(-2, 3)", detmath::pow(-2.0, 3.0), -8.0},
        {"pow(-2, 1e300)", detmath::pow(-2.0, 1e300), inf},
        {"pow(-1, 1e300)", detmath::pow(-1.0, 1e300), 1.0},
        {"pow(-1, inf)", detmath::pow(-1.0, inf), 1.0},
        {"pow(0.5, inf)", detmath::pow(0.5, inf), 0.0},
        {"pow(0.5, -inf)", detmath::pow(0.5, -inf), inf},
        {"pow(-0, -3)", detmath::pow(-0.0, -3.0), -inf},
        {"pow(-0, 3)", detmath::pow(-0.0, 3.0), -0.0},
        {"pow(0, -2)", detmath::pow(0.0, -2.0), inf},
        {"pow(-inf, 3)", detmath::pow(-inf, 3.0), -inf},
        {"pow(-inf, -3)", detmath::pow(-inf, -3.0), -0.0},
        {"pow(10, 308.5)", detmath::pow(10.0, 308.5), inf},
        {"pow(10, -330)", detmath::pow(10.0, -330.0), 0.0},
        {"pow(2, -1074)", detmath::pow(2.0, -1074.0), std::numeric_limits<double>::denorm_min()},
        {"pow(2, 1023)", detmath::pow(2.0, 1023.0), 0x1.0p1023},
    };
    for (const SpecialCase& c : cases)
        EXPECT_TRUE(sameValue(c.ours, c.expected)) << c.expression << " = " << c.ours << ", expected " << c.expected;
}

} // namespace
