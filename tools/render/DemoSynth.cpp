/*
 * Builds a fixed pattern of drums, bass and chords as stereo samples. synthesiseDemo walks the
 * bars and calls kick, snare, hat and voice, which add their sound to one shared Mix from a start
 * time in seconds. Mix sums in double precision, and finish sets the level once everything is in.
 * The snare and the hats draw from one Noise, so a change in the order or length of those calls
 * changes the noise in the hits after them.
 */
#include "DemoSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBars = 4;
constexpr double kSecondsPerBeat = 60.0 / kDemoBeatsPerMinute;
constexpr double kSecondsPerSixteenth = kSecondsPerBeat / 4.0;
constexpr double kPeak = 0.7;

// Our own generator, so the demo is the same on every system.
class Noise {
public:
    // Xorshift on 32 bits: a nonzero state never turns into zero, so the result stays strictly
    // between -1 and 1. A zero seed would stay zero and give -1 forever.
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state = 0x2545F491u;
};

double noteFrequency(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A band-limited rising saw (polyBLEP), phase in cycles.
double saw(double phase, double increment)
{
    double value = 2.0 * phase - 1.0;
    // Within one increment of the wrap a parabola rounds off the jump, and both sides meet at 0.
    // With increment 0.01 and phase 0.005, x is 0.5 and the plain -0.99 becomes -0.74. The phase
    // must lie between 0 and 1, and the increment below 0.5, or the two zones overlap.
    if (phase < increment) {
        const double x = phase / increment;
        value -= x + x - x * x - 1.0;
    } else if (phase > 1.0 - increment) {
        const double x = (phase - 1.0) / increment;
        value -= x * x + x + x + 1.0;
    }
    return value;
}

class Mix {
public:
    // right takes its size from left, so left must stay declared first.
    explicit Mix(double seconds)
        : left(static_cast<size_t>(seconds * kDemoSampleRate)), right(left.size())
    {
    }

    size_t frames() const { return left.size(); }
    size_t frameAt(double seconds) const { return static_cast<size_t>(std::lround(seconds * kDemoSampleRate)); }

    void add(size_t frame, double value, double pan) // pan −1 left … 1 right
    {
        if (frame >= left.size())
            return;
        // Equal-power panning: the squares of the two gains add up to 1. Pan 0 gives 0.707 on both
        // sides; a pan outside -1 to 1 would take the root of a negative number.
        left[frame] += value * std::sqrt(0.5 * (1.0 - pan));
        right[frame] += value * std::sqrt(0.5 * (1.0 + pan));
    }

    std::vector<float> finish() const
    {
        // Starting above zero keeps the division finite for a silent mix. Both channels share one
        // scale, so the panning survives.
        double peak = 1e-9;
        for (size_t i = 0; i < frames(); ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        const double scale = kPeak / peak;
        std::vector<float> interleaved(2 * frames());
        for (size_t i = 0; i < frames(); ++i) {
            interleaved[2 * i] = quantised(left[i] * scale);
            interleaved[2 * i + 1] = quantised(right[i] * scale);
        }
        return interleaved;
    }

private:
    // 8388608 is 2^23. Below full scale such a multiple fits a float's 24-bit significand, so the
    // cast loses nothing.
    static float quantised(double value) { return static_cast<float>(std::round(value * 8388608.0) / 8388608.0); }

    std::vector<double> left, right;
};

void kick(Mix& mix, double start)
{
    double phase = 0.0;
    const size_t first = mix.frameAt(start);
    for (size_t i = 0; i < static_cast<size_t>(0.45 * kDemoSampleRate); ++i) {
        const double t = static_cast<double>(i) / kDemoSampleRate;
        // The pitch falls from 155 Hz toward 45 Hz, so the phase is summed sample by sample; the
        // current frequency times t would give a different glide.
        phase += (45.0 + 110.0 * std::exp(-t / 0.03)) / kDemoSampleRate;
        mix.add(first + i, 0.9 * std::exp(-t / 0.16) * std::sin(2.0 * kPi * phase), 0.0);
    }
}

void snare(Mix& mix, double start, Noise& noise)
{
    const size_t first = mix.frameAt(start);
    double previous = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(0.35 * kDemoSampleRate); ++i) {
        const double t = static_cast<double>(i) / kDemoSampleRate;
        const double white = noise.next();
        const double bright = white - 0.6 * previous; // tilt toward the highs
        previous = white;
        const double body = std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t / 0.07);
        mix.add(first + i, 0.45 * bright * std::exp(-t / 0.11) + 0.35 * body, 0.1);
    }
}

void hat(Mix& mix, double start, double level, double pan, Noise& noise)
{
    const size_t first = mix.frameAt(start);
    double previous = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(0.12 * kDemoSampleRate); ++i) {
        const double t = static_cast<double>(i) / kDemoSampleRate;
        const double white = noise.next();
        mix.add(first + i, level * (white - previous) * std::exp(-t / 0.025), pan);
        previous = white;
    }
}

// A saw voice with a short attack and release; two detuned oscillators, one per side.
void voice(Mix& mix, double start, double length, int midiNote, double level)
{
    const double frequency = noteFrequency(midiNote);
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    const std::array<double, 2> increments{frequency / detune / kDemoSampleRate,
                                           frequency * detune / kDemoSampleRate};
    std::array<double, 2> phases{0.0, 0.37};
    const size_t first = mix.frameAt(start);
    const double release = 0.08;
    for (size_t i = 0; i < static_cast<size_t>((length + release) * kDemoSampleRate); ++i) {
        const double t = static_cast<double>(i) / kDemoSampleRate;
        // Full level after 4 ms. Past length the level decays with a time constant of 0.02 s, so
        // at the end of the loop, 0.08 s later, it is down to exp(-4), about 0.018, and stops
        // without a loud click.
        const double envelope = std::min(1.0, t / 0.004) * (t < length ? 1.0 : std::exp(-(t - length) / (release / 4)));
        for (size_t side = 0; side < 2; ++side) {
            const double value = level * envelope * saw(phases[side], increments[side]);
            mix.add(first + i, value, side == 0 ? -0.7 : 0.7);
            phases[side] += increments[side];
            // saw needs a phase within one cycle.
            phases[side] -= std::floor(phases[side]);
        }
    }
}

} // namespace

std::vector<float> synthesiseDemo()
{
    constexpr double kBarSeconds = 4 * kSecondsPerBeat;
    Mix mix(kBars * kBarSeconds);
    Noise noise;

    // A minor, F major, C major, G major; bass roots an octave and more below.
    const int chords[kBars][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const int roots[kBars] = {33, 29, 36, 31};
    const int stabs[] = {0, 3, 6, 10, 12}; // sixteenths within the bar
    const int bassSteps[] = {0, 2, 6, 8, 11, 14};

    for (int bar = 0; bar < kBars; ++bar) {
        const double barStart = bar * kBarSeconds;
        for (int beat = 0; beat < 4; ++beat) {
            const double beatStart = barStart + beat * kSecondsPerBeat;
            kick(mix, beatStart);
            if (beat % 2 == 1)
                snare(mix, beatStart, noise);
            hat(mix, beatStart, 0.12, -0.4, noise);
            hat(mix, beatStart + 2 * kSecondsPerSixteenth, 0.22, 0.4, noise);
        }
        for (int step : stabs)
            for (int note : chords[bar])
                voice(mix, barStart + step * kSecondsPerSixteenth, 1.6 * kSecondsPerSixteenth, note, 0.09);
        // The last bass note starts at 7.75 s and, with 0.15 s of length and 0.08 s of release,
        // ends at 7.98 s, just inside the mix.
        for (int step : bassSteps)
            voice(mix, barStart + step * kSecondsPerSixteenth, 1.2 * kSecondsPerSixteenth, roots[bar], 0.22);
    }
    return mix.finish();
}
