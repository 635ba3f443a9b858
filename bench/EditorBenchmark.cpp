// The editor on the headless backend, driven through the dispatcher as a
// host drives it: opening the panel, and the idle that keeps it current
// while audio moves the meters.
#include "CreateEffect.h"
#include "DualFilter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <memory>
#include <vector>

namespace {

intptr_t VSTCALLBACK host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int32_t kBlock = 512;

// The effect with its editor, as the entry point makes it for a host.
std::unique_ptr<DualFilter> makeEffect()
{
    auto effect = std::make_unique<DualFilter>(&host);
    attachEditor(*effect);
    return effect;
}

intptr_t dispatch(DualFilter& effect, int32_t opcode)
{
    AEffect* record = effect.getAeffect();
    return record->dispatcher(record, opcode, 0, 0, nullptr, 0.0f); // no parent window: headless
}

// Opening builds the panel; the first idle draws and presents it all.
void openDrawAndClose(DualFilter& effect)
{
    dispatch(effect, effEditOpen);
    dispatch(effect, effEditIdle);
    dispatch(effect, effEditClose);
}

// A fresh effect: the first opening decodes most bitmaps, which the editor keeps.
void BM_EditorFirstOpen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto effect = makeEffect();
        state.ResumeTiming();
        openDrawAndClose(*effect);
        state.PauseTiming();
        effect.reset();
        state.ResumeTiming();
    }
}

void BM_EditorReopen(benchmark::State& state)
{
    auto effect = makeEffect();
    openDrawAndClose(*effect);
    for (auto _ : state)
        openDrawAndClose(*effect);
}

// A block of noise whose level steps through a cycle, so every meter's
// display moves from one block to the next.
struct NoiseBlocks {
    std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);
    std::vector<float> outLeft = left, outRight = right;
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    uint32_t noise = 12345;
    int step = 0;

    void process(DualFilter& effect)
    {
        static constexpr float kLevels[] = {0.9f, 0.05f, 0.5f, 0.2f, 0.7f, 0.01f};
        const float level = kLevels[step++ % std::size(kLevels)];
        for (size_t i = 0; i < left.size(); ++i) {
            noise = noise * 1664525u + 1013904223u;
            left[i] = level * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
            right[i] = -left[i];
        }
        effect.processReplacing(in, out, kBlock);
    }
};

std::array<float, 4> meterDisplays(const DualFilter& effect)
{
    std::array<float, 4> values{};
    for (MeterId meter : {MeterId::input, MeterId::output, MeterId::unit1, MeterId::unit2})
        values[static_cast<size_t>(meter)] = effect.getEngine().meterDisplay(meter);
    return values;
}

// One idle after each block of audio; only the idle is timed. Reports the
// median and the 99th percentile of single idles, and how many of the four
// meters moved per idle on average.
void BM_EditorIdleMetersMoving(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    auto effect = makeEffect();
    effect->resume();
    NoiseBlocks audio;
    dispatch(*effect, effEditOpen);
    dispatch(*effect, effEditIdle);
    std::vector<double> seconds;
    seconds.reserve(1 << 20);
    size_t metersMoved = 0;
    std::array<float, 4> shown = meterDisplays(*effect);
    for (auto _ : state) {
        audio.process(*effect);
        const std::array<float, 4> now = meterDisplays(*effect);
        for (size_t m = 0; m < now.size(); ++m)
            metersMoved += now[m] != shown[m];
        shown = now;
        const Clock::time_point start = Clock::now();
        dispatch(*effect, effEditIdle);
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        seconds.push_back(took.count());
    }
    dispatch(*effect, effEditClose);
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double quantile) {
        return seconds[static_cast<size_t>(quantile * double(seconds.size() - 1))];
    };
    state.counters["median_us"] = at(0.5) * 1e6;
    state.counters["p99_us"] = at(0.99) * 1e6;
    state.counters["meters_moved"] = double(metersMoved) / double(seconds.size());
}

} // namespace

BENCHMARK(BM_EditorFirstOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorReopen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorIdleMetersMoving)->UseManualTime()->Unit(benchmark::kMicrosecond);
