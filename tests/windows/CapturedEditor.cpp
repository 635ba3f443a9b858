#include "CapturedEditor.h"

#include "ParameterIndex.h"

namespace {

struct ParameterSetting {
    int32_t index;
    float value;
};

// Parallel routing and other filter types than the defaults change most of
// the panel's displays.
constexpr ParameterSetting kBeforeOpen[] = {
    {kCutoff, 0.5f}, {kRouting, 1.0f}, {kFilterType, 7.0f}, {kReso, 0.8f}, {kDrive, 0.3f}, {kLfoShape, 0.6f},
};
// Set while the editor is open: they reach the panel through its setParameter.
constexpr ParameterSetting kWhileOpen[] = {
    {kFilterType2, 3.0f}, {kCutoff2, 0.25f}, {kFxOn2, 0.0f}, {kSyncType, 0.7f},
};

constexpr int kIdleRounds = 2;

void apply(AEffect& effect, const auto& settings)
{
    for (const ParameterSetting& setting : settings)
        effect.setParameter(&effect, setting.index, setting.value);
}

void idle(AEffect& effect, const std::function<void()>& betweenIdles)
{
    for (int round = 0; round < kIdleRounds; ++round) {
        effect.dispatcher(&effect, effEditIdle, 0, 0, nullptr, 0.0f);
        betweenIdles();
    }
}

} // namespace

bool openCapturedEditor(AEffect& effect, void* parentWindow, const std::function<void()>& betweenIdles)
{
    effect.dispatcher(&effect, effSetProgram, 0, 0, nullptr, 0.0f);
    apply(effect, kBeforeOpen);
    if (effect.dispatcher(&effect, effEditOpen, 0, 0, parentWindow, 0.0f) == 0)
        return false;
    idle(effect, betweenIdles);
    apply(effect, kWhileOpen);
    idle(effect, betweenIdles);
    return true;
}
