// The free envelope belongs to the sound, not to the window: automating the
// cutoffs with it on sounds the same whether the editor was ever opened or not.
#include "ParameterIndex.h"
#include "PluginFixture.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kBlock = 256;

// Renders a fixed saw through an instance while the cutoffs move, with the
// free envelope on or off, and the editor opened first or never.
std::vector<float> render(bool freeEnvelope, bool openEditor)
{
    auto plugin = loadPlugin();
    if (!plugin)
        return {};
    if (openEditor)
        plugin->dispatch(effEditOpen, 0, 0, nullptr); // no window: the headless panel
    plugin->resume();
    plugin->setParameter(kGain, 0.6f);
    plugin->setParameter(kGain2, 0.6f);
    plugin->setParameter(kFreeEnvOn, freeEnvelope ? 1.0f : 0.0f);

    std::vector<float> output;
    std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    uint32_t phase = 0;
    for (int block = 0; block < 40; ++block) {
        plugin->setParameter(kCutoff, float(block % 10) / 9.0f);
        plugin->setParameter(kCutoff2, 1.0f - float(block % 7) / 6.0f);
        for (int32_t i = 0; i < kBlock; ++i) {
            phase += 40000000u;
            left[size_t(i)] = right[size_t(i)] = float(int32_t(phase)) / 4294967296.0f;
        }
        plugin->processReplacing(inputs, outputs, kBlock);
        output.insert(output.end(), outLeft.begin(), outLeft.end());
        if (openEditor)
            plugin->dispatch(effEditIdle);
    }
    if (openEditor)
        plugin->dispatch(effEditClose);
    return output;
}

TEST(FreeEnvelope, SoundsTheSameWithTheEditorOpenOrNeverOpened)
{
    const std::vector<float> closed = render(true, false);
    const std::vector<float> open = render(true, true);
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed, open);
    EXPECT_NE(closed, render(false, false)) << "the drawn curves shape the gains";
}

} // namespace
