#include "DetMath.h"

#include <bit>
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

struct SinCosEntry {
    HeadTail sin;
    HeadTail cos;
};

#include "DetMathTables.inc"

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

uint64_t bitsOf(double x) { return std::bit_cast<uint64_t>(x); }
double fromBits(uint64_t b) { return std::bit_cast<double>(b); }
double absolute(double x) { return fromBits(bitsOf(x) & ~(uint64_t{1} << 63)); }
bool isNaN(double x) { return x != x; }
bool isFinite(double x) { return (bitsOf(x) & 0x7FF0000000000000u) != 0x7FF0000000000000u; }

// Nearest integer (ties to even) for |x| < 2^51, as a double.
double roundToInteger(double x)
{
    constexpr double kShifter = 0x1.8p52;
    return (x + kShifter) - kShifter;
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
// Argument reduction for the trigonometric functions: x = n * pi/2 + r with
// |r| <= pi/4 (slightly more at the rounding boundaries).

struct Reduced {
    int quadrant; // n mod 4
    DoubleDouble r;
};

// Payne-Hanek reduction of |x| >= 2^20 with 192 bits of 2/pi around the
// binary point of x * 2/pi; integer arithmetic in 32-bit limbs.
Reduced reduceHuge(double x)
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

Reduced reduce(double x)
{
    if (absolute(x) <= 0x1.921fb54442d18p-1) // pi/4
        return {0, {x, 0.0}};
    if (absolute(x) < 0x1.0p20) {
        // Cody-Waite: n * part1..3 are exact for |n| < 2^20, so r carries
        // about 150 bits of pi/2.
        const double n = roundToInteger(x * kTwoOverPi);
        const double a = x - n * kPiOver2Part1;
        const DoubleDouble b = twoSum(a, -n * kPiOver2Part2);
        const DoubleDouble c = twoSum(b.hi, -n * kPiOver2Part3);
        const double lo = b.lo + c.lo - n * kPiOver2Part4;
        return {static_cast<int>(static_cast<int64_t>(n) & 3), fastTwoSum(c.hi, lo)};
    }
    if (x > 0)
        return reduceHuge(x);
    const Reduced negated = reduceHuge(-x);
    return {(4 - negated.quadrant) & 3, {-negated.r.hi, -negated.r.lo}};
}

// r = a + h + rl, with a = j/64 from the table and |h| <= 1/128; sin and cos
// of r follow from the addition theorems and short series in h.
struct KernelArgument {
    HeadTail sinA;
    HeadTail cosA;
    double s;          // sin a, rounded
    double c;          // cos a, rounded
    double h;
    double hHead;      // 26 bits
    double hTail;
    double rl;
    double sinHMinusH;
    double cosHMinus1;
};

KernelArgument kernelArgument(DoubleDouble r)
{
    KernelArgument k;
    const double jd = roundToInteger(r.hi * 64.0);
    const int j = static_cast<int>(jd);
    const SinCosEntry& entry = kSinCosTable[j < 0 ? -j : j];
    k.sinA = j < 0 ? HeadTail{-entry.sin.head, -entry.sin.tail} : entry.sin;
    k.cosA = entry.cos;
    k.s = k.sinA.head + k.sinA.tail;
    k.c = k.cosA.head + k.cosA.tail;
    k.h = r.hi - jd * 0x1.0p-6; // exact
    const DoubleDouble hSplit = splitHalves(k.h);
    k.hHead = hSplit.hi;
    k.hTail = hSplit.lo;
    k.rl = r.lo;
    const double h2 = k.h * k.h;
    k.sinHMinusH = k.h * h2 * (-1.0 / 6 + h2 * (1.0 / 120 + h2 * (-1.0 / 5040)));
    k.cosHMinus1 = h2 * (-0.5 + h2 * (1.0 / 24 + h2 * (-1.0 / 720)));
    return k;
}

// sin(a + h + rl) = S + C h + S (cos h - 1) + C (sin h - h) + rl cos(a + h).
// |S| >= |C h| unless S is 0, and C.head * hHead is exact.
DoubleDouble sinKernel(const KernelArgument& k)
{
    const DoubleDouble main = fastTwoSum(k.sinA.head, k.cosA.head * k.hHead);
    const double lo = main.lo + k.sinA.tail + k.cosA.head * k.hTail + k.cosA.tail * k.h + k.s * k.cosHMinus1
                      + k.c * k.sinHMinusH + k.rl * (k.c - k.s * k.h);
    return fastTwoSum(main.hi, lo);
}

// cos(a + h + rl) = C - S h + C (cos h - 1) - S (sin h - h) - rl sin(a + h).
DoubleDouble cosKernel(const KernelArgument& k)
{
    const DoubleDouble main = fastTwoSum(k.cosA.head, -(k.sinA.head * k.hHead));
    const double lo = main.lo + k.cosA.tail - k.sinA.head * k.hTail - k.sinA.tail * k.h + k.c * k.cosHMinus1
                      - k.s * k.sinHMinusH - k.rl * (k.s + k.c * k.h);
    return fastTwoSum(main.hi, lo);
}

// Below this magnitude sin x and tan x round to x, and cos x to 1.
constexpr double kTinyAngle = 0x1.0p-27;

DoubleDouble negate(DoubleDouble v) { return {-v.hi, -v.lo}; }

// sin x (or cos x with `cosine`) from the reduced argument.
double sinOrCos(double x, bool cosine)
{
    const Reduced reduced = reduce(x);
    const KernelArgument k = kernelArgument(reduced.r);
    const int quadrant = reduced.quadrant + (cosine ? 1 : 0);
    const double v = (quadrant & 1) ? cosKernel(k).hi : sinKernel(k).hi;
    return (quadrant & 2) ? -v : v;
}

struct SinCosDD {
    DoubleDouble sin;
    DoubleDouble cos;
};

SinCosDD sinCosDD(double x)
{
    const Reduced reduced = reduce(x);
    const KernelArgument k = kernelArgument(reduced.r);
    const DoubleDouble s = sinKernel(k);
    const DoubleDouble c = cosKernel(k);
    switch (reduced.quadrant) {
    case 0: return {s, c};
    case 1: return {c, negate(s)};
    case 2: return {negate(s), negate(c)};
    default: return {negate(c), s};
    }
}

// ---------------------------------------------------------------------------
// Exponential and logarithm.

constexpr double kExpOverflow = 0x1.62e42fefa39efp+9;  // log(DBL_MAX)
constexpr double kExpUnderflow = -0x1.74910d52d3052p+9; // log(2^-1075)

// exp(x + xl), |xl| <= ulp(x), for kExpUnderflow - 1 < x < kExpOverflow + 1:
// x = k ln2/128 + r, exp(x) = 2^(k/128) exp(r) with |r| <= ln2/256.
double expCore(double x, double xl)
{
    const double kd = roundToInteger(x * k128OverLn2);
    const int k = static_cast<int>(kd);
    const double rHi = x - kd * kLn2Over128Hi; // exact
    const DoubleDouble r = twoSum(rHi, -kd * kLn2Over128Lo);
    const double rh = r.hi;
    const double rl = r.lo + xl;

    // exp(rh + rl) - 1
    const double p = rh + rh * rh * (0.5 + rh * (1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720)))))
                     + rl * (1.0 + rh);
    const DoubleDouble& t = kExp2Table[k & 127];
    const double result = t.hi + (t.lo + (t.hi * p + t.lo * p));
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
    if (!isFinite(x))
        return x - x;
    if (absolute(x) < kTinyAngle)
        return x;
    return sinOrCos(x, false);
}

double cos(double x)
{
    if (!isFinite(x))
        return x - x;
    if (absolute(x) < kTinyAngle)
        return 1.0;
    return sinOrCos(x, true);
}

SinCos sincos(double x)
{
    if (!isFinite(x))
        return {x - x, x - x};
    if (absolute(x) < kTinyAngle)
        return {x, 1.0};
    const SinCosDD sc = sinCosDD(x);
    return {sc.sin.hi, sc.cos.hi};
}

double tan(double x)
{
    if (!isFinite(x))
        return x - x;
    if (absolute(x) < kTinyAngle)
        return x;
    const SinCosDD sc = sinCosDD(x);
    // sin / cos: an estimate from the reciprocal, corrected by the exact
    // remainder (one division on the critical path instead of two).
    const double inverse = 1.0 / sc.cos.hi;
    const double q = sc.sin.hi * inverse;
    const DoubleDouble qc = twoProduct(q, sc.cos.hi);
    const double remainder = (sc.sin.hi - qc.hi) - qc.lo + sc.sin.lo - q * sc.cos.lo;
    return q + remainder * inverse;
}

double exp(double x)
{
    if (isNaN(x))
        return x;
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
