/*
 * Pulls audio from a source, runs it through the effect and hands it on in whatever amounts the
 * reader asks for. read serves frames from the current block and calls processBlock when they run
 * out. processBlock alternates deliverEventsAt and runEffect, so that each stretch is processed
 * with the events before it already delivered. The stream keeps references to the effect, the
 * source and the timeline's events, so all three must outlive it.
 */
#include "EffectStream.h"

#include <algorithm>

EffectStream::EffectStream(HostedEffect& effect, StereoStream& source, int32_t blockSize,
                           const EventTimeline& timeline)
    : effect(effect), source(source), blockSize(blockSize), events(timeline.events()),
      interleavedBlock(2 * static_cast<size_t>(blockSize)),
      inputs(static_cast<size_t>(std::max(effect.record().numInputs, 0)),
             std::vector<float>(static_cast<size_t>(blockSize))),
      outputs(static_cast<size_t>(std::max(effect.record().numOutputs, 0)),
              std::vector<float>(static_cast<size_t>(blockSize))),
      inputPointers(inputs.size()), outputPointers(outputs.size()), program(effect.dispatch(effGetProgram))
{
}

int32_t EffectStream::read(float* interleaved, int32_t frames)
{
    int32_t done = 0;
    while (done < frames) {
        // Both counters start at 0, so the first call fetches a block. With blocks of 512, a
        // request for 700 frames takes 512, then 188 of the next block, and leaves 324 for the
        // next call.
        if (blockRead == blockFrames && !processBlock())
            break;
        const int32_t count = std::min(frames - done, blockFrames - blockRead);
        std::copy_n(interleavedBlock.begin() + 2 * blockRead, 2 * count, interleaved + 2 * done);
        blockRead += count;
        done += count;
    }
    return done;
}

bool EffectStream::processBlock()
{
    // Advances by the frames the last block really held, so a short read does not shift later
    // events.
    blockStart += blockFrames;
    blockFrames = source.read(interleavedBlock.data(), blockSize);
    blockRead = 0;
    if (blockFrames <= 0)
        return false;

    const float* frames = interleavedBlock.data();
    // A mono effect gets the average of both sides; inputs past the second get silence.
    if (inputs.size() == 1) {
        for (int32_t i = 0; i < blockFrames; ++i)
            inputs[0][static_cast<size_t>(i)] = (frames[2 * i] + frames[2 * i + 1]) * 0.5f;
    } else {
        for (size_t c = 0; c < inputs.size(); ++c)
            for (int32_t i = 0; i < blockFrames; ++i)
                inputs[c][static_cast<size_t>(i)] = c < 2 ? frames[2 * i + static_cast<int32_t>(c)] : 0.0f;
    }

    int32_t from = 0;
    while (from < blockFrames) {
        deliverEventsAt(blockStart + from);
        int32_t to = blockFrames;
        // In a block starting at 1024, an event at 1100 splits it into 0 to 76 and 76 to the end.
        // deliverEventsAt has consumed all events up to the current frame, so to is greater than
        // from and the loop moves on.
        if (nextEvent < events.size() && events[nextEvent].frame < blockStart + blockFrames)
            to = static_cast<int32_t>(events[nextEvent].frame - blockStart);
        runEffect(from, to);
        from = to;
    }

    const float* left = outputs[0].data();
    // A mono effect's output goes to both sides; outputs past the second are dropped.
    const float* right = outputs.size() > 1 ? outputs[1].data() : left;
    for (int32_t i = 0; i < blockFrames; ++i) {
        interleavedBlock[2 * static_cast<size_t>(i)] = left[i];
        interleavedBlock[2 * static_cast<size_t>(i) + 1] = right[i];
    }
    return true;
}

void EffectStream::deliverEventsAt(int64_t frame)
{
    while (nextEvent < events.size() && events[nextEvent].frame <= frame) {
        const TimelineEvent& event = events[nextEvent];
        if (event.kind == TimelineEvent::Kind::tempo) {
            effect.setTempo(event.beatsPerMinute);
            ++nextEvent;
            continue;
        }
        // Messages that fall on one frame go to the effect in one list, as a host sends them.
        midiBatch.clear();
        while (nextEvent < events.size() && events[nextEvent].frame == event.frame &&
               events[nextEvent].kind == TimelineEvent::Kind::midi)
            midiBatch.push_back(events[nextEvent++].midi);
        effect.sendMidi(midiBatch);
        midiDelivered += static_cast<int64_t>(midiBatch.size());
        if (const intptr_t now = effect.dispatch(effGetProgram); now != program) {
            program = now;
            ++programsChanged;
        }
        effect.clearAutomation(); // nobody reads the records here; keep long files from piling them up
    }
}

void EffectStream::runEffect(int32_t from, int32_t to)
{
    for (size_t c = 0; c < inputs.size(); ++c)
        inputPointers[c] = inputs[c].data() + from;
    for (size_t c = 0; c < outputs.size(); ++c)
        outputPointers[c] = outputs[c].data() + from;
    if (effect.record().flags & effFlagsCanReplacing) {
        effect.processReplacing(inputPointers.data(), outputPointers.data(), to - from);
        return;
    }
    // process adds to what the buffers hold, so the last block's output must be cleared first.
    for (auto& output : outputs)
        std::fill(output.begin() + from, output.begin() + to, 0.0f);
    effect.process(inputPointers.data(), outputPointers.data(), to - from);
}
