/*
 * Runs audio through the loaded plugin and checks what comes out: untouched buffers, exact sums or
 * finite samples. A Block holds the input signal and the output of one call, the fixture's plugin
 * processes it, and the helpers scan the result. The tests make several calls on one instance, so
 * a later block meets whatever the earlier ones left behind. Where the signal should run on, each
 * Block is given the frame at which the one before it ended.
 */
#include "FilterType.h"
#include "PluginFixture.h"

#include <cmath>
#include "TestSignal.h"

#include <cmath>
#include <vector>

namespace {

// Stereo buffers for one block, filled with the deterministic test signal.
struct Block {
    // The outputs start as zeros. The first frame sets where in the signal the block begins, so
    // blocks at 0 and 512 of 512 frames each join without a gap. The frame count must not be
    // negative, since it becomes a vector size.
    explicit Block(int32_t frames, uint64_t firstFrame = 0)
        : inLeft(static_cast<size_t>(frames)), inRight(static_cast<size_t>(frames)),
          outLeft(static_cast<size_t>(frames)), outRight(static_cast<size_t>(frames))
    {
        fillTestSignal(firstFrame, frames, inLeft.data(), inRight.data());
    }
    float** inputs() { return in; }
    float** outputs() { return out; }

    std::vector<float> inLeft, inRight, outLeft, outRight;
    // Members are initialised in the order of declaration, so these pointers must stay below the
    // vectors they point into. They hold as long as the vectors aren't resized.
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
};

bool allFinite(const std::vector<float>& samples)
{
    for (float s : samples)
        if (!std::isfinite(s))
            return false;
    return true;
}

// fmax drops a NaN in favour of the other operand, so NaN samples don't show here; allFinite has
// to catch them.
float peak(const std::vector<float>& samples)
{
    float p = 0.0f;
    for (float s : samples)
        p = std::fmax(p, std::fabs(s));
    return p;
}

} // namespace

TEST_F(PluginTest, EmptyAndNegativeBlocksTouchNoBuffer)
{
    Block block(16);
    // A value the vector wouldn't hold by itself, so that even a written zero would show.
    std::fill(block.outLeft.begin(), block.outLeft.end(), 7.0f);
    const int timeQueriesBefore = plugin().timeQueries();
    plugin().processReplacing(block.inputs(), block.outputs(), 0);
    plugin().processReplacing(block.inputs(), block.outputs(), -5);
    plugin().process(block.inputs(), block.outputs(), INT32_MIN);
    for (float s : block.outLeft)
        EXPECT_EQ(s, 7.0f);
    EXPECT_EQ(plugin().timeQueries(), timeQueriesBefore + 3); // the tempo check still runs
}

TEST_F(PluginTest, AccumulatingProcessAddsToTheOutput)
{
    // Processing may change an instance's state, so each way of processing gets a fresh one with
    // the same settings and input. Each sum must then match exactly, without a tolerance.
    auto replacingHost = loadPlugin();
    ASSERT_TRUE(replacingHost);
    Block accumulated(512), replaced(512);
    std::fill(accumulated.outLeft.begin(), accumulated.outLeft.end(), 0.25f);
    std::fill(accumulated.outRight.begin(), accumulated.outRight.end(), 0.25f);
    plugin().process(accumulated.inputs(), accumulated.outputs(), 512);
    replacingHost->processReplacing(replaced.inputs(), replaced.outputs(), 512);
    for (size_t i = 0; i < 512; ++i)
        EXPECT_EQ(accumulated.outLeft[i], replaced.outLeft[i] + 0.25f) << i;
}

// Every algorithm in both routings, modulated by LFO and follower, through
// blocks of awkward sizes: the output stays finite.
TEST_F(PluginTest, EveryTypeAndRoutingProducesBoundedAudio)
{
    plugin().resume();
    plugin().setParameter(3, 0.9f);  // LFO amount 1
    plugin().setParameter(2, 0.2f);  // LFO speed 1
    plugin().setParameter(8, 0.2f);  // follower amount 1
    plugin().setParameter(19, 0.1f); // LFO amount 2
    plugin().setParameter(18, 0.3f);
    plugin().setParameter(24, 0.8f);
    plugin().setParameter(1, 0.7f);
    plugin().setParameter(17, 0.6f);
    // Runs on through all the blocks, so a change of type or routing meets a continuing signal.
    // Each type takes 1 + 3 + 64 + 1000 + 8192 = 9260 frames.
    uint64_t frame = 0;
    for (int routing = 0; routing < 2; ++routing) {
        plugin().setParameter(30, static_cast<float>(routing));
        for (int type = 0; type < kNumFilterTypes; ++type) {
            plugin().setParameter(33, static_cast<float>(type));
            // Runs through the types backwards while parameter 33 runs forwards: at type 0 it gets
            // the last type, at the last type it gets 0. Both take the plain type number, not a
            // value scaled to 0 to 1.
            plugin().setParameter(20, static_cast<float>(kNumFilterTypes - 1 - type));
            for (int32_t frames : {1, 3, 64, 1000, 8192}) {
                Block block(frames, frame);
                frame += static_cast<uint64_t>(frames);
                plugin().processReplacing(block.inputs(), block.outputs(), frames);
                ASSERT_TRUE(allFinite(block.outLeft) && allFinite(block.outRight))
                    << "routing " << routing << " type " << type << " frames " << frames;
            }
        }
    }
}

TEST_F(PluginTest, OutputRecoversOneBlockAfterNonFiniteInput)
{
    plugin().resume();
    plugin().setParameter(3, 0.8f);
    plugin().setParameter(24, 0.9f);
    plugin().setParameter(29, 1.0f); // follower 2 tracks unit 1
    Block warmUp(512);
    plugin().processReplacing(warmUp.inputs(), warmUp.outputs(), 512);
    // 3.0e38 is still finite but close to the largest float, about 3.4e38, so merely doubling it
    // overflows. The same instance takes all four values, each after recovering from the one
    // before.
    for (float bad : {NAN, INFINITY, -INFINITY, 3.0e38f}) {
        Block poisoned(512, 512);
        // The left channel is bad throughout, the right one in a single sample, which covers both
        // a lasting and a brief disturbance.
        std::fill(poisoned.inLeft.begin(), poisoned.inLeft.end(), bad);
        poisoned.inRight[100] = bad;
        plugin().processReplacing(poisoned.inputs(), poisoned.outputs(), 512);
        // This block's output isn't checked, as it is the one block allowed for recovery. The next
        // must be finite, and not silent on the left, so falling mute doesn't count as recovering.
        Block recovery(512, 1024);
        plugin().processReplacing(recovery.inputs(), recovery.outputs(), 512);
        Block after(512, 1536);
        plugin().processReplacing(after.inputs(), after.outputs(), 512);
        EXPECT_TRUE(allFinite(after.outLeft) && allFinite(after.outRight)) << bad;
        EXPECT_GT(peak(after.outLeft), 0.0f) << bad;
    }
}

TEST_F(PluginTest, HugeParameterValuesKeepTheOutputFinite)
{
    plugin().resume();
    for (int32_t index = 0; index < 34; ++index)
        plugin().setParameter(index, index == 4 ? 0.0f : 1.0e30f);
    Block loud(512);
    plugin().processReplacing(loud.inputs(), loud.outputs(), 512);
    for (int32_t index = 0; index < 34; ++index)
        plugin().setParameter(index, index == 4 ? 0.0f : -1.0e30f);
    plugin().processReplacing(loud.inputs(), loud.outputs(), 512);
    // The output under the extreme values isn't checked itself. What counts is that nothing
    // non-finite remains after program 1 is chosen and 4096 ordinary frames have passed; the last
    // block starts at 512 + 4096 = 4608.
    plugin().dispatch(effSetProgram, 0, 1);
    Block normal(4096, 512);
    plugin().processReplacing(normal.inputs(), normal.outputs(), 4096);
    Block after(512, 4608);
    plugin().processReplacing(after.inputs(), after.outputs(), 512);
    EXPECT_TRUE(allFinite(after.outLeft) && allFinite(after.outRight));
}
