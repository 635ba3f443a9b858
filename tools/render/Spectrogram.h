// The level of a stream over time and frequency, gathered while the stream
// is read: Hann-windowed FFTs (FFTW) half overlapped, their power averaged
// into a fixed number of columns across the stream's known length.
#pragma once

#include <cstdint>
#include <vector>

class Spectrogram {
public:
    Spectrogram(int64_t totalFrames, int sampleRate, int columns);
    ~Spectrogram();
    Spectrogram(const Spectrogram&) = delete;
    Spectrogram& operator=(const Spectrogram&) = delete;

    // The next frames of the stream, interleaved stereo; the channels' mean is analysed.
    void add(const float* interleaved, int32_t frames);

    int columns() const { return columnCount; }
    int sampleRate() const { return rate; }
    int64_t totalFrames() const { return total; }
    // The strongest mean power in column `column` between the two frequencies,
    // in dB relative to a full-scale sine; columns no FFT fell in show their
    // nearest earlier neighbour.
    double decibels(int column, double lowHertz, double highHertz) const;

private:
    void analyse();

    int64_t total;
    int rate;
    int columnCount;
    std::vector<float> window;
    std::vector<float> recent; // the last window's worth of samples, oldest first
    int32_t recentFill;
    int64_t framesSeen = 0;
    float* fftInput;  // FFTW's aligned buffers
    void* fftOutput;
    void* plan;
    std::vector<double> power; // columns × bins, summed
    std::vector<int> counts;   // FFTs per column
};
