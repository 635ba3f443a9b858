// The panel's controls made from the layout's rows; their defaults, choices
// and display curves from the parameter records and the filter-type table.
#include "DualFilterEditor.h"

#include "CAnimKnob.h"
#include "CBitmap.h"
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
#include "FilterType.h"
#include "PanelRules.h"
#include "ParameterMapping.h"
#include "ValueDisplay.h"

namespace {

constexpr int32_t kKnobFrames = 59;
constexpr int32_t kMeterLeds = 11;
constexpr float kMeterFall = 0.0192f;

// The sync choices in cells of 21 x 9 pixels, three to a row.
struct SyncGridCells {
    int32_t width, height, columns;
};
constexpr SyncGridCells kSyncGrid = {21, 9, 3};
// Counted from the first unit's record and used for every sync grid. The rows come from a whole
// division by the columns: nine choices make 9 / 3 = 3 rows, but ten would also make 3 and leave
// the last without a cell, hence the assertion.
constexpr int32_t kSyncChoiceCount = choiceCount(kParameters[kSyncTypeOf[0]]);
static_assert(kSyncChoiceCount % kSyncGrid.columns == 0, "the sync choices fill whole rows of the grid");

// Places each long name by its type's number, so the menu follows the numbering whatever the order
// of the table's rows. A type without a row would leave a null name.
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

} // namespace

void DualFilterEditor::buildPanel(void* systemWindow)
{
    // The bitmaps come first because makeControl() looks them up. A failure from here on leaves
    // the panel half made; open() catches it and close() clears the pointers filed so far.
    bitmaps.loadForOpen();
    CBitmap* background = bitmaps[PanelBitmaps::kBackground];
    frame = new CFrame(CRect(0, 0, background->getWidth(), background->getHeight()), systemWindow, this);
    frame->setBackground(background);
    for (int row = 0; row < kNumPanelControls; ++row) {
        CView* control = makeControl(kPanelControls[row]);
        controls[static_cast<size_t>(row)] = control;
        try {
            frame->addView(control);
        } catch (const std::bad_alloc&) {
            // The frame did not take this control, so it is forgotten here, after its slot is
            // emptied so that no entry still points at it.
            controls[static_cast<size_t>(row)] = nullptr;
            control->forget();
            throw;
        }
    }
}

CView* DualFilterEditor::makeControl(const PanelControl& row)
{
    using Kind = PanelControlKind;
    const CRect size = rectOf(row.rect);
    // Null for an id with no bitmap loaded. The information spot and the knob read the picture's
    // size, so their rows must name a loaded one.
    CBitmap* picture = bitmaps[row.bitmap];

    switch (row.kind) {
    case Kind::meter: {
        auto* meter = new CVuMeter(size, picture, bitmaps[row.bitmap2], kMeterLeds, kHorizontal);
        meter->setDecreaseStepValue(kMeterFall);
        // idle() feeds all four meters without a null test, so the layout needs a row for each.
        meters[static_cast<size_t>(row.meter)] = meter;
        return meter;
    }
    case Kind::informationSpot:
        return new CSplashScreen(size, this, row.tag, picture, CRect(0, 0, picture->getWidth(), picture->getHeight()),
                                 CPoint(0, 0));
    case Kind::clickArea:
        return new CClickArea(size, this, row.tag);
    case Kind::presetGrid:
        presetGrid = new CPresetGrid(size, this, row.tag, picture, bitmaps[row.bitmap2], bitmaps[row.bitmap3]);
        return presetGrid;
    case Kind::filterTypeDisplay: {
        // The first type's name stands until showFilterType() gets a value that names a type.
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
        return freeEnvelope;
    case Kind::valueDisplay: {
        auto* display = new CParamDisplay(size, picture, 1);
        display->setFont(kNormalFontVerySmall);
        display->setFontColor(kBlackCColor);
        display->setBackColor(kWhiteCColor);
        // Only the starting converter: showParameter() swaps it while an LFO speed comes from
        // tempo sync.
        display->setStringConvert(formatterFor(kParameters[row.parameter].editorDisplay));
        displayOf[static_cast<size_t>(row.parameter)] = display;
        return display;
    }
    case Kind::onOffButton:
        return bindControl(new COnOffButton(size, this, row.tag, picture), row);
    case Kind::popupSwitch:
        return bindControl(new CPopupSwitch(size, this, row.tag, choiceCount(kParameters[row.parameter]),
                                            bitmaps[row.bitmap2], picture, bitmaps[row.bitmap3], CPoint(0, 0)),
                           row);
    case Kind::knob:
        // The frames are stacked in one picture, so its height gives theirs: 1770 pixels would
        // make 1770 / 59 = 30 each.
        return bindControl(new CAnimKnob(size, this, row.tag, kKnobFrames, picture->getHeight() / kKnobFrames, picture),
                           row);
    case Kind::gridSwitch:
        return bindControl(new CGridSwitch(size, this, row.tag, kSyncChoiceCount, kSyncGrid.width, kSyncGrid.height,
                                           kSyncGrid.columns, kSyncChoiceCount / kSyncGrid.columns, picture, CPoint(0, 0)),
                           row);
    }
    return nullptr;
}

// Files the control under its parameter, where showParameter() finds it. Kinds made without this
// call, such as the click area, leave the entry alone; of two rows bound to one parameter, only
// the later would follow the effect.
CControl* DualFilterEditor::bindControl(CControl* control, const PanelControl& row)
{
    control->setDefaultValue(panelResetValue(kParameters[row.parameter]));
    controlOf[static_cast<size_t>(row.parameter)] = control;
    return control;
}
