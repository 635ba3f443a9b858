// The demo's dry material, made in code: four bars of drums, bass and chord
// stabs at 120 beats per minute, eight seconds at the effect's rate.
#pragma once

#include <vector>

constexpr double kDemoSampleRate = 44100.0;
constexpr double kDemoBeatsPerMinute = 120.0;

// Interleaved stereo frames, peaking near −3 dBFS. Every sample is a whole
// multiple of 2^-23, so a 24-bit file holds exactly what the effect was fed.
std::vector<float> synthesiseDemo();
