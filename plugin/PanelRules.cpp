/*
 * Turns a user's move of a control into calls on the effect: applyPanelMove looks the parameter
 * up, adjusts the value and the settings tied to it, then passes on only what differs from the
 * effect's panel snapshot. The snapshot is read anew at each step, so the order of the steps
 * matters.
 */
#include "PanelRules.h"

#include "PanelEffect.h"
#include "ParameterMapping.h"

namespace {

bool hasFloor(const ParameterRecord& record)
{
    return record.engine == EngineTarget{UnitSetting::gain} || record.engine == EngineTarget{ChainSetting::drive};
}

// Whether setting `value` would change what the effect holds.
bool changes(const PanelSnapshot& shown, const ParameterRecord& record, float value)
{
    // Compares after the mapping the effect applies: a speed of 0.02 maps to 0, so it is no change
    // while the speed is 0.
    switch (record.application) {
    case Application::programSelect:
        return programOf(value) != shown.program();
    case Application::lfoSpeed:
        return lfoSpeedOf(value) != shown.value(record.index);
    default:
        return value != shown.value(record.index);
    }
}

void setIfChanged(PanelEffect& effect, const ParameterRecord& record, float value)
{
    if (changes(effect.panelSnapshot(), record, value))
        effect.setParameterFromPanel(record.index, value);
}

void storeLinkOffset(PanelEffect& effect)
{
    const PanelSnapshot& shown = effect.panelSnapshot();
    effect.setLinkOffset(shown.value(kCutoffOf[1]) - shown.value(kCutoffOf[0]));
}

} // namespace

void applyPanelMove(PanelEffect& effect, int32_t parameter, float value)
{
    const ParameterRecord* record = parameterRecord(parameter);
    if (!record || record->application == Application::reserved)
        return;
    const PanelSnapshot& shown = effect.panelSnapshot();
    if (record->application == Application::lfoSpeed) {
        setIfChanged(effect, kParameters[kSyncTypeOf[static_cast<size_t>(record->unit)]], 0.0f);
        // From 0, a step to 0.01 would map back to 0 and leave the control stuck at OFF.
        if (shown.value(parameter) == 0.0f && value > 0.0f && value < kSlowestLfoSpeed)
            value = kSlowestLfoSpeed;
    }
    // Negated so that a NaN takes the floor too.
    if (hasFloor(*record) && !(value > kPanelGainFloor))
        value = kPanelGainFloor;
    // Must precede the move: the snapshot still holds the old cutoff 2.
    if (parameter == kCutoffOf[1])
        storeLinkOffset(effect);
    setIfChanged(effect, *record, value);
    if (parameter == kLink)
        storeLinkOffset(effect);
}

float panelResetValue(const ParameterRecord& record)
{
    return record.editorDisplay == EditorDisplay::bipolar ? kCentredAmount : record.defaultValue;
}
