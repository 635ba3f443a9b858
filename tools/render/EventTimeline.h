// What the host does at given frames of a render: deliver MIDI messages and
// change the tempo it reports. The render loop splits its blocks there.
#pragma once

#include "MidiFile.h"

#include <array>
#include <cstdint>
#include <vector>

struct TimelineEvent {
    enum class Kind { midi, tempo };

    int64_t frame;
    Kind kind;
    std::array<unsigned char, 3> midi; // Kind::midi
    double beatsPerMinute;             // Kind::tempo
};

class EventTimeline {
public:
    EventTimeline() = default;
    // The sequence's messages, and its tempo changes when `followTempo` (the
    // user gave no tempo of their own), at frames of a stream at `frameRate`.
    EventTimeline(const MidiSequence& sequence, double frameRate, bool followTempo);

    // In frame order; at equal frames tempo changes first, then messages in
    // the sequence's order.
    const std::vector<TimelineEvent>& events() const { return timeline; }

private:
    std::vector<TimelineEvent> timeline;
};
