#include "DualFilterProgram.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

using Field = float DualFilterProgram::*;

constexpr std::array<Field, kNumStoredParams> kFieldOfParameter = {
    &DualFilterProgram::cutoff1,          // kCutoff
    &DualFilterProgram::resonance1,       // kReso
    &DualFilterProgram::lfoSpeed1,        // kSpeed
    &DualFilterProgram::lfoAmount1,       // kLfoAmount
    nullptr,                              // kPresetSelect has no field
    &DualFilterProgram::unit1On,          // kFxOn
    &DualFilterProgram::syncType1,        // kSyncType
    &DualFilterProgram::gain1,            // kGain
    &DualFilterProgram::follower1Amount,  // kEnvFollowAmt
    &DualFilterProgram::follower1Attack,  // kEnvFollowAtt
    &DualFilterProgram::follower1Release, // kEnvFollowRel
    &DualFilterProgram::follower1Type,    // kEnvFollowType
    &DualFilterProgram::lfoShape1,        // kLfoShape
    &DualFilterProgram::drive,            // kDrive
    &DualFilterProgram::shape,            // kShape
    &DualFilterProgram::volume,           // kVol
    &DualFilterProgram::cutoff2,          // kCutoff2
    &DualFilterProgram::resonance2,       // kReso2
    &DualFilterProgram::lfoSpeed2,        // kSpeed2
    &DualFilterProgram::lfoAmount2,       // kLfoAmount2
    &DualFilterProgram::filterType2,      // kFilterType2
    &DualFilterProgram::unit2On,          // kFxOn2
    &DualFilterProgram::syncType2,        // kSyncType2
    &DualFilterProgram::gain2,            // kGain2
    &DualFilterProgram::follower2Amount,  // kEnvFollow2Amt
    &DualFilterProgram::follower2Attack,  // kEnvFollow2Att
    &DualFilterProgram::follower2Release, // kEnvFollow2Rel
    &DualFilterProgram::follower2Type,    // kEnvFollow2Type
    &DualFilterProgram::lfoShape2,        // kLfoShape2
    &DualFilterProgram::follower2TrackSource, // kEnvFollow2TrackSrc
    &DualFilterProgram::routing,          // kRouting
    &DualFilterProgram::link,             // kLink
    &DualFilterProgram::freeEnvOn,        // kFreeEnvOn
    &DualFilterProgram::filterType1,      // kFilterType
};

} // namespace

DualFilterProgram::DualFilterProgram()
    : cutoff1(1.0f), resonance1(0.0f), lfoSpeed1(0.0f), lfoAmount1(0.6f), filterType1(0.0f), syncType1(0.0f),
      gain1(0.05f), cutoff2(1.0f), resonance2(0.0f), lfoSpeed2(0.0f), lfoAmount2(0.6f), filterType2(0.0f),
      syncType2(0.0f), gain2(0.05f), drive(0.05f), shape(0.0f),
      // sqrt of the float 0.1, taken in double: exactly unity volume
      volume(static_cast<float>(std::sqrt(static_cast<double>(0.1f)))), routing(0.0f), link(0.0f),
      linkOffset(0.0f), follower1Amount(0.5f), follower1Attack(0.1f), follower1Release(0.6f),
      follower2Amount(0.5f), follower2Attack(0.1f), follower2Release(0.6f), follower1Type(0.0f),
      follower2Type(0.0f), follower2TrackSource(0.0f), unit1On(1.0f), unit2On(1.0f), lfoShape1(0.0f),
      lfoShape2(0.0f), freeEnvOn(0.0f), name("Init")
{
    // The step is the double just below 20/77, so entries 77 and 154 land on 29 and 49.
    for (int i = 0; i < kCurveLength; ++i) {
        curve1[i] = static_cast<int>(i * 0.2597402597402597 + 10.0);
        curve2[i] = 50 - curve1[i];
    }
}

float DualFilterProgram::*programField(int32_t index)
{
    return kFieldOfParameter[static_cast<size_t>(index)];
}

float loadField(const DualFilterProgram& program, float DualFilterProgram::*field)
{
    // atomic_ref needs a mutable object; the load does not write it.
    return std::atomic_ref<float>(const_cast<float&>(program.*field)).load(std::memory_order_relaxed);
}

void storeField(DualFilterProgram& program, float DualFilterProgram::*field, float value)
{
    std::atomic_ref<float>(program.*field).store(value, std::memory_order_relaxed);
}

int loadCurvePoint(const int& point)
{
    return std::atomic_ref<int>(const_cast<int&>(point)).load(std::memory_order_relaxed);
}

void storeCurvePoint(int& point, int value)
{
    std::atomic_ref<int>(point).store(value, std::memory_order_relaxed);
}

void copyProgram(const DualFilterProgram& from, DualFilterProgram& to)
{
    if (&from == &to)
        return;
    for (Field field : kFieldOfParameter)
        if (field)
            storeField(to, field, loadField(from, field));
    storeField(to, &DualFilterProgram::linkOffset, loadField(from, &DualFilterProgram::linkOffset));
    for (int i = 0; i < kCurveLength; ++i) {
        storeCurvePoint(to.curve1[i], loadCurvePoint(from.curve1[i]));
        storeCurvePoint(to.curve2[i], loadCurvePoint(from.curve2[i]));
    }
    std::memcpy(to.name, from.name, sizeof to.name);
}

void setProgramNameText(DualFilterProgram& program, const char* text)
{
    size_t length = strnlen(text, kProgramNameSize - 1);
    std::memcpy(program.name, text, length);
    program.name[length] = 0;
}
