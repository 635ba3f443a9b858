// The one line a finished render ends with: what was written, how long it is,
// the rate conversion, the MIDI events the effect received, clipping at the
// output and the time taken.
#pragma once

#include "OutputFormat.h"

#include <cstdint>
#include <optional>
#include <string>

struct RenderReport {
    std::string output; // as the user named it ("standard output" for "-")
    OutputFormat format;
    int sampleRate = 0;
    int64_t frames = 0;
    bool converted = false; // to the effect's rate and back
    std::optional<int64_t> midiMessages; // none without a MIDI file
    int64_t programChanges = 0;        // made by notes on channel 15
    int64_t programChangeMessages = 0; // in the MIDI file, which the effect ignores
    int64_t samplesBeyondFullScale = 0;
    double seconds = 0.0; // wall-clock time of the whole job
};

std::string describe(const RenderReport& report);
