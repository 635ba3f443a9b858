// Whole-effect costs: processReplacing in the settings that matter for
// speed, instance creation and the memory one instance owns.
#include "CreateEffect.h"
#include "DualFilter.h"
#include "FilterType.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// The replacement allocator below pairs malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// The replaced operator new overloads below add each requested size here, and no operator delete
// subtracts. The total therefore only grows, and the difference between two reads is the bytes
// requested in between, including blocks already freed. Constant initialization makes the counter
// ready for allocations made while other static objects are being constructed.
std::atomic<size_t> bytesAllocated{0};

// Answers the version query with 2400 and every other opcode with 0.
intptr_t VSTCALLBACK host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int32_t kBlock = 512;

// The channel pointers refer to the vectors' own storage, so the vectors must be declared first
// and must not be resized. A copied struct would still point into the original's buffers.
struct Stereo {
    std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);
    float* channels[2] = {left.data(), right.data()};
};

// The fixed seed gives every benchmark the same signal. The upper 24 bits divided by 2^23 cover 0
// up to 2, and subtracting 1 centres them: 4194304 gives -0.5, which at level 0.5 becomes -0.25.
// Level 0 gives silence.
void fillNoise(Stereo& buffer, float level)
{
    uint32_t state = 12345;
    for (int32_t i = 0; i < kBlock; ++i) {
        state = state * 1664525u + 1013904223u;
        buffer.left[static_cast<size_t>(i)] = level * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
        buffer.right[static_cast<size_t>(i)] = -buffer.left[static_cast<size_t>(i)];
    }
}

// Call this after the timing loop, when the iteration count is final. kIsRate divides the seconds
// of audio by the measured time: 1000 iterations are 512000 frames or about 11.6 s of audio, so a
// run of 0.1 s reports about 116.
void reportRate(benchmark::State& state)
{
    const auto frames = static_cast<double>(state.iterations()) * kBlock;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["x_realtime"] = benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
}

using Setup = void (*)(DualFilter&);

// The setup runs once, after resume and before timing. The same input block is then repeated,
// while the effect's internal state carries over from one iteration to the next.
void processWith(benchmark::State& state, Setup setup)
{
    auto effect = std::make_unique<DualFilter>(&host);
    effect->resume();
    setup(*effect);
    Stereo in, out;
    fillNoise(in, 0.5f);
    for (auto _ : state) {
        effect->processReplacing(in.channels, out.channels, kBlock);
        benchmark::DoNotOptimize(out.left.data());
    }
    reportRate(state);
}

// The two amounts lie 0.3 above and 0.3 below the 0.5 that unmodulated() sets.
void modulateBoth(DualFilter& effect)
{
    effect.setParameter(kLfoAmount, 0.8f);
    effect.setParameter(kSpeed, 0.2f);
    effect.setParameter(kLfoAmount2, 0.2f);
    effect.setParameter(kSpeed2, 0.3f);
}

void unmodulated(DualFilter& effect)
{
    effect.setParameter(kLfoAmount, 0.5f);
    effect.setParameter(kLfoAmount2, 0.5f);
}

void BM_DefaultProgram(benchmark::State& state)
{
    processWith(state, [](DualFilter&) {});
}

void BM_Unmodulated(benchmark::State& state)
{
    processWith(state, unmodulated);
}

void BM_BothUnitsModulated(benchmark::State& state)
{
    processWith(state, modulateBoth);
}

void BM_FollowersActive(benchmark::State& state)
{
    processWith(state, [](DualFilter& effect) {
        unmodulated(effect);
        effect.setParameter(kEnvFollowAmt, 0.9f);
        effect.setParameter(kEnvFollow2Amt, 0.2f);
        effect.setParameter(kEnvFollow2TrackSrc, 1.0f);
    });
}

void BM_TypeModulated(benchmark::State& state)
{
    // Setup is a plain function pointer, so the lambda cannot capture anything. A static local can
    // be read without a capture, and it is assigned again on each run.
    static int type;
    type = static_cast<int>(state.range(0));
    processWith(state, [](DualFilter& effect) {
        modulateBoth(effect);
        // The parameter takes the type index itself, not a value scaled to 0..1.
        effect.setParameter(kFilterType, static_cast<float>(type));
        effect.setParameter(kFilterType2, static_cast<float>(type));
        effect.setParameter(kReso, 0.5f);
        effect.setParameter(kReso2, 0.5f);
    });
}

// A loud burst, then silence: the tails decay through the denormal range.
// The loud variant runs the same settings on steady input for comparison.
void decayTest(DualFilter& effect)
{
    effect.setParameter(kReso, 0.9f);
    effect.setParameter(kFilterType2, 5.0f);
    effect.setParameter(kEnvFollowAmt, 0.7f);
}

void processAfterBurst(benchmark::State& state, float level)
{
    auto effect = std::make_unique<DualFilter>(&host);
    effect->resume();
    decayTest(*effect);
    Stereo loud, input, out;
    fillNoise(loud, 1.0f);
    fillNoise(input, level);
    // Eight untimed blocks, 4096 frames or about 93 ms at 44.1 kHz, fill the effect's state before
    // the measured input starts.
    for (int i = 0; i < 8; ++i)
        effect->processReplacing(loud.channels, out.channels, kBlock);
    for (auto _ : state) {
        effect->processReplacing(input.channels, out.channels, kBlock);
        benchmark::DoNotOptimize(out.left.data());
    }
    reportRate(state);
}

void BM_DecayingSilence(benchmark::State& state)
{
    processAfterBurst(state, 0.0f);
}

void BM_DecayTestSettingsLoud(benchmark::State& state)
{
    processAfterBurst(state, 0.5f);
}

// The yardstick the effect's costs are compared with, run in the same
// minutes: a plain direct-form I stereo chain of four biquads with fixed
// low-pass coefficients, the work of an everyday filter plug-in.
void BM_AnchorFourBiquads(benchmark::State& state)
{
    struct Biquad {
        // At zero frequency the gain is 0.27 / (1 - 1.143 + 0.413) = 1, so four stages in series
        // keep the signal's level.
        float b0 = 0.0675f, b1 = 0.135f, b2 = 0.0675f, a1 = -1.143f, a2 = 0.413f;
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
        float tick(float x)
        {
            const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The older sample must be moved before the newer one is overwritten, or both delays
            // would hold the same value.
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    // Each channel has its own four stages, whose delays persist across blocks.
    Biquad chain[2][4];
    Stereo in, out;
    fillNoise(in, 0.5f);
    for (auto _ : state) {
        for (int c = 0; c < 2; ++c) {
            const std::vector<float>& from = c == 0 ? in.left : in.right;
            std::vector<float>& to = c == 0 ? out.left : out.right;
            for (size_t i = 0; i < from.size(); ++i) {
                float x = from[i];
                // Taken by reference so that the delays are updated in the chain and not in a
                // copy.
                for (Biquad& biquad : chain[c])
                    x = biquad.tick(x);
                to[i] = x;
            }
        }
        benchmark::DoNotOptimize(out.left.data());
        // Both outputs are marked as used, so the compiler cannot drop either channel's work.
        benchmark::DoNotOptimize(out.right.data());
    }
    reportRate(state);
}

void BM_CreateInstance(benchmark::State& state)
{
    // As a host gets it: the effect with its editor attached.
    AEffect* first = createEffectInstance(&host); // fills the shared tables
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = bytesAllocated.load();
        AEffect* effect = createEffectInstance(&host);
        // Read before the close, and overwritten on each pass, so the counter reports the last
        // instance created. The time per iteration covers both creating and closing.
        bytes = bytesAllocated.load() - before;
        benchmark::DoNotOptimize(effect);
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }
    first->dispatcher(first, effClose, 0, 0, nullptr, 0.0f);
    state.counters["bytes_per_instance"] = static_cast<double>(bytes);
}

} // namespace

void* operator new(std::size_t size)
{
    bytesAllocated.fetch_add(size, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte. The counter still adds 0.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    bytesAllocated.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size)
{
    // Forwards to the single-object form, which does the counting, so an array is counted once.
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    bytesAllocated.fetch_add(size, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at
    // alignment 64 become 128, while the counter adds the requested 100.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept
{
    // Memory from aligned_alloc is released with free, just like memory from malloc.
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

BENCHMARK(BM_AnchorFourBiquads);
BENCHMARK(BM_DefaultProgram);
BENCHMARK(BM_Unmodulated);
BENCHMARK(BM_BothUnitsModulated);
BENCHMARK(BM_FollowersActive);
// DenseRange includes its upper end, hence the -1.
BENCHMARK(BM_TypeModulated)->DenseRange(0, kNumFilterTypes - 1);
BENCHMARK(BM_DecayingSilence);
BENCHMARK(BM_DecayTestSettingsLoud);
BENCHMARK(BM_CreateInstance)->Unit(benchmark::kMicrosecond);
