// The panel's own rules, for every panel of the effect: what a user's move of
// a control means beyond the value itself. Host automation and MIDI never go
// through them.
#pragma once

#include "ParameterTable.h"

#include <cstdint>

class PanelEffect;

// Gain and Drive never go below this from a panel.
inline constexpr float kPanelGainFloor = 0.05f;

// A control of `parameter` moved to `value`. Moving a speed switches its
// tempo sync off first; a step away from OFF reaches the slowest running
// speed; Gain and Drive hold their floor; moving cutoff 2 keeps, as the link
// offset, the difference the user had set up before the move, and switching
// Link keeps the difference as it is then. Only values the effect would store
// differently from what it holds reach it (and the host).
void applyPanelMove(PanelEffect& effect, int32_t parameter, float value);

// The value a control's reset gives its parameter: a new program's, except
// for centred amounts, which reset to their centre (no modulation), as their
// centre spots do.
float panelResetValue(const ParameterRecord& record);
