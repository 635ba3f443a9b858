/*
 * Builds the closing line by appending clauses to one string, each introduced by "; ". The
 * conversion and MIDI clauses appear when the report has something to tell; the full-scale count
 * and the time always do.
 */
#include "RenderReport.h"

#include "EffectSetup.h"

#include <cstdio>

namespace {

// Adds an "s" unless the count is exactly 1, so 0 gives "0 samples"; the noun must form its plural
// that way.
std::string counted(int64_t count, const std::string& thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

} // namespace

std::string describe(const RenderReport& report)
{
    char text[512];
    // A sample rate of 0 shows 0.00 s instead of dividing by zero; 66150 frames at 44100 Hz show
    // 1.50 s.
    std::snprintf(text, sizeof text, "wrote %s (%s, %d Hz): %lld frames, %.2f s", report.output.c_str(),
                  report.format.describe().c_str(), report.sampleRate, static_cast<long long>(report.frames),
                  report.sampleRate > 0 ? static_cast<double>(report.frames) / report.sampleRate : 0.0);
    std::string line = text;
    if (report.converted)
        line += "; converted to " + std::to_string(static_cast<int>(kEffectSampleRate)) + " Hz and back";
    // Tests whether there is a count, not its value: a MIDI file that gave no events still reports
    // "0 MIDI events".
    if (report.midiMessages)
        line += "; " + counted(*report.midiMessages, "MIDI event") + ", " +
                counted(report.programChanges, "program change");
    if (report.programChangeMessages > 0)
        line += " (" + counted(report.programChangeMessages, "Program Change message") +
                " ignored: the effect changes programs by notes 36 to 51 on channel 15)";
    // Integer samples clip at full scale; float ones keep what lies beyond.
    const bool clips = report.format.encoding != Encoding::float32 || report.format.container == Container::ogg;
    if (report.samplesBeyondFullScale == 0)
        line += "; nothing beyond full scale";
    else
        line += "; " + counted(report.samplesBeyondFullScale, "sample") + " beyond full scale" +
                (clips ? " (clipped)" : " (kept: float)");
    std::snprintf(text, sizeof text, "; took %.2f s", report.seconds);
    return line + text;
}
