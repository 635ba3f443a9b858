// Four floats in one SIMD register, so that the two channels (or four meters)
// run through one instruction stream. Every operation works on each lane
// alone, with the float or double rounding of the scalar code, so a lane's
// bits are those the same steps give on a plain float. A Stereo pair holds
// the left and right sample in the two lower lanes; the upper two stay 0.
#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <bit>
#include <cmath>
#include <cstdint>

using FloatLanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16))); // lane-wise true (-1) or false (0)
using Stereo = FloatLanes;
using StereoDouble = double __attribute__((vector_size(16))); // the two channels in double

inline Stereo stereo(float left, float right)
{
    return Stereo{left, right, 0.0f, 0.0f};
}

// A blend of the bits: three logic instructions, no branch.
inline FloatLanes select(LaneMask condition, FloatLanes whenTrue, FloatLanes whenFalse)
{
    const LaneMask chosen =
        (std::bit_cast<LaneMask>(whenTrue) & condition) | (std::bit_cast<LaneMask>(whenFalse) & ~condition);
    return std::bit_cast<FloatLanes>(chosen);
}

// Whether both channels' lanes are true.
inline bool allOf(LaneMask condition)
{
#if defined(__SSE__)
    return (_mm_movemask_ps(std::bit_cast<__m128>(condition)) & 3) == 3;
#else
    return condition[0] && condition[1];
#endif
}

// Lane-wise flushDenormal: a zero exponent field reads as +0. Both channels
// nonzero and normal, as nearly always: a predicted branch keeps the masking
// off the chains of dependent steps that run through the filters' memory.
inline FloatLanes flushDenormal(FloatLanes x)
{
    const LaneMask bits = std::bit_cast<LaneMask>(x);
    const LaneMask kept = (bits & 0x7F800000) != 0;
    if (allOf(kept))
        return x;
    return std::bit_cast<FloatLanes>(bits & kept);
}

// Lanes that hold neither an infinity nor a NaN.
inline LaneMask isFinite(FloatLanes x)
{
    return (std::bit_cast<LaneMask>(x) & 0x7F800000) != 0x7F800000;
}

// Correctly rounded in every lane, like std::sqrt.
inline FloatLanes squareRoot(FloatLanes x)
{
#if defined(__SSE__)
    return _mm_sqrt_ps(x);
#else
    return FloatLanes{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}

// x where x <= 1, else 1: also for NaN.
inline FloatLanes atMostOne(FloatLanes x)
{
#if defined(__SSE__)
    return _mm_min_ps(x, _mm_set1_ps(1.0f)); // the second operand where either is NaN
#else
    return select(x <= 1.0f, x, FloatLanes{} + 1.0f);
#endif
}

// x limited to -1 to 1; a NaN gives -1.
inline FloatLanes withinOne(FloatLanes x)
{
#if defined(__SSE__)
    return _mm_min_ps(_mm_max_ps(x, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f)); // max: the second operand for NaN
#else
    const FloatLanes one = FloatLanes{} + 1.0f;
    return select(x > one, one, select(x >= -one, x, -one));
#endif
}

inline FloatLanes absolute(FloatLanes x)
{
    return std::bit_cast<FloatLanes>(std::bit_cast<LaneMask>(x) & 0x7FFFFFFF);
}

inline float firstLane(FloatLanes x)
{
    return x[0];
}

inline StereoDouble widen(Stereo x)
{
    return __builtin_convertvector(__builtin_shufflevector(x, x, 0, 1), StereoDouble);
}

inline Stereo narrow(StereoDouble x)
{
    const auto pair = __builtin_convertvector(x, float __attribute__((vector_size(8))));
    return __builtin_shufflevector(pair, decltype(pair){}, 0, 1, 2, 3);
}

// The same operations on one plain float, so that code written for a pair
// runs on a single channel too.

inline float select(bool condition, float whenTrue, float whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

inline bool allOf(bool condition)
{
    return condition;
}

inline float firstLane(float x)
{
    return x;
}

inline float atMostOne(float x)
{
    return x <= 1.0f ? x : 1.0f;
}

inline float squareRoot(float x)
{
    return std::sqrt(x);
}

inline float absolute(float x)
{
    return std::fabs(x);
}

inline double widen(float x)
{
    return x;
}

inline float narrow(double x)
{
    return static_cast<float>(x);
}
