// What a DAW has done long before its export starts: run the effect on
// silence. A fresh instance glides from its program's values to the settings
// over its first blocks; after the pre-roll a render starts with the settings
// in place, as a DAW's export of the same settings does.
#pragma once

#include "HostedEffect.h"

#include <cstdint>

// 2 s of silence, in whole blocks and never fewer than 8. The slowest glides
// are the gains, volume and drive (0.008 of the distance per sample), which
// settle on their final bits within 0.3 s from any start; cutoff and resonance
// glide in quarter-block steps and settle within a few blocks.
int64_t preRollFrames(int32_t blockSize);

// Runs the effect on the pre-roll's silence in blocks of `blockSize` (output
// discarded), then restarts both LFOs with MIDI controller 16, so that the
// first frame of the render finds them at phase 0, where a fresh instance has
// them.
void preRoll(HostedEffect& effect, int32_t blockSize);
