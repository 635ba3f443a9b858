// The free envelope: each unit's drawn curve turns its cutoff position into a
// gain. A curve holds one height in pixels per column of the editor's drawing;
// the drawing's visible part is inset 10 pixels on every side.
#pragma once

#include "DualFilterProgram.h"

#include <cstdint>

// The drawing's size, that of its background picture.
constexpr int32_t kFreeEnvWidth = 114;
constexpr int32_t kFreeEnvHeight = 50;

struct FreeEnvSample {
    int32_t column; // the curve entry read, 10 to 103
    float gain;     // 0 to 1
};

// Reads `curve` (0 or 1) of the program at a cutoff position, 0 to 1. A
// position outside that range reads the nearest end.
FreeEnvSample sampleFreeEnvCurve(const DualFilterProgram& program, int curve, float position);
