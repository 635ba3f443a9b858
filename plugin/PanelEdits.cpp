// The effect's side of a panel's edits: gestures and values as automation,
// programs by slot and drawn curves.
#include "DualFilter.h"

void DualFilter::beginParameterEdit(int32_t index)
{
    if (parameterRecord(index))
        beginEdit(index);
}

void DualFilter::setParameterFromPanel(int32_t index, float value)
{
    if (parameterRecord(index))
        setParameterAutomated(index, value);
}

void DualFilter::endParameterEdit(int32_t index)
{
    if (parameterRecord(index))
        endEdit(index);
}

void DualFilter::renameProgram(int32_t slot, const char* name)
{
    if (slot < 0 || slot >= kNumPrograms || !name)
        return;
    setProgramNameText(programs[slot], name);
    snapshot.namesChanged();
}

void DualFilter::setCurvePoint(int curve, int32_t entry, int32_t value)
{
    DualFilterProgram* program = currentProgramRecord();
    if (!program || entry < 0 || entry >= kCurveLength)
        return;
    ::storeCurvePoint((curve == 0 ? program->curve1 : program->curve2)[static_cast<size_t>(entry)], value);
    // Either curve may lie under either cutoff: both gains are read again.
    sampleFreeEnvAtCutoffs();
    snapshot.curvesChanged();
}
