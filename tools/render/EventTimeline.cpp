/*
 * Turns a MIDI sequence's times into frame numbers and sorts them into one list, which
 * EffectStream walks from front to back.
 */
#include "EventTimeline.h"

#include <algorithm>
#include <cmath>

namespace {

int64_t frameAt(double seconds, double frameRate)
{
    return std::llround(seconds * frameRate);
}

} // namespace

EventTimeline::EventTimeline(const MidiSequence& sequence, double frameRate, std::optional<double> userTempo)
{
    if (!userTempo)
        for (const TimedTempo& tempo : sequence.tempos)
            timeline.push_back({frameAt(tempo.seconds, frameRate), TimelineEvent::Kind::tempo, {0, 0, 0},
                                tempo.beatsPerMinute});
    const bool atUserTempo = userTempo && sequence.hasBeats;
    for (const TimedMidiMessage& message : sequence.messages) {
        // At a user tempo of 120, beat 4 falls at 2 s, frame 88200 at 44100 Hz.
        const double seconds = atUserTempo ? message.beats * 60.0 / *userTempo : message.seconds;
        timeline.push_back({frameAt(seconds, frameRate), TimelineEvent::Kind::midi, message.bytes, 0.0});
    }
    // Tempos were added first, and a stable sort keeps them ahead of messages on the same frame.
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });
}
