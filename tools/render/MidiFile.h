// Standard MIDI files (formats 0 and 1): the channel messages of all tracks
// and the tempo changes, each at its time in seconds from the start.
#pragma once

#include "ExitCode.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TimedMidiMessage {
    double seconds;
    std::array<unsigned char, 3> bytes; // status and up to two data bytes, unused ones 0
    double beats = 0.0; // the musical position, in quarter notes; 0 in SMPTE-timed files
};

struct TimedTempo {
    double seconds;
    double beatsPerMinute;
};

struct MidiSequence {
    std::vector<TimedMidiMessage> messages; // in time order; equal times keep track order
    std::vector<TimedTempo> tempos;         // in time order
    bool hasBeats = true; // false for SMPTE timing: the file knows seconds, not beats
    std::string damage;   // how the file is cut off, when it is: what was read of it plays
};

// Null with the reason in `error` when the bytes are not a standard MIDI file
// the renderer can play.
std::optional<MidiSequence> parseMidiFile(const std::vector<unsigned char>& bytes, std::string& error);

std::optional<MidiSequence> readMidiFile(const std::filesystem::path& path, Failure& failure);
