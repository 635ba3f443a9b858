// One stored program: the value of every stored parameter, the link offset,
// the two drawn free-envelope curves and a name.
#pragma once

#include "FreeEnvelopeCurve.h"
#include "ParameterTable.h"

#include <array>

constexpr int kProgramNameSize = 24; // 23 characters and the terminator

struct DualFilterProgram {
    DualFilterProgram();

    // By the parameters' program slots: the stored field order.
    std::array<float, kNumProgramValues> values;
    float linkOffset;
    std::array<int, kCurveLength> curve1;
    std::array<int, kCurveLength> curve2;
    char name[kProgramNameSize];
};

// Values, the link offset, curve points and the name's characters are read
// and written from several threads (host, editor, audio), so every access is
// a relaxed atomic one.
// `record` must be a stored parameter's.
float loadValue(const DualFilterProgram& program, const ParameterRecord& record);
void storeValue(DualFilterProgram& program, const ParameterRecord& record, float value);
float loadLinkOffset(const DualFilterProgram& program);
void storeLinkOffset(DualFilterProgram& program, float offset);
int loadCurvePoint(const int& point);
void storeCurvePoint(int& point, int value);

// Field-by-field copy of a whole record, name and curves included.
void copyProgram(const DualFilterProgram& from, DualFilterProgram& to);

// Stores a name from any source (its first 23 bytes), mended as
// mendProgramName does, always terminated.
void setProgramNameText(DualFilterProgram& program, const char* text);
// The name as it is now, terminated; a rename under way may show in part.
void loadProgramName(const DualFilterProgram& program, char (&name)[kProgramNameSize]);
