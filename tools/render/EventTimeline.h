// What the host does at given frames of a render: deliver MIDI messages and
// change the tempo it reports. The render loop splits its blocks there.
#pragma once

#include "MidiFile.h"

#include <array>
#include <cstdint>
#include <optional>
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
    // The sequence's messages at frames of a stream at `frameRate`. Without a
    // tempo of the user's, the file's tempo changes reach the host and the
    // messages fall at their times; with one, the messages fall at their
    // musical positions at that tempo, as a DAW places an imported MIDI file
    // (SMPTE-timed files have no beats and keep their times).
    EventTimeline(const MidiSequence& sequence, double frameRate, std::optional<double> userTempo);

    // In frame order; at equal frames tempo changes first, then messages in
    // the sequence's order.
    const std::vector<TimelineEvent>& events() const { return timeline; }

private:
    std::vector<TimelineEvent> timeline;
};
