// Whatever the settings and the input, the output stays finite and within
// full scale, and it comes back to normal once wild values are taken back.
#include "ParameterIndex.h"
#include "PluginFixture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kBlock = 512;
constexpr float kFullScale = 1.0f;

// Deterministic white noise, uniform within ±level.
class Noise {
public:
    explicit Noise(float level, uint32_t seed = 12345) : level(level), state(seed) {}
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return level * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }

private:
    float level;
    uint32_t state;
};

struct BlockResult {
    bool finite = true;
    float peak = 0.0f;
    double rms = 0.0;
};

// An instance fed noise block by block, with an optional burst laid over it.
class NoiseRun {
public:
    explicit NoiseRun(float level, uint32_t seed = 12345) : effect(loadPlugin()), noise(level, seed)
    {
        effect->resume();
    }

    HostedEffect& plugin() { return *effect; }

    BlockResult process(float burst = 0.0f, int32_t burstFrames = 0)
    {
        for (int32_t i = 0; i < kBlock; ++i) {
            inLeft[i] = i < burstFrames ? burst : noise.next();
            inRight[i] = i < burstFrames ? -burst : noise.next();
        }
        float* inputs[2] = {inLeft.data(), inRight.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        effect->processReplacing(inputs, outputs, kBlock);
        BlockResult result;
        double sum = 0.0;
        for (const std::vector<float>* channel : {&outLeft, &outRight})
            for (float sample : *channel) {
                result.finite = result.finite && std::isfinite(sample);
                result.peak = std::fmax(result.peak, std::fabs(sample));
                sum += static_cast<double>(sample) * sample;
            }
        result.rms = std::sqrt(sum / (2.0 * kBlock));
        return result;
    }

private:
    std::unique_ptr<HostedEffect> effect;
    Noise noise;
    std::vector<float> inLeft = std::vector<float>(kBlock), inRight = std::vector<float>(kBlock);
    std::vector<float> outLeft = std::vector<float>(kBlock), outRight = std::vector<float>(kBlock);
};

#define EXPECT_SAFE(result)                                                                                            \
    do {                                                                                                               \
        EXPECT_TRUE((result).finite);                                                                                  \
        EXPECT_LE((result).peak, kFullScale);                                                                                \
    } while (0)

struct SettingsCase {
    const char* name;
    std::vector<std::pair<int32_t, float>> settings;
    float level;
};

void PrintTo(const SettingsCase& settingsCase, std::ostream* out)
{
    *out << settingsCase.name;
}

class SafeSettings : public ::testing::TestWithParam<SettingsCase> {};

} // namespace

// In-range settings that drove a filter unstable or the output far beyond
// full scale, on full-scale noise.
TEST_P(SafeSettings, KeepTheOutputFiniteAndWithinFullScale)
{
    NoiseRun run(GetParam().level);
    for (const auto& [index, value] : GetParam().settings)
        run.plugin().setParameter(index, value);
    for (int block = 0; block < 200; ++block) {
        const BlockResult result = run.process();
        ASSERT_TRUE(result.finite) << "block " << block;
        ASSERT_LE(result.peak, kFullScale) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeSettings,
    ::testing::Values(
        // Follower 1 at full negative depth with its fastest release: the cutoff follows every sample.
        SettingsCase{"FollowerDrivenCutoff", {{kEnvFollowAmt, 0.0f}, {kEnvFollowRel, 0.003f}}, 1.0f},
        SettingsCase{"FollowerDrivenCutoffHalfScale", {{kEnvFollowAmt, 0.0f}, {kEnvFollowRel, 0.003f}}, 0.5f},
        SettingsCase{"FollowerDrivenResonantLadder",
                     {{kFilterType, 2.0f}, {kReso, 1.0f}, {kEnvFollowAmt, 1.0f}, {kEnvFollowRel, 0.003f}},
                     1.0f},
        SettingsCase{"GainsAndVolumeFull", {{kGain, 1.0f}, {kGain2, 1.0f}, {kVol, 1.0f}, {kDrive, 1.0f}}, 1.0f},
        SettingsCase{"Unit1Gain", {{kGain, 0.3f}}, 1.0f}, SettingsCase{"Volume", {{kVol, 0.8f}}, 1.0f},
        SettingsCase{"ResonantParallelPeaks",
                     {{kRouting, 1.0f}, {kReso, 1.0f}, {kReso2, 1.0f}, {kFilterType2, 12.0f}, {kGain2, 1.0f}},
                     1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Sessions a host might run: random in-range settings, changed while full-scale
// noise plays.
TEST(RandomSessions, NeverLeaveFullScaleOrGoNonFinite)
{
    uint32_t state = 2024;
    auto uniform = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int session = 0; session < 60; ++session) {
        NoiseRun run(1.0f, static_cast<uint32_t>(session));
        for (int block = 0; block < 24; ++block) {
            for (int change = 0; change < 4; ++change) {
                const auto index = static_cast<int32_t>(uniform() * 34.0f);
                const bool isType = index == kFilterType || index == kFilterType2;
                run.plugin().setParameter(index, isType ? std::floor(uniform() * 15.0f) : uniform());
            }
            const BlockResult result = run.process();
            ASSERT_TRUE(result.finite) << "session " << session << ", block " << block;
            ASSERT_LE(result.peak, kFullScale) << "session " << session << ", block " << block;
        }
    }
}

// A finite input of any size gives finite output, and the block after the
// burst sounds as if it had never been.
TEST(HugeInput, GivesFiniteOutputAndPassesWithoutTrace)
{
    for (const float burst : {1.0e5f, 1.0e19f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(burst);
        NoiseRun hit(1.0f), reference(1.0f);
        for (int block = 0; block < 4; ++block) {
            hit.process();
            reference.process();
        }
        EXPECT_SAFE(hit.process(burst, 10));
        reference.process();
        hit.process();
        reference.process();
        const BlockResult after = hit.process();
        EXPECT_SAFE(after);
        EXPECT_NEAR(after.rms, reference.process().rms, 0.1 * after.rms);
    }
}

// Each parameter in turn takes a wild value, then its old one again: the output
// stays safe throughout, and once the limiter has released what the wild value
// sent it (75 ms) it sounds as an instance's that never saw the value.
TEST(WildValues, NeverEscapeAndLetGo)
{
    const float wildValues[] = {1.0e30f, -1.0e30f, 3.4e38f, -3.4e38f, -1.0f, 2.0f, 15.0f, 1.0e-40f};
    constexpr int kReleaseBlocks = 6;
    for (int32_t index = 0; index < kNumParams; ++index) {
        for (const float wild : wildValues) {
            SCOPED_TRACE("parameter " + std::to_string(index) + " = " + std::to_string(wild));
            NoiseRun subject(0.5f), reference(0.5f);
            const float previous = subject.plugin().getParameter(index);
            subject.process();
            reference.process();
            subject.plugin().setParameter(index, wild);
            for (int block = 0; block < 3; ++block) {
                EXPECT_SAFE(subject.process());
                reference.process();
            }
            subject.plugin().setParameter(index, previous);
            for (int block = 0; block < kReleaseBlocks; ++block) {
                EXPECT_SAFE(subject.process());
                reference.process();
            }
            const BlockResult after = subject.process();
            const BlockResult expected = reference.process();
            EXPECT_SAFE(after);
            EXPECT_NEAR(after.rms, expected.rms, 0.1 * expected.rms);
        }
    }
}
