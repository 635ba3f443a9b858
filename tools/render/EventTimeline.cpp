#include "EventTimeline.h"

#include <algorithm>
#include <cmath>

namespace {

int64_t frameAt(double seconds, double frameRate)
{
    return std::llround(seconds * frameRate);
}

} // namespace

EventTimeline::EventTimeline(const MidiSequence& sequence, double frameRate, bool followTempo)
{
    if (followTempo)
        for (const TimedTempo& tempo : sequence.tempos)
            timeline.push_back({frameAt(tempo.seconds, frameRate), TimelineEvent::Kind::tempo, {0, 0, 0},
                                tempo.beatsPerMinute});
    for (const TimedMidiMessage& message : sequence.messages)
        timeline.push_back({frameAt(message.seconds, frameRate), TimelineEvent::Kind::midi, message.bytes, 0.0});
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });
}
