// Cost per call of the filter designs and ticks of every type, the detmath
// functions (with the C library's for comparison) and the other engine
// pieces. Each iteration makes one call.
#include "DetMath.h"
#include "EnvelopeFollower.h"
#include "Filter.h"
#include "FilterType.h"
#include "LevelMeter.h"
#include "Lfo.h"
#include "OutputLimiter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kNumArguments = 1024; // a power of two

// Arguments from `from` up to `to` and back, the way a modulated cutoff
// moves (branches in the functions see the same patterns as in the engine).
std::array<double, kNumArguments> spread(double from, double to)
{
    std::array<double, kNumArguments> values{};
    constexpr int kHalf = kNumArguments / 2;
    for (int i = 0; i < kNumArguments; ++i)
        values[i] = from + (to - from) * (i < kHalf ? i : kNumArguments - 1 - i) / (kHalf - 1);
    return values;
}

// A modulated design: a new cutoff and LFO value at every call, as in the
// per-sample redesign of a unit with LFO or envelope modulation.
void updateCoefficients(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const auto cutoffs = spread(0.0, 1.0);
    const auto lfoValues = spread(-1.0, 1.0);
    Filter filter;
    filter.setLfoDepth(0.3f);
    filter.setType(type);
    int i = 0;
    for (auto _ : state) {
        filter.setLfoValue(static_cast<float>(lfoValues[i]));
        filter.updateCoefficients(static_cast<float>(cutoffs[i]), 0.5f);
        benchmark::DoNotOptimize(filter.getCoefficients());
        i = (i + 1) & (kNumArguments - 1);
    }
    state.SetLabel(filterTypeShortName(type));
}
BENCHMARK(updateCoefficients)->DenseRange(0, kNumFilterTypes - 1);

void tick(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const auto input = spread(-0.8, 0.8);
    Filter filter;
    filter.setType(type);
    filter.updateCoefficients(0.3f, 0.5f);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.tick(static_cast<float>(input[i])));
        i = (i + 1) & (kNumArguments - 1);
    }
    state.SetLabel(filterTypeShortName(type));
}
BENCHMARK(tick)->DenseRange(0, kNumFilterTypes - 1);

// Through a function pointer, which adds about a nanosecond to both sides.
void unary(benchmark::State& state, double (*function)(double), double from, double to)
{
    const auto arguments = spread(from, to);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(arguments[i]));
        i = (i + 1) & (kNumArguments - 1);
    }
}

double libmSin(double x) { return std::sin(x); }
double libmCos(double x) { return std::cos(x); }
double libmTan(double x) { return std::tan(x); }
double libmExp(double x) { return std::exp(x); }
double libmLog(double x) { return std::log(x); }
double libmLog10(double x) { return std::log10(x); }
double detmathPow(double y) { return detmath::pow(0.001, y); }
double libmPow(double y) { return std::pow(0.001, y); }

// The ranges the engine uses: filter frequencies, half frequencies for the
// tangents, type 2's exponent, levels for the dB display.
BENCHMARK_CAPTURE(unary, detmath_sin, detmath::sin, 0.001, 3.2);
BENCHMARK_CAPTURE(unary, libm_sin, libmSin, 0.001, 3.2);
BENCHMARK_CAPTURE(unary, detmath_cos, detmath::cos, 0.001, 3.2);
BENCHMARK_CAPTURE(unary, libm_cos, libmCos, 0.001, 3.2);
BENCHMARK_CAPTURE(unary, detmath_tan, detmath::tan, 0.0005, 1.56);
BENCHMARK_CAPTURE(unary, libm_tan, libmTan, 0.0005, 1.56);
BENCHMARK_CAPTURE(unary, detmath_exp, detmath::exp, 0.0, 1.386249);
BENCHMARK_CAPTURE(unary, libm_exp, libmExp, 0.0, 1.386249);
BENCHMARK_CAPTURE(unary, detmath_log, detmath::log, 1e-6, 1e6);
BENCHMARK_CAPTURE(unary, libm_log, libmLog, 1e-6, 1e6);
BENCHMARK_CAPTURE(unary, detmath_log10, detmath::log10, 1e-6, 1e6);
BENCHMARK_CAPTURE(unary, libm_log10, libmLog10, 1e-6, 1e6);
BENCHMARK_CAPTURE(unary, detmath_pow_0_001, detmathPow, 1e-5, 14.0);
BENCHMARK_CAPTURE(unary, libm_pow_0_001, libmPow, 1e-5, 14.0);

void detmathSincos(benchmark::State& state)
{
    const auto arguments = spread(0.001, 3.2);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detmath::sincos(arguments[i]));
        i = (i + 1) & (kNumArguments - 1);
    }
}
BENCHMARK(detmathSincos)->Name("unary/detmath_sincos");

void lfoTick(benchmark::State& state)
{
    Lfo lfo;
    lfo.setShape(static_cast<int>(state.range(0)));
    lfo.setSpeed(0.2f);
    for (auto _ : state)
        benchmark::DoNotOptimize(lfo.tick());
}
BENCHMARK(lfoTick)->DenseRange(0, 3);

// A second instance: the shared tables exist already.
void lfoConstruction(benchmark::State& state)
{
    Lfo first;
    benchmark::DoNotOptimize(first);
    for (auto _ : state) {
        auto lfo = std::make_unique<Lfo>();
        benchmark::DoNotOptimize(lfo.get());
    }
    state.counters["bytes"] = sizeof(Lfo);
}
BENCHMARK(lfoConstruction);

void limiterConstruction(benchmark::State& state)
{
    OutputLimiter first;
    benchmark::DoNotOptimize(first);
    for (auto _ : state) {
        auto limiter = std::make_unique<OutputLimiter>();
        benchmark::DoNotOptimize(limiter.get());
    }
    state.counters["bytes"] = sizeof(OutputLimiter);
}
BENCHMARK(limiterConstruction);

void limiterApply(benchmark::State& state)
{
    const auto input = spread(-1.5, 1.5);
    OutputLimiter limiter;
    int i = 0;
    for (auto _ : state) {
        const auto left = static_cast<float>(input[i]);
        Stereo samples = stereo(left, -left);
        limiter.apply(samples);
        benchmark::DoNotOptimize(samples);
        i = (i + 1) & (kNumArguments - 1);
    }
}
BENCHMARK(limiterApply);

void followerFollow(benchmark::State& state)
{
    const auto input = spread(0.0, 1.0);
    EnvelopeFollower follower;
    follower.attackCoef = 0.635391f;
    follower.releaseCoef = 0.999947511f;
    const bool peakHoldMode = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        follower.follow(static_cast<float>(input[i]), peakHoldMode);
        benchmark::DoNotOptimize(follower.envelope);
        i = (i + 1) & (kNumArguments - 1);
    }
}
BENCHMARK(followerFollow)->Arg(0)->Arg(1);

void meterUpdate(benchmark::State& state)
{
    const auto input = spread(0.0, 1.0);
    LevelMeter meter;
    int i = 0;
    for (auto _ : state) {
        meter.update(static_cast<float>(input[i]));
        benchmark::DoNotOptimize(meter.display);
        i = (i + 1) & (kNumArguments - 1);
    }
}
BENCHMARK(meterUpdate);

} // namespace
