// Parameter indices as the host sees them. The order is fixed by stored
// projects and automation: never reorder.
#pragma once

#include <cstdint>

enum ParameterIndex : int32_t {
    kCutoff = 0,
    kReso,
    kSpeed,
    kLfoAmount,
    kPresetSelect,
    kFxOn,
    kSyncType,
    kGain,
    kEnvFollowAmt,
    kEnvFollowAtt,
    kEnvFollowRel,
    kEnvFollowType,
    kLfoShape,
    kDrive,
    kShape,
    kVol,
    kCutoff2,
    kReso2,
    kSpeed2,
    kLfoAmount2,
    kFilterType2,
    kFxOn2,
    kSyncType2,
    kGain2,
    kEnvFollow2Amt,
    kEnvFollow2Att,
    kEnvFollow2Rel,
    kEnvFollow2Type,
    kLfoShape2,
    kEnvFollow2TrackSrc,
    kRouting,
    kLink,
    kFreeEnvOn,
    kFilterType,
    // 34 to 42 are reserved: they carry nothing.
    kNumParams = 43,
};

constexpr int32_t kNumPrograms = 16;
