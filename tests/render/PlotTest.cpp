// --plot draws what the filter did: a low-pass leaves the wet picture dark
// where the dry one is bright at the top, and alike at the bottom.
#include "RenderSupport.h"
#include "Spectrogram.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include <cmath>
#include <memory>

namespace {

class Plot : public RenderTest {};

// Picture rows of each panel (a title strip above 256 rows of levels; the
// wet panel 302 rows lower), the first at 20 kHz, the last at 20 Hz.
constexpr int kDryTop = 24;
constexpr int kWetTop = kDryTop + 302;

double meanBrightness(const unsigned char* rgb, int width, int top, int rows)
{
    double sum = 0.0;
    for (int y = top; y < top + rows; ++y)
        for (int x = 100; x < 1000; ++x)
            for (int c = 0; c < 3; ++c)
                sum += rgb[(static_cast<size_t>(y) * width + x) * 3 + c];
    return sum / (rows * 900.0 * 3.0);
}

TEST_F(Plot, ShowsTheLowPassCuttingTheHighs)
{
    std::vector<float> noise(2 * 2 * 44100);
    uint32_t state = 1;
    for (float& sample : noise) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<float>((state >> 8) / 16777216.0 - 0.5);
    }
    writeAudio(file("noise.wav"), {noise});
    const RunResult run = runRenderer({"-s", "cutoff=0.1", "--plot", "p.png", "noise.wav", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("wrote p.png (the dry and wet spectrograms)"), std::string::npos) << run.errors;

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgb(stbi_load(file("p.png").c_str(), &width, &height, &channels, 3),
                                                        stbi_image_free);
    ASSERT_TRUE(rgb) << stbi_failure_reason();
    EXPECT_EQ(width, 1072);
    EXPECT_EQ(height, 634);
    // The dry noise is about as bright at the top (above a few kilohertz) as
    // at the bottom (below 50 Hz); the wet is far darker at the top.
    auto slope = [&](int top) {
        return meanBrightness(rgb.get(), width, top + 230, 20) - meanBrightness(rgb.get(), width, top, 80);
    };
    EXPECT_LT(std::abs(slope(kDryTop)), 30.0);
    EXPECT_GT(slope(kWetTop), slope(kDryTop) + 40.0);
}

// Levels are dB of a full-scale sine: the legend's 0 dB means full scale.
TEST(SpectrogramLevels, AFullScaleSineReadsZeroDecibelsAtItsFrequencyOnly)
{
    constexpr int kFrames = 44100;
    std::vector<float> sine(2 * kFrames);
    for (int i = 0; i < kFrames; ++i)
        sine[2 * i] = sine[2 * i + 1] = static_cast<float>(std::sin(2 * 3.14159265358979 * 1000.0 * i / 44100));
    Spectrogram spectrogram(kFrames, 44100, 10);
    spectrogram.add(sine.data(), kFrames);
    for (int column : {2, 5, 9}) { // the first holds the sudden start, which splashes
        EXPECT_NEAR(spectrogram.decibels(column, 990.0, 1010.0), 0.0, 0.5) << column;
        EXPECT_LT(spectrogram.decibels(column, 4000.0, 5000.0), -100.0) << column;
    }
}

} // namespace
