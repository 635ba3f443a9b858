/*
 * Turns a stereo stream into summed FFT power per column and bin, which is averaged only when a
 * level is asked for. Incoming frames are mixed to mono and gathered until a window is full; it is
 * then analysed, and its newer half stays as the start of the next. The column follows from the
 * count of frames seen so far, so frames must arrive in order and without gaps.
 */
#include "Spectrogram.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kWindow = 4096;
constexpr int32_t kHop = kWindow / 2;
constexpr int32_t kBins = kWindow / 2 + 1;
constexpr double kPi = 3.14159265358979323846;
constexpr double kFloorDecibels = -200.0;

} // namespace

// Members initialise in the order the header declares them: `columnCount` must stay ahead of
// `power` and `counts`, and both FFT buffers ahead of `plan`, which is tied to them.
Spectrogram::Spectrogram(int64_t totalFrames, int sampleRate, int columns)
    : total(std::max<int64_t>(totalFrames, 1)), rate(sampleRate), columnCount(std::max(columns, 1)),
      // Silence before the start: the first FFT is centred on the first frame.
      window(kWindow), recent(kWindow, 0.0f), recentFill(kWindow / 2),
      fftInput(fftwf_alloc_real(kWindow)), fftOutput(fftwf_alloc_complex(kBins)),
      plan(fftwf_plan_dft_r2c_1d(kWindow, fftInput, static_cast<fftwf_complex*>(fftOutput), FFTW_ESTIMATE)),
      power(static_cast<size_t>(columnCount) * kBins, 0.0), counts(static_cast<size_t>(columnCount), 0)
{
    // Dividing by kWindow, not kWindow - 1, makes the window sum exactly kWindow / 2, which the
    // reference level in `decibels` relies on.
    for (int32_t i = 0; i < kWindow; ++i)
        window[static_cast<size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * i / kWindow));
}

Spectrogram::~Spectrogram()
{
    fftwf_destroy_plan(static_cast<fftwf_plan>(plan));
    fftwf_free(fftOutput);
    fftwf_free(fftInput);
}

void Spectrogram::add(const float* interleaved, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        recent[static_cast<size_t>(recentFill++)] = 0.5f * (interleaved[2 * i] + interleaved[2 * i + 1]);
        ++framesSeen;
        if (recentFill == kWindow) {
            analyse();
            std::copy(recent.begin() + kHop, recent.end(), recent.begin());
            recentFill = kWindow - kHop;
        }
    }
}

void Spectrogram::analyse()
{
    for (int32_t i = 0; i < kWindow; ++i)
        fftInput[i] = recent[static_cast<size_t>(i)] * window[static_cast<size_t>(i)];
    fftwf_execute(static_cast<fftwf_plan>(plan));
    // The window's middle lies half a window behind the newest frame: the first FFT runs at 2048
    // frames seen, so its centre is 0. With 96000 frames in 1000 columns the second, centred on
    // 2048, lands in column 21.
    const int64_t centre = framesSeen - kWindow / 2;
    const auto column = static_cast<size_t>(std::clamp<int64_t>(centre * columnCount / total, 0, columnCount - 1));
    const auto* bins = static_cast<const fftwf_complex*>(fftOutput);
    double* sums = power.data() + column * kBins;
    for (int32_t bin = 0; bin < kBins; ++bin)
        sums[bin] += double(bins[bin][0]) * bins[bin][0] + double(bins[bin][1]) * bins[bin][1];
    ++counts[column];
}

double Spectrogram::decibels(int column, double lowHertz, double highHertz) const
{
    int filled = std::clamp(column, 0, columnCount - 1);
    while (filled > 0 && counts[static_cast<size_t>(filled)] == 0)
        --filled;
    const int count = counts[static_cast<size_t>(filled)];
    if (count == 0)
        return kFloorDecibels;
    auto binOf = [&](double hertz) {
        return static_cast<int32_t>(std::clamp(std::lround(hertz * kWindow / rate), 0L, long(kBins - 1)));
    };
    const double* sums = power.data() + static_cast<size_t>(filled) * kBins;
    const int32_t low = binOf(lowHertz);
    // The upper bin is never below the lower, so a narrow band still reads one bin: at 48000 Hz,
    // 20 to 20.6 Hz both round to bin 2.
    const double strongest = *std::max_element(sums + low, sums + std::max(low, binOf(highHertz)) + 1) / count;
    // A full-scale sine peaks at (window sum / 2)^2 = (kWindow / 4)^2.
    const double reference = double(kWindow) * kWindow / 16.0;
    return strongest > 0.0 ? std::max(10.0 * std::log10(strongest / reference), kFloorDecibels) : kFloorDecibels;
}
