// What the panel's moves send to the effect and the host: only real changes,
// the way out of LFO OFF, and the controls' defaults and choices taken from
// the parameter records.
#include "EditorFixture.h"

#include "CAnimKnob.h"
#include "CPresetGrid.h"
#include "FilterType.h"
#include "MouseButtons.h"
#include "PanelRules.h"
#include "ParameterMapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int knobNumber(int32_t parameter)
{
    for (const PanelControl& row : kPanelControls)
        if (row.kind == PanelControlKind::knob && row.parameter == parameter)
            return int(&row - kPanelControls) + 1;
    return 0;
}

CPoint centreOf(const CView* view)
{
    const CRect& r = view->getViewSize();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::vector<float> automatedValues(const EditorFixture& fx, int32_t parameter)
{
    std::vector<float> values;
    for (const HostEvent& e : fx.hostCalls(audioMasterAutomate))
        if (e.index == parameter)
            values.push_back(e.value);
    return values;
}

// A knob dragged to a value the effect corrects (below Gain's floor, into
// Speed's dead zone) and held there: the host hears each real change once.
TEST(PanelEdits, AKnobHeldAtACorrectedValueSendsNothingMore)
{
    const struct {
        int32_t parameter;
        float stored;
    } cases[] = {{kGain, kPanelGainFloor}, {kDrive, kPanelGainFloor}, {kSpeed, 0.0f}, {kSpeed2, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        EditorFixture fx;
        fx.open();
        fx.set(c.parameter, 0.3f);
        fx.events.clear();
        const CPoint at = centreOf(fx.control(knobNumber(c.parameter)));
        const CPoint low = {at.x, at.y + 56}; // 0.3 - 56 × 0.005: 0.02
        for (int step = 0; step < 20; ++step)
            fx.mouse().scriptMouse(kLButton, step == 0 ? at : low);
        fx.mouse().scriptMouse(0, low);
        fx.editor->idle();
        EXPECT_EQ(fx.effect->getParameter(c.parameter), c.stored);
        EXPECT_EQ(automatedValues(fx, c.parameter).size(), 1u) << "one message, not one per idle";
        EXPECT_EQ(fx.control(knobNumber(c.parameter))->getValue(), c.stored);
    }
}

// From OFF, the smallest move up reaches the slowest running speed, by the
// wheel and by a short fine drag; the next step down is OFF again.
TEST(PanelEdits, ASpeedStepsOutOfOffToTheSlowestRunningSpeed)
{
    EditorFixture fx;
    fx.open();
    const CPoint at = centreOf(fx.control(knobNumber(kSpeed)));
    ASSERT_EQ(fx.effect->getParameter(kSpeed), 0.0f);

    fx.editor->getFrame()->onWheel(at, 1.0f, 0);
    EXPECT_EQ(fx.effect->getParameter(kSpeed), kSlowestLfoSpeed) << "a wheel notch up";
    fx.editor->getFrame()->onWheel(at, -1.0f, 0);
    EXPECT_EQ(fx.effect->getParameter(kSpeed), 0.0f) << "a wheel notch down";

    fx.events.clear();
    std::vector<CPoint> drag = {at};
    drag.push_back({at.x, at.y - 1}); // 1 px with Shift: 0.0005
    for (int hold = 0; hold < 10; ++hold)
        drag.push_back(drag.back());
    for (const CPoint& p : drag)
        fx.mouse().scriptMouse(kLButton | kShift, p);
    fx.mouse().scriptMouse(0, drag.back());
    fx.editor->idle();
    EXPECT_EQ(fx.effect->getParameter(kSpeed), kSlowestLfoSpeed) << "a short fine drag";
    EXPECT_EQ(automatedValues(fx, kSpeed), std::vector<float>{kSlowestLfoSpeed});
    EXPECT_EQ(fx.control(knobNumber(kSpeed))->getValue(), kSlowestLfoSpeed);

    // Onward from there, the drag moves on from the corrected value.
    fx.drag(kLButton | kShift, {at, {at.x, at.y - 2}});
    EXPECT_FLOAT_EQ(fx.effect->getParameter(kSpeed), kSlowestLfoSpeed + 0.001f);
}

// Every control bound to a parameter resets to the record's reset value; the
// LFO amounts reset to their centre.
TEST(PanelEdits, ControlsTakeDefaultsAndChoicesFromTheRecords)
{
    EditorFixture fx;
    fx.open();
    for (const PanelControl& row : kPanelControls) {
        if (row.parameter == kNoParameter || row.tag != row.parameter || row.kind == PanelControlKind::presetGrid)
            continue;
        const auto number = int(&row - kPanelControls) + 1;
        EXPECT_EQ(fx.control(number)->getDefaultValue(), panelResetValue(kParameters[row.parameter])) << number;
    }
    EXPECT_EQ(panelResetValue(kParameters[kLfoAmount]), kCentredAmount);
    EXPECT_EQ(panelResetValue(kParameters[kVol]), kParameters[kVol].defaultValue);

    // Ctrl-click resets the LFO amount to no modulation, as its centre spot does.
    fx.set(kLfoAmount, 0.9f);
    fx.click(centreOf(fx.control(knobNumber(kLfoAmount))), kLButton | kControl);
    EXPECT_EQ(fx.effect->getParameter(kLfoAmount), kCentredAmount);
}

// The host renames the current program, or a panel renames any slot: the
// grid shows it at the next idle.
TEST(PanelEdits, RenamesShowInTheGridAtOnce)
{
    EditorFixture fx;
    fx.open();
    fx.selectProgram(4);
    char name[] = "Renamed";
    fx.effect->setProgramName(name);
    fx.effect->renameProgram(9, "Other");
    fx.editor->idle();
    char shown[AtomicText::kCapacity];
    fx.control<CPresetGrid>(12)->getEntryName(4, shown);
    EXPECT_STREQ(shown, "Renamed");
    fx.control<CPresetGrid>(12)->getEntryName(9, shown);
    EXPECT_STREQ(shown, "Other");
}

// Painting either curve samples both units' gains at once, wherever the
// stroke runs.
TEST(PanelEdits, PaintingCurveTwoResamplesUnitTwosGain)
{
    EditorFixture fx;
    fx.open();
    fx.set(kFreeEnvOn, 1.0f);
    fx.set(kCutoff, 0.0f);  // unit 1 reads column 10
    fx.set(kCutoff2, 1.0f); // unit 2 reads column 103
    const float before = fx.effect->getEngineSettings().freeEnvGain(1);
    const CRect area = fx.control(19)->getViewSize();
    // Right button: curve 2, from column 98 to 108, at height 35 (gain 0.83...).
    fx.drag(kRButton, {{area.left + 98, area.bottom - 35}, {area.left + 108, area.bottom - 35}});
    const float after = fx.effect->getEngineSettings().freeEnvGain(1);
    EXPECT_NE(after, before);
    EXPECT_FLOAT_EQ(after, (35.0f - 10.0f) / 30.0f);
}

// Every type's short name keeps clear of the display's right bevel: the
// frame column looks as it does beside a short name.
TEST(PanelEdits, EveryFilterTypeNameKeepsClearOfTheDisplaysBorder)
{
    EditorFixture fx;
    fx.open();
    const CRect field = fx.control(13)->getViewSize();
    const auto column = [&] {
        fx.editor->idle();
        std::vector<uint32_t> pixels;
        for (CCoord y = field.top; y < field.bottom; ++y)
            pixels.push_back(fx.mouse().getScreen().at(field.right - 1, y));
        return pixels;
    };
    fx.set(kFilterType, float(kRbjLp));
    const std::vector<uint32_t> clear = column();
    for (const FilterTypeInfo& type : kFilterTypes) {
        fx.set(kFilterType, float(type.type));
        EXPECT_EQ(column(), clear) << type.shortName;
    }
}

} // namespace
