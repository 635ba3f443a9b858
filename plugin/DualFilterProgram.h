// One stored program: every setting of the effect, the link offset, the two
// drawn free-envelope curves and a name.
#pragma once

#include "ParameterIndex.h"

constexpr int kCurveLength = 200;
constexpr int kProgramNameSize = 24; // 23 characters and the terminator

struct DualFilterProgram {
    DualFilterProgram();

    float cutoff1;
    float resonance1;
    float lfoSpeed1;
    float lfoAmount1;
    float filterType1;
    float syncType1;
    float gain1;
    float cutoff2;
    float resonance2;
    float lfoSpeed2;
    float lfoAmount2;
    float filterType2;
    float syncType2;
    float gain2;
    float drive;
    float shape;
    float volume;
    float routing;
    float link;
    float linkOffset;
    int curve1[kCurveLength];
    int curve2[kCurveLength];
    float follower1Amount;
    float follower1Attack;
    float follower1Release;
    float follower2Amount;
    float follower2Attack;
    float follower2Release;
    float follower1Type;
    float follower2Type;
    float follower2TrackSource;
    float unit1On;
    float unit2On;
    float lfoShape1;
    float lfoShape2;
    float freeEnvOn;
    char name[kProgramNameSize];
};

// The program field that stores a parameter; index must be a stored parameter.
float DualFilterProgram::*programField(int32_t index);

// Fields are read and written from several threads (host, editor, audio),
// so every access is a relaxed atomic one.
float loadField(const DualFilterProgram& program, float DualFilterProgram::*field);
void storeField(DualFilterProgram& program, float DualFilterProgram::*field, float value);
int loadCurvePoint(const int& point);
void storeCurvePoint(int& point, int value);

// Field-by-field copy of a whole record, name and curves included.
void copyProgram(const DualFilterProgram& from, DualFilterProgram& to);

// Stores the first 23 characters of a host-supplied name, always terminated.
void setProgramNameText(DualFilterProgram& program, const char* text);
