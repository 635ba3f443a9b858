// Value-to-text conversions of the editor's parameter displays. Each takes
// the displayed value and fills `text`, which must hold kFormatterTextSize bytes.
#pragma once

#include <cstddef>

constexpr size_t kFormatterTextSize = 32;

void convertPercent(float value, char* text);
void convertHertz(float value, char* text);
void convertLfoTime(float value, char* text);
// A tempo-synced cycle: as convertLfoTime, milliseconds rounded to the nearest.
void convertSyncedLfoTime(float value, char* text);
void convertReleaseTime(float value, char* text);
void convertAttackTime(float value, char* text);
void convertBipolar(float value, char* text);
