// The user's moves on the panel, to the effect through PanelEffect and the
// panel's rules.
#include "DualFilterEditor.h"

#include "CControl.h"
#include "PanelRules.h"
#include "ParameterMapping.h"

namespace {

const PanelControl* rowWithTag(int32_t tag)
{
    for (const PanelControl& row : kPanelControls)
        if (row.tag == tag && tag != kNoTag)
            return &row;
    return nullptr;
}

} // namespace

void DualFilterEditor::valueChanged(CDrawContext* context, CControl* control)
{
    const int32_t tag = control->getTag();
    if (tag == kLoadTag || tag == kSaveTag) {
        const int32_t current = effect.panelSnapshot().program();
        tag == kLoadTag ? loadPresetFileInto(current, BankLoad::wholeBank) : saveProgramFile(current);
        showSnapshot();
        return;
    }
    const PanelControl* row = rowWithTag(tag);
    if (!row || row->parameter == kNoParameter)
        return; // the information spot and the free envelope act by themselves
    const float value = control->getValue();

    switch (row->kind) {
    case PanelControlKind::clickArea:
        applyPanelMove(effect, row->parameter, kCentredAmount);
        showSnapshot();
        return;
    case PanelControlKind::presetGrid:
        applyPanelMove(effect, row->parameter, value * kProgramStep);
        showSnapshot();
        return;
    case PanelControlKind::filterTypeDisplay:
        applyPanelMove(effect, row->parameter, value);
        showSnapshot();
        return;
    default:
        break;
    }
    applyPanelMove(effect, row->parameter, value);
    showSnapshot();
    // The control shows what the effect holds, also when its move changed nothing.
    showParameter(row->parameter);
    control->update(context);
}

void DualFilterEditor::storeCurvePoint(int32_t curve, int32_t entry, int32_t value)
{
    // The drawing shows its own stroke already: only others' curve changes are news.
    const uint32_t before = effect.panelSnapshot().curvesVersion();
    effect.setCurvePoint(curve, entry, value);
    if (seenCurves == before)
        seenCurves = effect.panelSnapshot().curvesVersion();
}

void DualFilterEditor::presetMenuChosen(int32_t slot, PresetMenuEntry entry)
{
    if (slot < 0 || slot >= kNumPrograms)
        return;
    switch (entry) {
    case PresetMenuEntry::copy:
        effect.copyProgramToBuffer(slot);
        break;
    case PresetMenuEntry::paste:
        effect.pasteProgramFromBuffer(slot);
        break;
    case PresetMenuEntry::loadFile:
        loadPresetFileInto(slot, BankLoad::oneSlot);
        break;
    case PresetMenuEntry::saveFile:
        saveProgramFile(slot);
        break;
    }
    showSnapshot();
}
