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
    kNumStoredParams, // 34: indices below carry a setting, 34 to 42 are reserved
    kNumParams = 43,
};

constexpr int32_t kNumPrograms = 16;

constexpr bool isStoredParameter(int32_t index)
{
    return index >= 0 && index < kNumStoredParams && index != kPresetSelect;
}
