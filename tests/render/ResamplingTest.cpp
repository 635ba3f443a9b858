// Files at other rates: converted to the effect's 44100 Hz and back by
// default, fed unconverted on request; both say so.
#include "BufferStream.h"
#include "RenderSupport.h"
#include "ResamplingStream.h"

#include <cmath>

namespace {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

class Resampling : public RenderTest {};

std::vector<float> sines(int64_t frames)
{
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) {
        samples[2 * static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(2 * kPi * 1000.0 * i / kRate));
        samples[2 * static_cast<size_t>(i) + 1] = static_cast<float>(0.5 * std::sin(2 * kPi * 440.0 * i / kRate));
    }
    return samples;
}

TEST_F(Resampling, RoundTripKeepsLengthRateAndContent)
{
    const std::vector<float> input = sines(kRate);
    writeAudio(file("in.wav"), {input, 2, kRate});
    const RunResult run = runRenderer({"--bits", "float", "in.wav", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("(32-bit float WAV, 48000 Hz): 48000 frames, 1.00 s; converted to 44100 Hz and back"),
              std::string::npos)
        << run.errors;

    const Audio output = readAudio(file("out.wav"));
    EXPECT_EQ(output.sampleRate, kRate);
    ASSERT_EQ(output.frames(), kRate);
    // The first program's wide-open low-pass passes both tones nearly as they
    // are: the same level, in time with the input (no shift from the converters).
    for (size_t channel = 0; channel < 2; ++channel) {
        double in = 0, out = 0, product = 0;
        for (size_t i = 2400; i < 45600; ++i) { // away from the converters' edges
            const double x = input[2 * i + channel], y = output.samples[2 * i + channel];
            in += x * x;
            out += y * y;
            product += x * y;
        }
        EXPECT_NEAR(10 * std::log10(out / in), 0.0, 1.0) << "channel " << channel;
        EXPECT_GT(product / std::sqrt(in * out), 0.99) << "channel " << channel;
    }
}

TEST_F(Resampling, UnconvertedSamplesGoStraightThrough)
{
    const std::vector<float> input = testSignal(30000);
    writeAudio(file("in.wav"), {input, 2, kRate});
    const RunResult run = runRenderer({"--no-resample", "--bits", "float", "in.wav", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("in.wav is at 48000 Hz: fed to the effect unconverted"), std::string::npos)
        << run.errors;
    const Audio output = readAudio(file("out.wav"));
    EXPECT_EQ(output.sampleRate, kRate);
    EXPECT_EQ(output.samples, renderDirectly(input, {}));
}

TEST_F(Resampling, TailIsCountedAtTheFilesRate)
{
    writeAudio(file("in.wav"), {sines(4800), 2, kRate});
    const RunResult run = runRenderer({"-q", "--tail", "0.25", "in.wav", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readAudio(file("out.wav")).frames(), 4800 + 12000);
}

// 44.1 kHz to 48 kHz and back must leave music below 20 kHz as it was: the
// difference (aliases, images, ripple, rounding) at least 120 dB down, for
// tones across the band and a tone at its very top.
TEST(ResamplingRoundTrip, LeavesTheBandBelow20kHzClean)
{
    constexpr int64_t kFrames = 3 * 44100;
    for (const double frequency : {100.0, 1000.0, 5000.0, 12345.0, 19000.0, 19900.0}) {
        std::vector<float> input(2 * kFrames);
        for (int64_t i = 0; i < kFrames; ++i) {
            input[2 * static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(2 * kPi * frequency * i / 44100.0));
            input[2 * static_cast<size_t>(i) + 1] = static_cast<float>(0.5 * std::cos(2 * kPi * frequency * i / 44100.0));
        }
        BufferStream source(input);
        Failure failure;
        auto up = ResamplingStream::create(source, 44100, kRate, ResamplingStream::convertedLength(kFrames, 44100, kRate),
                                           failure);
        ASSERT_TRUE(up) << failure.message;
        auto down = ResamplingStream::create(*up, kRate, 44100, kFrames, failure);
        ASSERT_TRUE(down) << failure.message;
        std::vector<float> output(input.size());
        ASSERT_EQ(down->read(output.data(), static_cast<int32_t>(kFrames)), kFrames);

        double signal = 0, error = 0;
        for (size_t i = 2 * 4410; i < output.size() - 2 * 4410; ++i) { // away from the edges
            signal += double(input[i]) * input[i];
            error += (double(output[i]) - input[i]) * (double(output[i]) - input[i]);
        }
        EXPECT_LT(10 * std::log10(error / signal), -120.0) << frequency << " Hz";
    }
}

} // namespace
