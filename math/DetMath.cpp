#include "DetMath.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace detmath {
namespace {

// An unevaluated sum hi + lo with |lo| <= ulp(hi) / 2: about 106 bits.
struct DoubleDouble {
    double hi;
    double lo;
};

struct LogEntry {
    double invC;          // 1 / (interval centre), 20 significant bits
    DoubleDouble logC;    // -log(invC)
};

// A value as a head of 26 significant bits, whose product with another
// 26-bit number is exact, and a tail.
struct HeadTail {
    double head;
    double tail;
};

#include "DetMathTables.inc"

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

uint64_t bitsOf(double x) { return std::bit_cast<uint64_t>(x); }
double fromBits(uint64_t b) { return std::bit_cast<double>(b); }
double absolute(double x) { return fromBits(bitsOf(x) & ~(uint64_t{1} << 63)); }
bool isNaN(double x) { return x != x; }
bool isFinite(double x) { return (bitsOf(x) & 0x7FF0000000000000u) != 0x7FF0000000000000u; }

struct RoundedInteger {
    double value;
    int32_t integer;
};

// Nearest integer (ties to even) for |x| < 2^31: adding 1.5 * 2^52 leaves it
// in the low bits of the mantissa, in two's complement.
RoundedInteger roundToInteger(double x)
{
    constexpr double kShifter = 0x1.8p52;
    const double shifted = x + kShifter;
    return {shifted - kShifter, static_cast<int32_t>(bitsOf(shifted))};
}

// a + b exactly.
DoubleDouble twoSum(double a, double b)
{
    const double s = a + b;
    const double bVirtual = s - a;
    const double aVirtual = s - bVirtual;
    return {s, (a - aVirtual) + (b - bVirtual)};
}

// a + b exactly, provided |a| >= |b| or a == 0.
DoubleDouble fastTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

DoubleDouble negate(DoubleDouble v) { return {-v.hi, -v.lo}; }

// a - b exactly, provided |a| >= |b| or a == 0.
DoubleDouble fastTwoDifference(double a, double b)
{
    const double d = a - b;
    return {d, (a - d) - b};
}

// Veltkamp's split into two halves of 26 bits each; |a| < 2^995.
DoubleDouble splitHalves(double a)
{
    constexpr double kSplitter = 0x1.0p27 + 1.0;
    const double t = kSplitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// a * b exactly (Dekker), without relying on a fused multiply-add.
DoubleDouble twoProduct(double a, double b)
{
    const double p = a * b;
    const DoubleDouble as = splitHalves(a);
    const DoubleDouble bs = splitHalves(b);
    const double err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, err};
}

// x * 2^e, rounding once even when the result is subnormal.
double scaleByPowerOfTwo(double x, int e)
{
    if (e > 1023) {
        x *= 0x1.0p1023;
        e -= 1023;
        if (e > 1023)
            e = 1023;
    } else if (e < -1022) {
        x *= 0x1.0p-1000;
        e += 1000;
        if (e < -1022)
            e = -1022;
    }
    return x * fromBits(static_cast<uint64_t>(e + 1023) << 52);
}

// ---------------------------------------------------------------------------
// Argument reduction for the trigonometric functions: x = n * pi/64 + r with
// |r| <= pi/128 (slightly more at the rounding boundaries), so that the
// table holds sin and cos of n * pi/64 and only short series in r remain.

// Below this magnitude sin x and tan x round to x, and cos x to 1.
constexpr double kTinyAngle = 0x1.0p-27;
// Cody-Waite reduction up to here (|n| < 2^20), Payne-Hanek beyond.
constexpr double kCodyWaiteLimit = 0x1.0p15;

struct Reduced {
    std::size_t index; // n mod 128
    DoubleDouble r;
};

// Payne-Hanek reduction of |x| >= kCodyWaiteLimit to a quadrant and a
// remainder |r| <= pi/4, with 192 bits of 2/pi around the binary point of
// x * 2/pi; integer arithmetic in 32-bit limbs.
struct QuadrantAndRemainder {
    int quadrant; // mod 4
    DoubleDouble r;
};

QuadrantAndRemainder reduceHuge(double x)
{
    const uint64_t bits = bitsOf(x);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
    const uint64_t m = (bits & 0x000FFFFFFFFFFFFFu) | 0x0010000000000000u;

    // Bits of 2/pi at positions i <= e - 2 (weight 2^-i) only add multiples
    // of 4 to x * 2/pi; the window starts at bit i0 and spans 192 bits.
    const int i0 = e - 1 > 1 ? e - 1 : 1;
    uint32_t window[6]; // little-endian limbs
    for (int w = 0; w < 6; ++w) {
        const int first = i0 + 32 * (5 - w); // position of the limb's top bit
        const int word = (first - 1) / 32;
        const int shift = (first - 1) % 32;
        const uint64_t pair = (uint64_t{kTwoOverPiBits[word]} << 32) | kTwoOverPiBits[word + 1];
        window[w] = static_cast<uint32_t>(pair >> (32 - shift));
    }

    uint32_t product[10] = {};
    const uint32_t mLimbs[2] = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
    for (int a = 0; a < 2; ++a) {
        uint64_t carry = 0;
        for (int b = 0; b < 6; ++b) {
            const uint64_t t = uint64_t{mLimbs[a]} * window[b] + product[a + b] + carry;
            product[a + b] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        product[a + 6] = static_cast<uint32_t>(carry);
    }

    // product * 2^-point is x * 2/pi modulo 4.
    const int point = i0 + 191 - e;
    const auto bitsFrom = [&product](int position) {
        const int word = position / 32;
        const int shift = position % 32;
        const uint64_t low = (uint64_t{product[word + 1]} << 32) | product[word];
        const uint64_t high = product[word + 2];
        return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
    };
    int quadrant = static_cast<int>(bitsFrom(point) & 3);
    uint64_t fracHigh = bitsFrom(point - 64);
    uint64_t fracLow = bitsFrom(point - 128);
    double sign = 1.0;
    if (fracHigh >> 63) { // fraction >= 1/2: round n up and take 1 - fraction
        quadrant = (quadrant + 1) & 3;
        sign = -1.0;
        fracLow = ~fracLow + 1;
        fracHigh = ~fracHigh + (fracLow == 0 ? 1 : 0);
    }
    DoubleDouble f = twoSum(static_cast<double>(fracHigh >> 32) * 0x1.0p-32,
                            static_cast<double>(fracHigh & 0xFFFFFFFFu) * 0x1.0p-64);
    f.lo += static_cast<double>(fracLow >> 32) * 0x1.0p-96 + static_cast<double>(fracLow & 0xFFFFFFFFu) * 0x1.0p-128;
    f = fastTwoSum(f.hi, f.lo);

    const DoubleDouble p = twoProduct(f.hi, kPiOver2Hi);
    const DoubleDouble r = fastTwoSum(p.hi, p.lo + f.hi * kPiOver2Lo + f.lo * kPiOver2Hi);
    return {quadrant, {sign * r.hi, sign * r.lo}};
}

// x = n * pi/64 + r by Cody-Waite for |x| < kCodyWaiteLimit: n * part1..3 are
// exact for |n| < 2^20, so r carries about 150 bits of pi/64. The differences
// are exact without twoSum's comparison: where a (b.hi) can be the smaller
// operand, both are multiples of 2^-71 (2^-106) below 2^-19 (2^-54), so the
// difference fits into 53 bits.
Reduced reduceCodyWaite(double x)
{
    const RoundedInteger rounded = roundToInteger(x * k64OverPi);
    const double n = rounded.value;
    const double a = x - n * kPiOver64Part1; // exact
    const DoubleDouble b = fastTwoDifference(a, n * kPiOver64Part2);
    const DoubleDouble c = fastTwoDifference(b.hi, n * kPiOver64Part3);
    return {static_cast<std::size_t>(rounded.integer & 127), {c.hi, b.lo + c.lo - n * kPiOver64Part4}};
}

// Payne-Hanek, then Cody-Waite on its remainder; out of line, so that the
// common path stays short.
[[gnu::noinline]] Reduced reduceLarge(double x)
{
    const QuadrantAndRemainder huge = reduceHuge(absolute(x));
    const Reduced fine = reduceCodyWaite(huge.r.hi);
    // huge.r.lo may exceed an ulp of the smaller fine.r.hi: renormalize, as
    // the kernels take r.lo to first order only.
    const DoubleDouble r = twoSum(fine.r.hi, fine.r.lo + huge.r.lo);
    if (x > 0)
        return {(fine.index + 32 * huge.quadrant) & 127, r};
    return {(0 - fine.index - 32 * huge.quadrant) & 127, negate(r)};
}

// Reduces x, unless it is tiny or not finite (then false). The common case,
// kTinyAngle <= |x| < kCodyWaiteLimit, takes one comparison of the bits.
bool reduceAngle(double x, Reduced& reduced)
{
    constexpr uint64_t kFrom = std::bit_cast<uint64_t>(kTinyAngle);
    constexpr uint64_t kTo = std::bit_cast<uint64_t>(kCodyWaiteLimit);
    if (bitsOf(absolute(x)) - kFrom < kTo - kFrom) [[likely]] {
        reduced = reduceCodyWaite(x);
        return true;
    }
    if (!isFinite(x) || absolute(x) < kTinyAngle)
        return false;
    reduced = reduceLarge(x);
    return true;
}

// x truncated to 26 significant bits: its product with another such number
// is exact.
double headOf(double x) { return fromBits(bitsOf(x) & 0xFFFFFFFFF8000000u); }

// f(r) for the remainder r = rh + rl of the reduction (f is sin or tan), as
// head + tail with a 26-bit head.
struct SplitValue {
    double head;
    double tail;
    double value; // head + tail, rounded
};

// `rest` is f(r) - rh, including rl.
SplitValue splitValue(DoubleDouble r, double rest)
{
    const double head = headOf(r.hi);
    return {head, (r.hi - head) + rest, r.hi + rest};
}

struct SinCosOfRemainder {
    SplitValue sin;
    double cosMinus1;
};

// Taylor series: at |r| <= pi/128 the next terms are below 2^-60 relative.
SinCosOfRemainder sinCosOfRemainder(DoubleDouble r)
{
    const double r2 = r.hi * r.hi;
    const double sinRest = r.hi * r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040))) + r.lo;
    const double cosMinus1 = r2 * (-0.5 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320))));
    return {splitValue(r, sinRest), cosMinus1};
}

// kTanSeries fits (tan r - r) / r^3 within 2^-56 at |r| <= pi/128.
SplitValue tanOfRemainder(DoubleDouble r)
{
    const double r2 = r.hi * r.hi;
    const double tanRest =
        r.hi * r2 * (kTanSeries[0] + r2 * (kTanSeries[1] + r2 * (kTanSeries[2] + r2 * kTanSeries[3]))) + r.lo;
    return splitValue(r, tanRest);
}

// An unevaluated sum hi + lo with |lo| < 2^-10 |hi|.
struct Sum {
    double hi;
    double lo;
};

// S.head + sRest + C f(r) for a table value S = S.head + S.tail (sRest holds
// S.tail and any other small part) and C = cos or -sin from the table. The
// leading terms S.head + C.head * f.head add without error: the product is
// exact, and smaller than S.head unless S is 0.
Sum addProduct(double sHead, double sRest, const HeadTail& c, const SplitValue& f)
{
    const double product = c.head * f.head;
    const double hi = sHead + product;
    const double hiError = product - (hi - sHead);
    return {hi, (hiError + sRest) + (c.head * f.tail + c.tail * f.value)};
}

// sin(a + r) = S cos r + C sin r for S = sin a and C = cos a from the table.
double sinOfSum(const HeadTail& s, const HeadTail& c, const SinCosOfRemainder& k)
{
    const Sum sum = addProduct(s.head, s.tail + (s.head + s.tail) * k.cosMinus1, c, k.sin);
    return sum.hi + sum.lo;
}

// sin(n pi/64) in the table; 32 entries further on is its cos, 64 further -sin.
const HeadTail* sinEntry(const Reduced& reduced) { return kSinTable + reduced.index; }
constexpr std::size_t kToCos = 32;
constexpr std::size_t kToMinusSin = 64;

// n / d with one division: q, the quotient of n.hi and d truncated to 26
// bits, plus the remainder n - q d times the reciprocal of d. The products of
// q with the 26-bit halves of d.hi are exact, and n.hi - q dHead cancels
// exactly.
double quotient(Sum n, Sum d)
{
    const double inverse = 1.0 / (d.hi + d.lo);
    const double q = headOf(n.hi * inverse);
    const double dHead = headOf(d.hi);
    const double remainder = ((n.hi - q * dHead) - q * (d.hi - dHead)) + (n.lo - q * d.lo);
    return q + remainder * inverse;
}

// ---------------------------------------------------------------------------
// Exponential and logarithm.

constexpr double kExpOverflow = 0x1.62e42fefa39efp+9;  // log(DBL_MAX)
constexpr double kExpUnderflow = -0x1.74910d52d3052p+9; // log(2^-1075)

// exp(x + xl), |xl| <= ulp(x), for kExpUnderflow - 1 < x < kExpOverflow + 1:
// x = k ln2/128 + r, exp(x) = 2^(k/128) exp(r) with |r| <= ln2/256. Rounding
// r to a double costs at most 2^-61 relative.
double expCore(double x, double xl)
{
    const RoundedInteger rounded = roundToInteger(x * k128OverLn2);
    const double kd = rounded.value;
    const int k = rounded.integer;
    const double r = (x - kd * kLn2Over128Hi) + (xl - kd * kLn2Over128Lo); // the first difference is exact

    // exp(r) - 1: the Taylor terms beyond r^5 are below 2^-60; grouped so that
    // the products overlap.
    const double r2 = r * r;
    const double p = r + r2 * (0.5 + r * (1.0 / 6)) + r2 * r2 * (1.0 / 24 + r * (1.0 / 120));
    const DoubleDouble& t = kExp2Table[k & 127];
    const double result = t.hi + (t.lo + t.hi * p);
    return scaleByPowerOfTwo(result, k >> 7); // arithmetic shift: floor(k / 128)
}

// log(1 + r), r = rh + rl with |r| <= 2^-8 and |rl| <= ulp(rh).
DoubleDouble log1pKernel(double rh, double rl)
{
    const DoubleDouble square = twoProduct(rh, rh);
    const DoubleDouble s = fastTwoSum(rh, -0.5 * square.hi);
    const double cubicAndUp =
        rh * square.hi
        * (1.0 / 3 + rh * (-1.0 / 4 + rh * (1.0 / 5 + rh * (-1.0 / 6 + rh * (1.0 / 7 + rh * (-1.0 / 8))))));
    const double lo = s.lo + rl - rh * rl - 0.5 * square.lo + cubicAndUp;
    return fastTwoSum(s.hi, lo);
}

// log(x) for positive finite x, as a double-double.
DoubleDouble logDD(double x)
{
    if (absolute(x - 1.0) < 0x1.0p-8)
        return log1pKernel(x - 1.0, 0.0); // x - 1 is exact here

    int k = 0;
    uint64_t bits = bitsOf(x);
    if (bits < 0x0010000000000000u) { // subnormal
        bits = bitsOf(x * 0x1.0p54);
        k = -54;
    }
    k += static_cast<int>(bits >> 52) - 1023;
    const double m = fromBits((bits & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u); // [1, 2)
    const LogEntry& entry = kLogTable[(bits >> 44) & 255];

    // r = m invC - 1 exactly: m splits into 33 + 20 bits, invC has 20 bits.
    const double mHi = fromBits(bitsOf(m) & ~uint64_t{0xFFFFF});
    const double mLo = m - mHi;
    const DoubleDouble r = twoSum(mHi * entry.invC - 1.0, mLo * entry.invC);
    const DoubleDouble log1pR = log1pKernel(r.hi, r.lo);

    const double kd = k;
    DoubleDouble sum = twoSum(kd * kLn2Hi, entry.logC.hi);
    sum.lo += kd * kLn2Lo + entry.logC.lo;
    DoubleDouble total = twoSum(sum.hi, log1pR.hi);
    total.lo += sum.lo + log1pR.lo;
    return fastTwoSum(total.hi, total.lo);
}

// The cases of log and log10 that are not a positive finite number.
bool logSpecialCase(double x, double& result)
{
    if (isNaN(x) || x < 0) {
        result = kNaN;
        return true;
    }
    if (x == 0) {
        result = -kInfinity;
        return true;
    }
    if (x == kInfinity) {
        result = kInfinity;
        return true;
    }
    return false;
}

// 0 for a non-integer, 1 for an odd integer, 2 for an even integer.
int integerKind(double y)
{
    const uint64_t bits = bitsOf(y);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (e < 0)
        return y == 0 ? 2 : 0;
    if (e > 52)
        return 2;
    const uint64_t fractionMask = (uint64_t{1} << (52 - e)) - 1;
    if ((bits & fractionMask) != 0)
        return 0;
    const uint64_t unitBit = uint64_t{1} << (52 - e);
    const uint64_t mantissa = (bits & 0x000FFFFFFFFFFFFFu) | 0x0010000000000000u;
    return (mantissa & unitBit) != 0 ? 1 : 2;
}

} // namespace

double sin(double x)
{
    Reduced reduced;
    if (!reduceAngle(x, reduced))
        return isFinite(x) ? x : x - x;
    const HeadTail* entry = sinEntry(reduced);
    return sinOfSum(entry[0], entry[kToCos], sinCosOfRemainder(reduced.r));
}

double cos(double x)
{
    Reduced reduced;
    if (!reduceAngle(x, reduced))
        return isFinite(x) ? 1.0 : x - x;
    const HeadTail* entry = sinEntry(reduced);
    return sinOfSum(entry[kToCos], entry[kToMinusSin], sinCosOfRemainder(reduced.r));
}

SinCos sincos(double x)
{
    Reduced reduced;
    if (!reduceAngle(x, reduced))
        return isFinite(x) ? SinCos{x, 1.0} : SinCos{x - x, x - x};
    const HeadTail* entry = sinEntry(reduced);
    const SinCosOfRemainder k = sinCosOfRemainder(reduced.r);
    return {sinOfSum(entry[0], entry[kToCos], k), sinOfSum(entry[kToCos], entry[kToMinusSin], k)};
}

// tan(a + r) = (S + C tan r) / (C - S tan r).
double tan(double x)
{
    Reduced reduced;
    if (!reduceAngle(x, reduced))
        return isFinite(x) ? x : x - x;
    const HeadTail* entry = sinEntry(reduced);
    const HeadTail& s = entry[0];
    const HeadTail& c = entry[kToCos];
    const SplitValue t = tanOfRemainder(reduced.r);
    return quotient(addProduct(s.head, s.tail, c, t), addProduct(c.head, c.tail, entry[kToMinusSin], t));
}

double exp(double x)
{
    if (isNaN(x))
        return x + x; // quiet, as 32-bit x86 returns it through the x87 stack
    if (x > kExpOverflow)
        return kInfinity;
    if (x < kExpUnderflow)
        return 0.0;
    return expCore(x, 0.0);
}

double log(double x)
{
    double special;
    if (logSpecialCase(x, special))
        return special;
    return logDD(x).hi;
}

double log10(double x)
{
    double special;
    if (logSpecialCase(x, special))
        return special;
    const DoubleDouble l = logDD(x);
    const DoubleDouble p = twoProduct(l.hi, kInvLn10Hi);
    return p.hi + (p.lo + l.hi * kInvLn10Lo + l.lo * kInvLn10Hi);
}

double pow(double x, double y)
{
    if (y == 0 || x == 1.0)
        return 1.0;
    if (isNaN(x) || isNaN(y))
        return x + y;

    const double ax = absolute(x);
    if (!isFinite(y)) {
        if (ax == 1.0)
            return 1.0;
        return (ax < 1.0) == (y < 0) ? kInfinity : 0.0;
    }

    const int yKind = integerKind(y);
    const bool negativeX = (bitsOf(x) >> 63) != 0;
    const double sign = negativeX && yKind == 1 ? -1.0 : 1.0;
    if (ax == 1.0)
        return sign;
    if (ax == 0 || ax == kInfinity) {
        const bool large = (ax == kInfinity) == (y > 0);
        return sign * (large ? kInfinity : 0.0);
    }
    if (x < 0 && yKind == 0)
        return kNaN;

    const DoubleDouble l = logDD(ax);
    const double estimate = y * l.hi;
    if (estimate > kExpOverflow + 1.0)
        return sign * kInfinity;
    if (estimate < kExpUnderflow - 1.0)
        return sign * 0.0;
    const DoubleDouble p = twoProduct(y, l.hi);
    const DoubleDouble yl = fastTwoSum(p.hi, p.lo + y * l.lo);
    return sign * expCore(yl.hi, yl.lo);
}

} // namespace detmath
