// The render loop: a stream run through the hosted effect in blocks of the
// chosen size, each block split where timeline events fall so that MIDI and
// tempo changes reach the effect at their own frames.
#pragma once

#include "EventTimeline.h"
#include "HostedEffect.h"
#include "StereoStream.h"

#include <vector>

class EffectStream : public StereoStream {
public:
    // The effect must have at least one output; see `EffectSetup`.
    EffectStream(HostedEffect& effect, StereoStream& source, int32_t blockSize, const EventTimeline& timeline);

    int64_t length() const override { return source.length(); }
    int32_t read(float* interleaved, int32_t frames) override;
    std::optional<Failure> failure() const override { return source.failure(); }

    int64_t midiMessagesDelivered() const { return midiDelivered; }
    // Times the effect's program changed on MIDI it received, as seen after
    // each list of messages (two changes in one list count once).
    int64_t programChanges() const { return programsChanged; }

private:
    // Pulls and processes the next block; false at the end of the source.
    bool processBlock();
    void deliverEventsAt(int64_t frame);
    void runEffect(int32_t from, int32_t to);

    HostedEffect& effect;
    StereoStream& source;
    const int32_t blockSize;
    const std::vector<TimelineEvent>& events;
    size_t nextEvent = 0;
    int64_t midiDelivered = 0;
    int64_t programsChanged = 0;
    int64_t blockStart = 0; // frame of the source where the current block starts

    std::vector<float> interleavedBlock; // source frames, then the effect's output frames
    int32_t blockFrames = 0;
    int32_t blockRead = 0; // frames of the current block already handed on

    std::vector<std::vector<float>> inputs, outputs; // one per effect channel
    std::vector<float*> inputPointers, outputPointers;
    intptr_t program; // the effect's, as last seen
    std::vector<std::array<unsigned char, 3>> midiBatch;
};
