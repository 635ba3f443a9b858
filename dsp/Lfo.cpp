#include "Lfo.h"

#include "DetMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kQuarter = 16384.0;

// Starts at 0 and rises, in phase with the sine.
constexpr std::array<float, Lfo::kTableSize> makeTriangle()
{
    std::array<float, Lfo::kTableSize> table{};
    for (int i = 0; i < Lfo::kTableSize; ++i) {
        const double x = i;
        if (i < 16384)
            table[i] = static_cast<float>(x / kQuarter);
        else if (i < 32768)
            table[i] = static_cast<float>(1.0 - (x - 16384.0) / kQuarter);
        else if (i < 49152)
            table[i] = static_cast<float>(-(x - 32768.0) / kQuarter);
        else
            table[i] = static_cast<float>((x - 49152.0) / kQuarter - 1.0);
    }
    return table;
}

constexpr std::array<float, Lfo::kTableSize> makeSaw()
{
    std::array<float, Lfo::kTableSize> table{};
    for (int i = 0; i < Lfo::kTableSize; ++i)
        table[i] = static_cast<float>(i / 32768.0 - 1.0);
    return table;
}

constexpr std::array<float, Lfo::kTableSize> kTriangle = makeTriangle();
constexpr std::array<float, Lfo::kTableSize> kSaw = makeSaw();

struct SineTable {
    SineTable()
    {
        constexpr double kTwoPi = 6.283185307179586;
        for (int i = 0; i < Lfo::kTableSize; ++i)
            values[i] = static_cast<float>(detmath::sin(i * kTwoPi / 65536.0));
    }
    float values[Lfo::kTableSize];
};

} // namespace

const Lfo::Wavetables& Lfo::wavetables()
{
    static const SineTable sine;
    static const Wavetables shared{sine.values, kTriangle.data(), kSaw.data()};
    return shared;
}

Lfo::Lfo()
    : period(500.0f), tableStep(65536.0f / 500.0f), phase(0.0f), shape(0), sampleRate(44100.0f), tables(&wavetables())
{
}

void Lfo::setSampleRate(float sr) { sampleRate = sr; }

void Lfo::setSpeed(float v) { setPeriod(v * v * v * v * 100.0f * sampleRate); }

void Lfo::setPeriod(float p)
{
    // A period no float holds (from an absurd speed or tempo) stops the LFO:
    // carried into the phase it would leave it undefined for good.
    if (!std::isfinite(p))
        p = 0.0f;
    const float old = period;
    period = p;
    if (p == 0.0f) {
        tableStep = 0.0f;
        phase = 0.0f;
        return;
    }
    tableStep = 65536.0f / p;
    phase = old != 0.0f ? phase / old * p : 0.0f;
}

void Lfo::skipWhileStopped(int32_t ticks)
{
    // A stopped LFO's phase starts at 0 and only ever counts whole samples,
    // so the sum is exact below 2^24, and any sum beyond it stops there.
    constexpr float kLastCount = 16777216.0f;
    if (ticks > 0)
        phase = std::min(phase + static_cast<float>(ticks), kLastCount);
}

void Lfo::setShape(int s) { shape = s; }

void Lfo::resetPhase() { phase = 0.0f; }

