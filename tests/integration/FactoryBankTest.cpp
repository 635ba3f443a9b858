// The committed factory bank, loaded through the binary: its names, and
// programs that each sound (finite, neither silent nor clipping all along).
#include "PluginFixture.h"
#include "PresetTransfer.h"
#include "TestSignal.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <span>

namespace {

const char* const kFactoryNames[] = {
    "Slow Ladder Sweep", "Tidal Band Sweep", "Synced Wah 1/4",   "Synced Wah 1/8",
    "Envelope Band-Pass", "Funk Auto-Wah",   "Resonant Ladder",  "Acid Ladder 1/16",
    "Vowel Pair A-E",    "Vowel Pair O-U",   "Talking Formants", "Warm Drive",
    "Hard Clip Crunch",  "Telephone Band",   "Dual Drift HP-LP", "Ducking Dark LP",
};

struct Loudness {
    double rms = 0;
    double clippedShare = 0; // samples at full scale
    bool finite = true;
};

// Two seconds of the test signal through the current program (the dry signal
// without an effect), after a second of it to settle the glides.
Loudness measure(HostedEffect* effect)
{
    constexpr int32_t kBlock = 512, kSettleBlocks = 86, kBlocks = 172;
    std::vector<float> inLeft(kBlock), inRight(kBlock), outLeft(kBlock), outRight(kBlock);
    double sum = 0;
    int64_t clipped = 0, counted = 0;
    Loudness loudness;
    for (int32_t block = 0; block < kSettleBlocks + kBlocks; ++block) {
        fillTestSignal(static_cast<uint64_t>(block) * kBlock, kBlock, inLeft.data(), inRight.data());
        float* inputs[2] = {inLeft.data(), inRight.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        if (effect)
            effect->processReplacing(inputs, outputs, kBlock);
        if (block < kSettleBlocks)
            continue;
        for (const float* channel : effect ? outputs : inputs)
            for (const float sample : std::span(channel, kBlock)) {
                loudness.finite = loudness.finite && std::isfinite(sample);
                sum += static_cast<double>(sample) * sample;
                clipped += std::fabs(sample) >= 0.999f;
                ++counted;
            }
    }
    loudness.rms = std::sqrt(sum / static_cast<double>(counted));
    loudness.clippedShare = static_cast<double>(clipped) / static_cast<double>(counted);
    return loudness;
}

std::vector<uint8_t> factoryBank()
{
    std::ifstream in(FACTORY_BANK_PATH, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(FactoryBank, LoadsWithItsNamesAndEveryProgramSounds)
{
    auto effect = loadPlugin();
    ASSERT_TRUE(effect);
    const auto applied = applyPresetFile(effect->record(), factoryBank(), 0);
    ASSERT_TRUE(std::holds_alternative<PresetApplied>(applied)) << std::get<PresetFileRefusal>(applied).message;
    EXPECT_EQ(effect->dispatch(effGetProgram), 0);
    const double dry = measure(nullptr).rms;
    for (int32_t program = 0; program < 16; ++program) {
        SCOPED_TRACE(kFactoryNames[program]);
        EXPECT_EQ(effect->programNameIndexed(program), kFactoryNames[program]);
        effect->dispatch(effSetProgram, 0, program);
        effect->resume();
        const Loudness wet = measure(effect.get());
        effect->suspend();
        EXPECT_TRUE(wet.finite);
        // Level-matched (tools/make-factory-bank/measure-levels.sh): on this
        // signal within -8 dB to +6 dB of the dry one.
        EXPECT_GT(wet.rms / dry, 0.4);
        EXPECT_LT(wet.rms / dry, 2.0);
        EXPECT_LT(wet.clippedShare, 0.01);
    }
}
