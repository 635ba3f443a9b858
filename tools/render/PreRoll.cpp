/*
 * Pulls two seconds or more of silence through the effect and throws the output away, then
 * restarts the LFOs.
 */
#include "PreRoll.h"

#include "BufferStream.h"
#include "EffectSetup.h"
#include "EffectStream.h"
#include "TailStream.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kPreRollFrames = 2 * static_cast<int64_t>(kEffectSampleRate);
constexpr int64_t kMinimumBlocks = 8;

} // namespace

int64_t preRollFrames(int32_t blockSize)
{
    // Rounds up to whole blocks, so blockSize must be positive. At 44100 Hz, 512 gives 173 blocks
    // (88576 frames); 65536 gives 2, raised to 8 (524288 frames).
    const int64_t blocks = (kPreRollFrames + blockSize - 1) / blockSize;
    return std::max(blocks, kMinimumBlocks) * blockSize;
}

void preRoll(HostedEffect& effect, int32_t blockSize)
{
    const std::vector<float> nothing;
    BufferStream noInput(nothing);
    TailStream silence(noInput, preRollFrames(blockSize));
    const EventTimeline noEvents;
    EffectStream effectOnSilence(effect, silence, blockSize, noEvents);
    std::vector<float> discarded(2 * static_cast<size_t>(blockSize));
    while (effectOnSilence.read(discarded.data(), blockSize) > 0) {
    }
    // Has to follow the loop, since the silence moves the LFOs on.
    effect.sendMidi({{0xB0, 16, 0}});
}
