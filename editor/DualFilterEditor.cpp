#include "DualFilterEditor.h"

#include "CAnimKnob.h"
#include "CClickArea.h"
#include "CFilterTypeDisplay.h"
#include "CFont.h"
#include "CFreeEnvelopeControl.h"
#include "CGridSwitch.h"
#include "COnOffButton.h"
#include "CParamDisplay.h"
#include "CPopupSwitch.h"
#include "CPresetGrid.h"
#include "CSplashScreen.h"
#include "CVuMeter.h"
#include "DualFilter.h"
#include "FilterType.h"
#include "PanelPixelsRequest.h"
#include "ParameterMapping.h"
#include "ValueDisplay.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>

namespace {

constexpr int32_t kBackgroundBitmap = 128;
constexpr int32_t kFreeEnvelopeBitmap = 135;
// Loaded at each open unless still held; 129 and 138 are let go at each close.
constexpr int32_t kOpenBitmaps[] = {129, 130, 131, 132, 133, 134, 136, 137, 138, 139, 140, 141,
                                    142, 143, 144, 145, 146, 147, 149, 150, 151, 152, 153};
constexpr int32_t kBitmapsReleasedAtClose[] = {129, 138};

constexpr int32_t kKnobFrames = 59;
constexpr int32_t kLfoShapes = 4;
constexpr float kProgramStep = 0.06666667f; // nearest float to 1/15
constexpr float kGainFloor = 0.05f;
constexpr float kCentredAmount = 0.5f;
constexpr int32_t kMeterLeds = 11;
constexpr float kMeterFall = 0.0192f;

struct SyncGridCells {
    int32_t width, height, columns, rows;
};
constexpr SyncGridCells kSyncGrid = {21, 9, 3, 5};

constexpr std::array<const char*, kNumFilterTypes> makeLongNames()
{
    std::array<const char*, kNumFilterTypes> names{};
    for (const FilterTypeInfo& row : kFilterTypes)
        names[static_cast<size_t>(row.type)] = row.longName;
    return names;
}
constexpr std::array<const char*, kNumFilterTypes> kFilterTypeMenu = makeLongNames();

CRect rectOf(const PanelRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}

const PanelControl* rowWithTag(int32_t tag)
{
    for (const PanelControl& row : kPanelControls)
        if (row.tag == tag && tag != kNoTag)
            return &row;
    return nullptr;
}

} // namespace

class DualFilterEditor::ControlUse {
public:
    explicit ControlUse(const DualFilterEditor& editor) : editor(editor)
    {
        editor.controlUsers.fetch_add(1, std::memory_order_seq_cst);
        open = editor.controlsReady.load(std::memory_order_seq_cst);
    }
    ~ControlUse() { editor.controlUsers.fetch_sub(1, std::memory_order_release); }
    ControlUse(const ControlUse&) = delete;
    ControlUse& operator=(const ControlUse&) = delete;
    explicit operator bool() const { return open; }

private:
    const DualFilterEditor& editor;
    bool open = false;
};

DualFilterEditor::DualFilterEditor(DualFilter* effect) : AEffGUIEditor(effect), dualFilter(*effect)
{
    try {
        loadBitmap(kBackgroundBitmap);
        loadBitmap(kFreeEnvelopeBitmap);
    } catch (const std::bad_alloc&) {
        releaseBitmap(kBackgroundBitmap);
        throw;
    }
    const CBitmap* background = bitmap(kBackgroundBitmap);
    rect = {0, 0, static_cast<int16_t>(background->getHeight()), static_cast<int16_t>(background->getWidth())};
}

DualFilterEditor::~DualFilterEditor()
{
    close();
    for (int32_t id = kFirstBitmap; id <= kLastBitmap; ++id)
        releaseBitmap(id);
}

CBitmap* DualFilterEditor::bitmap(int32_t id) const
{
    return id >= kFirstBitmap && id <= kLastBitmap ? bitmaps[static_cast<size_t>(id - kFirstBitmap)] : nullptr;
}

void DualFilterEditor::loadBitmap(int32_t id)
{
    CBitmap*& held = bitmaps[static_cast<size_t>(id - kFirstBitmap)];
    if (!held)
        held = new CBitmap(id);
}

void DualFilterEditor::releaseBitmap(int32_t id)
{
    CBitmap*& held = bitmaps[static_cast<size_t>(id - kFirstBitmap)];
    if (held)
        held->forget();
    held = nullptr;
}

bool DualFilterEditor::open(void* systemWindow)
{
    if (frame)
        close();
    AEffGUIEditor::open(systemWindow);
    try {
        buildPanel(systemWindow);
    } catch (const std::bad_alloc&) {
        // No panel at all rather than part of one; the host hears of it.
        close();
        return false;
    }
    controlsReady.store(true, std::memory_order_seq_cst);
    dualFilter.showProgramInEditor();
    return true;
}

void DualFilterEditor::buildPanel(void* systemWindow)
{
    for (int32_t id : kOpenBitmaps)
        loadBitmap(id);

    const CBitmap* background = bitmap(kBackgroundBitmap);
    frame = new CFrame(CRect(0, 0, background->getWidth(), background->getHeight()), systemWindow, this);
    frame->setBackground(bitmap(kBackgroundBitmap));
    for (int row = 0; row < kNumPanelControls; ++row) {
        CView* control = makeControl(kPanelControls[row]);
        controls[static_cast<size_t>(row)] = control;
        try {
            frame->addView(control);
        } catch (const std::bad_alloc&) {
            control->forget();
            throw;
        }
    }
    for (int unit = 0; unit < kNumUnits; ++unit)
        showFilterType(unit, dualFilter.getParameter(kFilterTypeOf[unit]));
}

CView* DualFilterEditor::makeControl(const PanelControl& row)
{
    using Kind = PanelControlKind;
    const CRect size = rectOf(row.rect);
    CBitmap* picture = bitmap(row.bitmap);
    const float value = row.parameter != kNoParameter ? dualFilter.getParameter(row.parameter) : 0.0f;

    switch (row.kind) {
    case Kind::meter: {
        auto* meter = new CVuMeter(size, picture, bitmap(row.bitmap2), kMeterLeds, kHorizontal);
        meter->setDecreaseStepValue(kMeterFall);
        meters[static_cast<size_t>(row.meter)] = meter;
        return meter;
    }
    case Kind::informationSpot:
        return new CSplashScreen(size, this, row.tag, picture, CRect(0, 0, picture->getWidth(), picture->getHeight()),
                                 CPoint(0, 0));
    case Kind::clickArea:
        return new CClickArea(size, this, row.tag);
    case Kind::presetGrid: {
        presetGrid = new CPresetGrid(size, this, row.tag, picture, bitmap(row.bitmap2), bitmap(row.bitmap3));
        presetGrid->selectEntry(dualFilter.getProgram());
        for (int32_t program = 0; program < kNumPrograms; ++program)
            showProgramName(program);
        return presetGrid;
    }
    case Kind::filterTypeDisplay: {
        auto* display = new CFilterTypeDisplay(size, this, row.tag, kFilterTypes[0].shortName, picture, 0,
                                               kFilterTypeMenu);
        display->setBackColor(CColor{127, 127, 127});
        display->setFontColor(kBlackCColor);
        display->setFrameColor(CColor{127, 127, 127});
        display->setFont(kNormalFontVerySmall);
        filterTypeDisplays[static_cast<size_t>(kParameters[row.parameter].unit)] = display;
        return display;
    }
    case Kind::freeEnvelope:
        freeEnvelope = new CFreeEnvelopeControl(size, this, row.tag, picture);
        freeEnvelope->setEnabled(truncateToInt(dualFilter.getParameter(kFreeEnvOn)) != 0);
        return freeEnvelope;
    case Kind::valueDisplay: {
        const EditorDisplay shows = kParameters[row.parameter].editorDisplay;
        auto* display = new CParamDisplay(size, picture, 1);
        display->setFont(kNormalFontVerySmall);
        display->setFontColor(kBlackCColor);
        display->setBackColor(kWhiteCColor);
        display->setStringConvert(formatterFor(shows));
        display->setValue(displayedValue(shows, value));
        displayOf[static_cast<size_t>(row.parameter)] = display;
        return display;
    }
    case Kind::onOffButton:
        return bindControl(new COnOffButton(size, this, row.tag, picture), row, value);
    case Kind::popupSwitch:
        return bindControl(new CPopupSwitch(size, this, row.tag, kLfoShapes, bitmap(row.bitmap2), picture,
                                            bitmap(row.bitmap3), CPoint(0, 0)),
                           row, value);
    case Kind::knob:
        return bindControl(new CAnimKnob(size, this, row.tag, kKnobFrames, picture->getHeight() / kKnobFrames, picture),
                           row, value);
    case Kind::gridSwitch:
        return bindControl(new CGridSwitch(size, this, row.tag, kSyncGrid.columns * kSyncGrid.rows, kSyncGrid.width,
                                           kSyncGrid.height, kSyncGrid.columns, kSyncGrid.rows, picture, CPoint(0, 0)),
                           row, value);
    }
    return nullptr;
}

CControl* DualFilterEditor::bindControl(CControl* control, const PanelControl& row, float value)
{
    control->setDefaultValue(row.defaultValue);
    control->setValue(value);
    controlOf[static_cast<size_t>(row.parameter)] = control;
    return control;
}

void DualFilterEditor::close()
{
    // Other threads may be setting control values: none may be inside when
    // the controls go. They never wait; this thread waits for them to leave.
    controlsReady.store(false, std::memory_order_seq_cst);
    while (controlUsers.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();

    // Dialogs belong to the window that goes now.
    if (fileChooser)
        fileChooser->cancel();
    AEffGUIEditor::close();
    controls.fill(nullptr);
    controlOf.fill(nullptr);
    displayOf.fill(nullptr);
    filterTypeDisplays.fill(nullptr);
    meters.fill(nullptr);
    freeEnvelope = nullptr;
    presetGrid = nullptr;
    for (int32_t id : kBitmapsReleasedAtClose)
        releaseBitmap(id);
}

void DualFilterEditor::idle()
{
    // A chooser's answer waits for the mouse loops to end: it may load a program.
    if (fileChooser && !(frame && frame->isInsideMouseLoop()))
        fileChooser->poll();
    if (isOpen()) {
        const DualFilterEngine& engine = dualFilter.getEngine();
        for (MeterId meter : {MeterId::output, MeterId::input, MeterId::unit1, MeterId::unit2})
            meters[static_cast<size_t>(meter)]->setValue(engine.meterDisplay(meter));
    }
    AEffGUIEditor::idle();
}

bool DualFilterEditor::copyPanelPixels(PanelPixels& picture)
{
    if (!frame || !picture.pixels)
        return false;
    frame->updateWindow();
    const PixelBuffer& drawn = frame->getFrameBuffer();
    if (picture.width != drawn.width || picture.height != drawn.height)
        return false;
    std::copy(drawn.pixels.begin(), drawn.pixels.end(), picture.pixels);
    return true;
}

CView* DualFilterEditor::panelControl(int row) const
{
    return row >= 0 && row < kNumPanelControls && isOpen() ? controls[static_cast<size_t>(row)] : nullptr;
}

void DualFilterEditor::setParameter(int32_t index, float value)
{
    const ControlUse use(*this);
    if (!use)
        return;
    if (index >= 0 && index < kNumParams)
        showParameter(index, value);
    postUpdate();
}

void DualFilterEditor::showParameter(int32_t index, float value)
{
    const ParameterRecord& record = kParameters[index];
    switch (record.application) {
    case Application::reserved:
    case Application::programSelect:
        return;
    case Application::filterType:
        showFilterType(record.unit, value);
        return;
    default:
        break;
    }
    const float current = dualFilter.getParameter(index);
    if (CControl* control = controlOf[static_cast<size_t>(index)])
        control->setValue(current);
    if (CParamDisplay* display = displayOf[static_cast<size_t>(index)])
        display->setValue(displayedValue(record.editorDisplay, current));

    if (record.application == Application::linkedCutoff && controlOf[kLink]->getValue() != 0.0f)
        showParameter(kCutoffOf[1], dualFilter.getParameter(kCutoffOf[1]));
    // The effect has sampled the curve; the drawing moves its marker.
    if (index == kCutoffOf[0] && controlOf[kFreeEnvOn]->getValue() != 0.0f)
        freeEnvelope->moveMarker();
    if (record.engine == EngineTarget{ChainSetting::freeEnvOn}) {
        freeEnvelope->setEnabled(current != 0.0f);
        freeEnvelope->setDirty(true);
    }
}

void DualFilterEditor::showFilterType(int unit, float value)
{
    CFilterTypeDisplay* display = filterTypeDisplays[static_cast<size_t>(unit & 1)];
    display->setValue(value);
    // A value that names no type leaves the text as it is.
    if (const FilterTypeInfo* type = filterTypeInfo(truncateToInt(value)))
        display->setText(type->shortName);
}

void DualFilterEditor::setParameterAutomated(int32_t index, float value)
{
    dualFilter.setParameterAutomated(index, value);
}

void DualFilterEditor::storeLinkOffset()
{
    dualFilter.setLinkOffset(dualFilter.getParameter(kCutoffOf[1]) - dualFilter.getParameter(kCutoffOf[0]));
}

void DualFilterEditor::valueChanged(CDrawContext* context, CControl* control)
{
    const int32_t tag = control->getTag();
    if (tag == kLoadTag || tag == kSaveTag) {
        const int32_t current = dualFilter.getProgram();
        tag == kLoadTag ? loadPresetFileInto(current) : saveProgramFile(current);
        return;
    }
    const PanelControl* row = rowWithTag(tag);
    if (!row || row->parameter == kNoParameter)
        return; // the information spot and the free envelope act by themselves
    float value = control->getValue();
    const ParameterRecord& record = kParameters[row->parameter];

    switch (row->kind) {
    case PanelControlKind::clickArea:
        setParameterAutomated(row->parameter, kCentredAmount);
        return;
    case PanelControlKind::filterTypeDisplay:
        setParameterAutomated(row->parameter, value);
        return;
    case PanelControlKind::presetGrid:
        setParameterAutomated(row->parameter, value * kProgramStep);
        return;
    default:
        break;
    }

    if (record.application == Application::lfoSpeed)
        setParameterAutomated(kSyncTypeOf[static_cast<size_t>(record.unit)], 0.0f);
    if (record.engine == EngineTarget{UnitSetting::gain} || record.engine == EngineTarget{ChainSetting::drive})
        if (!(value > kGainFloor))
            value = kGainFloor;
    if (row->parameter == kCutoffOf[1])
        storeLinkOffset(); // before the move: the offset the user set up
    setParameterAutomated(row->parameter, value);
    control->update(context);
    if (row->parameter == kLink)
        storeLinkOffset();
}

float DualFilterEditor::freeEnvGain1() const
{
    return dualFilter.getEngineSettings().freeEnvGain(0);
}

float DualFilterEditor::freeEnvGain2() const
{
    return dualFilter.getEngineSettings().freeEnvGain(1);
}

void DualFilterEditor::sampleFreeEnv1(float position)
{
    dualFilter.sampleFreeEnv(0, position);
}

void DualFilterEditor::sampleFreeEnv2(float position)
{
    dualFilter.sampleFreeEnv(1, position);
}

void DualFilterEditor::selectProgramEntry(int32_t program)
{
    if (const ControlUse use(*this); use)
        presetGrid->selectEntry(program);
}

void DualFilterEditor::showProgram(int32_t program)
{
    const ControlUse use(*this);
    if (!use || program < 0 || program >= kNumPrograms)
        return;
    const DualFilterProgram& record = dualFilter.program(program);
    std::array<int32_t, kCurveLength> curve1;
    std::array<int32_t, kCurveLength> curve2;
    for (size_t i = 0; i < kCurveLength; ++i) {
        curve1[i] = loadCurvePoint(record.curve1[i]);
        curve2[i] = loadCurvePoint(record.curve2[i]);
    }
    freeEnvelope->loadCurves(curve1.data(), curve2.data());
    showProgramName(program);
}

void DualFilterEditor::showPastedProgram(int32_t program)
{
    if (!isOpen() || program < 0 || program >= kNumPrograms)
        return;
    showProgramName(program);
    presetGrid->refreshEntry(program);
}

void DualFilterEditor::showProgramNames()
{
    const ControlUse use(*this);
    if (!use)
        return;
    for (int32_t program = 0; program < kNumPrograms; ++program)
        showProgramName(program);
    presetGrid->repaintAllEntries();
}

void DualFilterEditor::showProgramName(int32_t program)
{
    char name[kProgramNameSize];
    loadProgramName(dualFilter.program(program), name);
    presetGrid->setEntryName(program, name);
}

void DualFilterEditor::showSyncedSpeed(int unit, float cycle)
{
    const ControlUse use(*this);
    if (!use)
        return;
    const int32_t speed = kSpeedOf[static_cast<size_t>(unit & 1)];
    controlOf[static_cast<size_t>(speed)]->setValue(std::sqrt(std::sqrt(cycle)));
    displayOf[static_cast<size_t>(speed)]->setValue(cycle);
}

void DualFilterEditor::addPopupView(CView* view)
{
    if (frame)
        frame->addView(view);
    else
        view->forget();
}

void DualFilterEditor::removePopupView(CView* view)
{
    // The frame it went into, which is no longer the editor's if the host
    // closed the editor while the pop-up was held.
    CFrame* owner = view->getFrame();
    if (!owner || !owner->removeView(view, true))
        view->forget();
}

int32_t DualFilterEditor::freeEnvColumn() const
{
    return dualFilter.getFreeEnvColumn();
}

void DualFilterEditor::storeCurvePoint(int32_t curve, int32_t entry, int32_t value)
{
    const int32_t program = dualFilter.getProgram();
    if (entry < 0 || entry >= kCurveLength || program < 0 || program >= kNumPrograms)
        return;
    DualFilterProgram& record = dualFilter.program(program);
    ::storeCurvePoint((curve == 0 ? record.curve1 : record.curve2)[static_cast<size_t>(entry)], value);
}

void DualFilterEditor::sampleFreeEnvAtKnobs()
{
    if (!isOpen())
        return;
    sampleFreeEnv1(controlOf[kCutoffOf[0]]->getValue());
    sampleFreeEnv2(controlOf[kCutoffOf[1]]->getValue());
}

void DualFilterEditor::presetMenuChosen(int32_t slot, PresetMenuEntry entry)
{
    if (slot < 0 || slot >= kNumPrograms)
        return;
    switch (entry) {
    case PresetMenuEntry::copy:
        dualFilter.copyProgramToBuffer(slot);
        break;
    case PresetMenuEntry::paste:
        dualFilter.pasteProgramFromBuffer(slot);
        // Pasted over the current program: its values take effect.
        if (slot == dualFilter.getProgram())
            dualFilter.setProgram(slot);
        break;
    case PresetMenuEntry::loadFile:
        loadPresetFileInto(slot);
        break;
    case PresetMenuEntry::saveFile:
        saveProgramFile(slot);
        break;
    }
}
