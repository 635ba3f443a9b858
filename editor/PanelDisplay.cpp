// The effect's snapshot onto the panel, on the editor's thread: only what
// changed since the last look is set, and drawn at the next redraw.
#include "DualFilterEditor.h"

#include "CFilterTypeDisplay.h"
#include "CFreeEnvelopeControl.h"
#include "CParamDisplay.h"
#include "CPresetGrid.h"
#include "EditorFormatters.h"
#include "FilterType.h"
#include "ParameterMapping.h"
#include "ValueDisplay.h"

#include <bit>
#include <cstring>

namespace {

// Compares bits, not numbers: a NaN equals itself and so is not shown again at each change, while
// 0 and -0 count as different.
bool sameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool sameSync(const SyncedSpeed& a, const SyncedSpeed& b)
{
    return sameBits(a.cycle, b.cycle) && sameBits(a.speed, b.speed);
}

} // namespace

// Each counter guards its own part of the panel. While the panel is closed nothing is marked as
// seen; open() then asks for everything, since the new controls hold none of it yet.
void DualFilterEditor::showSnapshot(bool everything)
{
    if (!isOpen())
        return;
    const PanelSnapshot& shown = effect.panelSnapshot();
    // Counters first, fields after: a change made meanwhile raises the
    // counter again and is taken in at the next look.
    const uint32_t values = shown.valuesVersion();
    const uint32_t program = shown.programVersion();
    const uint32_t curves = shown.curvesVersion();
    const uint32_t names = shown.namesVersion();

    if (everything || program != seenProgram) {
        seenProgram = program;
        presetGrid->selectEntry(shown.program());
    }
    if (everything || values != seenValues) {
        seenValues = values;
        // In program-load order, as the effect applies a program: the free
        // envelope is switched before the cutoff moves its marker.
        for (int32_t index : kLoadOrder) {
            const float value = shown.value(index);
            const auto at = static_cast<size_t>(index);
            // The counter says only that some value changed, so each is compared with the one last
            // shown and just the differing ones are set.
            bool changed = everything || !sameBits(value, shownValues[at]);
            // The synced pair can change while the parameter keeps its bits, and the note length
            // on display would then go stale, so the pair is compared too.
            if (kParameters[index].application == Application::lfoSpeed) {
                const SyncedSpeed synced = shown.syncedSpeed(kParameters[index].unit);
                changed = changed || !sameSync(synced, shownSyncs[static_cast<size_t>(kParameters[index].unit)]);
            }
            if (changed)
                showParameter(index);
        }
    }
    if (everything || curves != seenCurves) {
        seenCurves = curves;
        showCurves();
    }
    if (everything || names != seenNames) {
        seenNames = names;
        showProgramNames();
    }
}

void DualFilterEditor::showParameter(int32_t index)
{
    if (!isOpen())
        return;
    const PanelSnapshot& shown = effect.panelSnapshot();
    const ParameterRecord& record = kParameters[index];
    const float value = shown.value(index);
    // Must be taken before the next line overwrites the old value. valueChanged() calls this again
    // after showSnapshot(); a value already taken in then counts as not moved, and the marker is
    // not moved twice.
    const bool moved = !sameBits(value, shownValues[static_cast<size_t>(index)]);
    shownValues[static_cast<size_t>(index)] = value;
    switch (record.application) {
    case Application::reserved:
    // The chosen program reaches the grid through selectEntry() in showSnapshot(), not as a value.
    case Application::programSelect:
        return;
    case Application::filterType:
        showFilterType(record.unit, value);
        return;
    default:
        break;
    }
    if (CControl* control = controlOf[static_cast<size_t>(index)])
        control->setValue(value);
    if (CParamDisplay* display = displayOf[static_cast<size_t>(index)]) {
        float displayed = displayedValue(record.editorDisplay, value);
        CParamDisplay::StringConvert convert = formatterFor(record.editorDisplay);
        if (record.application == Application::lfoSpeed) {
            // A speed tempo sync wrote shows the note length itself, rounded.
            const SyncedSpeed synced = shown.syncedSpeed(record.unit);
            shownSyncs[static_cast<size_t>(record.unit)] = synced;
            // Equal bits mean the value is still the one sync wrote. With a synced speed of 0.25
            // and a cycle of 0.5, a value of 0.25 displays the 0.5; once a knob move makes it
            // 0.26, the usual formatter applies again.
            if (sameBits(synced.speed, value)) {
                displayed = synced.cycle;
                convert = convertSyncedLfoTime;
            }
        }
        // The same number reads differently under another converter, so the swap itself asks for a
        // redraw.
        if (display->getStringConvert() != convert) {
            display->setStringConvert(convert);
            display->setDirty(true);
        }
        display->setValue(displayed);
    }
    if (index == kCutoffOf[0] && moved && shown.value(kFreeEnvOn) != 0.0f)
        freeEnvelope->moveMarker(); // the effect has sampled the curve afresh
    if (record.engine == EngineTarget{ChainSetting::freeEnvOn}) {
        freeEnvelope->setEnabled(value != 0.0f);
        freeEnvelope->setDirty(true);
    }
}

void DualFilterEditor::showFilterType(int unit, float value)
{
    // The mask keeps the index at 0 or 1 whatever the unit: 2 would give 0.
    CFilterTypeDisplay* display = filterTypeDisplays[static_cast<size_t>(unit & 1)];
    display->setValue(value);
    // A value that names no type leaves the text as it is.
    if (const FilterTypeInfo* type = filterTypeInfo(truncateToInt(value)))
        display->setText(type->shortName);
}

// One counter covers all the names, so each is compared with the text the grid holds. The grid is
// repainted once at the end, and not at all if every name matches.
void DualFilterEditor::showProgramNames()
{
    const PanelSnapshot& shown = effect.panelSnapshot();
    bool renamed = false;
    for (int32_t program = 0; program < kNumPrograms; ++program) {
        char name[kProgramNameSize];
        shown.programName(program, name);
        char held[AtomicText::kCapacity];
        presetGrid->getEntryName(program, held);
        if (std::strcmp(name, held) != 0) {
            presetGrid->setEntryName(program, name);
            renamed = true;
        }
    }
    if (renamed)
        presetGrid->repaintAllEntries();
}

// Gathers both curves before handing them over in one call. The user's own strokes normally do not
// lead here, because storeCurvePoint() moves seenCurves along with them.
void DualFilterEditor::showCurves()
{
    const PanelSnapshot& shown = effect.panelSnapshot();
    std::array<int32_t, kCurveLength> curve1;
    std::array<int32_t, kCurveLength> curve2;
    for (int32_t i = 0; i < kCurveLength; ++i) {
        curve1[static_cast<size_t>(i)] = shown.curvePoint(0, i);
        curve2[static_cast<size_t>(i)] = shown.curvePoint(1, i);
    }
    freeEnvelope->loadCurves(curve1.data(), curve2.data());
}
