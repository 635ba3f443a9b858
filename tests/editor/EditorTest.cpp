// The editor on the real effect: its lifecycle, the panel's starting values,
// and the binding between controls and parameters both ways, driven through
// the scripted mouse of the headless backend.
#include "EditorFixture.h"

#include "CAnimKnob.h"
#include "CFilterTypeDisplay.h"
#include "CFreeEnvelopeControl.h"
#include "COptionMenu.h"
#include "CPresetGrid.h"
#include "MouseButtons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Panel numbers of the controls the tests use.
enum Panel : int {
    // Numbers start at 1 and follow the row order of kPanelControls, so a row inserted there
    // shifts each number after it. The control's index is one less than its number.
    kInfoSpot = 5,
    kCentreLfoAmount1 = 6,
    kLoadSpot = 10,
    kSaveSpot = 11,
    kPresetGridNo = 12,
    kFilterType1Display = 13,
    kLinkButton = 15,
    kFreeEnvOnButton = 18,
    kFreeEnvelopeNo = 19,
    kCutoff1Knob = 21,
    kSpeed1Knob = 23,
    kSyncGrid1 = 29,
    kFilterType2Display = 30,
    kCutoff2Knob = 32,
    kCutoff2Display = 44,
    kGain2Display = 51,
    kVolumeKnob = 54,
    kCutoff1Display = 55,
    kLfoAmount1Display = 57,
    kSpeed1Display = 58,
    kGain1Display = 62,
};

// The panel number of the control of that kind for the parameter.
int panelNumber(PanelControlKind kind, int32_t parameter)
{
    // The row has to be a reference into the table: its address minus the start of the table gives
    // the index. A copy would have an unrelated address.
    for (const PanelControl& row : kPanelControls)
        if (row.kind == kind && row.parameter == parameter)
            return int(&row - kPanelControls) + 1;
    // Panel numbers start at 1, so 0 stands for no such control.
    return 0;
}

CPoint centreOf(const CControl* control)
{
    // The position is read from the control itself, so clicks and drags follow the panel's layout
    // without coordinates written into the tests.
    const CRect& r = control->getViewSize();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string textOf(const CTextEdit* edit)
{
    char text[AtomicText::kCapacity];
    edit->getText(text);
    return text;
}

TEST(EditorLifecycle, OpensClosesAndReopensWithFreshKnobsAndReusedBitmaps)
{
    EditorFixture fx;
    ERect* rect = nullptr;
    ASSERT_TRUE(fx.editor->getRect(&rect));
    EXPECT_EQ(rect->right - rect->left, 610);
    EXPECT_EQ(rect->bottom - rect->top, 260);
    EXPECT_TRUE(fx.effect->getAeffect()->flags & effFlagsHasEditor);
    EXPECT_FALSE(fx.editor->isOpen());
    fx.set(kCutoff, 0.25f); // nothing to move while closed

    fx.open();
    ASSERT_TRUE(fx.editor->isOpen());
    EXPECT_EQ(fx.editor->getFrame()->getNbViews(), kNumPanelControls);
    // The frame keeps its views in panel order, so view number - 1 and panel control number - 1
    // are the same object.
    for (int number = 1; number <= kNumPanelControls; ++number)
        EXPECT_EQ(fx.editor->getFrame()->getView(number - 1), fx.editor->panelControl(number - 1)) << number;
    CBitmap* knobStrip = fx.control(kCutoff1Knob)->getBackground();
    CBitmap* displayBack = fx.control(kCutoff1Display)->getBackground();
    knobStrip->remember(); // kept alive, so a reloaded strip is another object

    fx.editor->close();
    EXPECT_FALSE(fx.editor->isOpen());
    // Closing drops the controls, so pointers obtained from fx.control() before this must not be
    // used afterwards. The tests fetch them again after reopening.
    EXPECT_EQ(fx.editor->panelControl(0), nullptr);
    // Changes made while the editor is closed have no control to move; the reopened panel has to
    // pick them up from the effect, as the selected program 3 shows below.
    fx.set(kCutoff, 0.5f);
    fx.selectProgram(3);

    fx.open();
    EXPECT_NE(fx.control(kCutoff1Knob)->getBackground(), knobStrip) << "bitmap 129 is loaded again";
    EXPECT_EQ(fx.control(kCutoff1Display)->getBackground(), displayBack) << "bitmap 130 is reused";
    EXPECT_EQ(fx.control<CPresetGrid>(kPresetGridNo)->getSelected(), 3);
    // Gives back the reference taken by remember() above; until here it kept the old strip's
    // address from being used for a new bitmap.
    knobStrip->forget();
}

TEST(EditorLifecycle, ControlsStartFromTheEffectsValues)
{
    EditorFixture fx;
    // The program is selected before the values are set, because selecting one brings in that
    // program's own values.
    fx.selectProgram(2);
    const struct {
        int32_t parameter;
        float value;
    } settings[] = {{kCutoff, 0.5f}, {kReso, 0.3f}, {kSyncType, 9.0f / 14.0f + 0.0001f}, {kLfoShape, 1.0f / 3.0f},
                    {kRouting, 1.0f}, {kFreeEnvOn, 1.0f}, {kFilterType, 7.0f}, {kFilterType2, 13.0f},
                    {kSpeed, 0.5f}};
    // The order of the settings matters: a sync type writes the speed as well, so kSpeed comes
    // last and its 0.5 is what the panel shows.
    for (const auto& s : settings)
        fx.set(s.parameter, s.value);
    fx.open();

    // Rows whose tag is the parameter itself hold its plain value. Displays such as the cutoff's
    // hold a converted one and are checked separately, and the preset grid is checked by its
    // selected entry.
    for (const PanelControl& row : kPanelControls)
        if (row.tag == row.parameter && row.kind != PanelControlKind::presetGrid) {
            EXPECT_EQ(fx.control(int(&row - kPanelControls) + 1)->getValue(), fx.effect->getParameter(row.parameter))
                << "control of parameter " << row.parameter;
        }
    // The cutoff display holds the square of the parameter: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(fx.control(kCutoff1Display)->getValue(), 0.25f);
    EXPECT_EQ(fx.text(kSpeed1Display), "6.25s");
    EXPECT_EQ(textOf(fx.control<CTextEdit>(kFilterType1Display)), "biquHP");
    EXPECT_EQ(textOf(fx.control<CTextEdit>(kFilterType2Display)), "stv_BP");
    EXPECT_TRUE(fx.control<CFreeEnvelopeControl>(kFreeEnvelopeNo)->isEnabled());
    EXPECT_EQ(fx.control<CPresetGrid>(kPresetGridNo)->getSelected(), 2);
    // The first four panel numbers are the level meters, which rest at zero because no audio has
    // been processed.
    for (int number = 1; number <= 4; ++number)
        EXPECT_EQ(fx.control(number)->getValue(), 0.0f) << "meter " << number;
}

TEST(EditorBinding, HostChangesMoveControlsAndDisplays)
{
    const struct {
        int32_t parameter;
        float value;
        int display;
        // The display's own value, converted from the parameter: cutoff is squared (0.5 gives
        // 0.25), speed is raised to the fourth power (0.5 gives 0.0625, in units of 100 s), and
        // gain is divided by five (0.5 gives 0.1).
        float shown;
        // Null where the text is not checked.
        const char* text;
    } cases[] = {
        {kCutoff, 1.0f, kCutoff1Display, 1.0f, "22050"},
        {kGain, 0.05f, kGain1Display, 0.01f, "1.00"},
        {kSpeed, 0.5f, kSpeed1Display, 0.0625f, "6.25s"},
        {kLfoAmount, 0.5f, kLfoAmount1Display, 0.5f, "OFF"},
        {kCutoff2, 0.5f, kCutoff2Display, 0.25f, nullptr},
        {kGain2, 0.5f, kGain2Display, 0.1f, nullptr},
        {kSpeed, 0.039f, kSpeed1Display, 0.0f, nullptr}, // the effect stores 0: the panel shows what it stored
    };
    for (const auto& c : cases) {
        // A new effect for each case, so that no value set by an earlier case, such as the speed,
        // carries over.
        EditorFixture fx;
        fx.open();
        fx.set(c.parameter, c.value);
        EXPECT_EQ(fx.control(panelNumber(PanelControlKind::knob, c.parameter))->getValue(),
                  fx.effect->getParameter(c.parameter));
        EXPECT_FLOAT_EQ(fx.control(c.display)->getValue(), c.shown) << c.parameter;
        if (c.text) {
            EXPECT_EQ(fx.text(c.display), c.text) << c.parameter;
        }
    }
}

TEST(EditorBinding, FilterTypeTextsFollowWholeTypeIndicesOnly)
{
    EditorFixture fx;
    fx.open();
    auto* display = fx.control<CTextEdit>(kFilterType1Display);
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.5f, "RBJ LP"}, {7.0f, "biquHP"}, {15.0f, "biquHP"}, {-1.0f, "biquHP"}, {14.0f, "stv_HP"}};
    // The cases share one editor and depend on their order. Valid types run from 0 to 14, so 15
    // and -1 change the control's value but leave the text that 7 put there, and 14 then replaces
    // it.
    for (const auto& c : cases) {
        fx.set(kFilterType, c.value);
        EXPECT_EQ(display->getValue(), c.value);
        EXPECT_EQ(textOf(display), c.text) << c.value;
    }
}

TEST(EditorBinding, KnobDragsAndDefaultsReachTheHostAsGestures)
{
    EditorFixture fx;
    fx.open();
    auto* cutoff = fx.control(kCutoff1Knob);
    const CPoint at = centreOf(cutoff);
    // Twenty pixels down take 0.1 off the cutoff. The Link test sees the same rate upwards, from
    // 0.8 to 0.9.
    fx.drag(kLButton, {at, {at.x, at.y + 20}});
    EXPECT_FLOAT_EQ(fx.effect->getParameter(kCutoff), 0.9f);
    const std::vector<HostEvent> gestureAndValue = {{audioMasterBeginEdit, kCutoff, 0.0f},
                                                    {audioMasterAutomate, kCutoff, fx.effect->getParameter(kCutoff)},
                                                    {audioMasterEndEdit, kCutoff, 0.0f}};
    std::vector<HostEvent> seen;
    for (const HostEvent& e : fx.events)
        if (e.opcode == audioMasterBeginEdit || e.opcode == audioMasterAutomate || e.opcode == audioMasterEndEdit)
            seen.push_back(e);
    // The comparison covers order and number: the gesture opens, the single move reports one
    // value, and the gesture closes. The press itself reports no value. Other host calls, such as
    // idle, were left out above.
    EXPECT_EQ(seen, gestureAndValue);
    // The display follows the knob with the squared value, 0.9 * 0.9 = 0.81.
    EXPECT_FLOAT_EQ(fx.control(kCutoff1Display)->getValue(), 0.81f);

    const struct {
        int knob;
        int32_t parameter;
        float reset;
    } defaults[] = {{kCutoff1Knob, kCutoff, 1.0f}, {kVolumeKnob, kVol, 0.31622776f}};
    for (const auto& d : defaults) {
        // Moves the parameter away from its default first, so the reset has something to change.
        fx.set(d.parameter, 0.2f);
        // A left click with Control held puts the knob back to its default, which must reach both
        // the effect and the host.
        fx.click(centreOf(fx.control(d.knob)), kLButton | kControl);
        EXPECT_EQ(fx.effect->getParameter(d.parameter), d.reset) << d.parameter;
        EXPECT_EQ(fx.hostCalls(audioMasterAutomate).back(), (HostEvent{audioMasterAutomate, d.parameter, d.reset}));
    }
}

TEST(EditorBinding, TurningASpeedKnobSwitchesTempoSyncOffFirst)
{
    EditorFixture fx;
    fx.open();
    fx.set(kSyncType, 8.0f / 14.0f + 0.0001f);
    // Setting the sync type may already have caused host calls; from here the list holds those of
    // the drag.
    fx.events.clear();
    const CPoint at = centreOf(fx.control(kSpeed1Knob));
    fx.drag(kLButton, {at, {at.x, at.y - 10}});
    const auto automated = fx.hostCalls(audioMasterAutomate);
    // At least two, because the sync type and the speed are reported separately and the drag may
    // report the speed more than once.
    ASSERT_GE(automated.size(), 2u);
    // Sync has to go off before the new speed arrives, since an active sync type sets the speed
    // itself and would compete with the knob.
    EXPECT_EQ(automated[0], (HostEvent{audioMasterAutomate, kSyncType, 0.0f}));
    EXPECT_EQ(automated[1].index, kSpeed);
    EXPECT_EQ(fx.control(kSyncGrid1)->getValue(), 0.0f);
}

TEST(EditorBinding, GainAndDriveNeverGoBelowTheirFloor)
{
    EditorFixture fx;
    fx.open();
    for (int32_t parameter : {kGain, kDrive, kGain2}) {
        auto* knob = fx.control(panelNumber(PanelControlKind::knob, parameter));
        fx.set(parameter, 0.3f);
        const CPoint at = centreOf(knob);
        // At the cutoff knob's rate of 0.1 for 20 pixels, 150 pixels would take 0.75 off 0.3, well
        // past zero, so the drag has to run into the floor of 0.05.
        fx.drag(kLButton, {at, {at.x, at.y + 150}});
        EXPECT_EQ(fx.hostCalls(audioMasterAutomate).back(), (HostEvent{audioMasterAutomate, parameter, 0.05f}));
        // The knob shows the floor too, instead of resting at the lower position the mouse asked
        // for.
        EXPECT_EQ(knob->getValue(), 0.05f) << parameter;
    }
}

TEST(EditorBinding, LinkOffsetIsTheCutoffDifferenceBeforeTheMove)
{
    EditorFixture fx;
    fx.open();
    fx.set(kCutoff, 0.5f);
    fx.set(kCutoff2, 0.7f);
    fx.click(centreOf(fx.control(kLinkButton)));
    EXPECT_EQ(fx.effect->getParameter(kLink), 1.0f);
    // Switching Link on stores cutoff 2 minus cutoff 1: 0.7 - 0.5 = 0.2.
    EXPECT_FLOAT_EQ(fx.effect->getLinkOffset(), 0.2f);

    // With Link on, unit 1's cutoff takes unit 2's knob along.
    fx.set(kCutoff, 0.6f);
    // Cutoff 1 at 0.6 plus the stored offset of 0.2.
    EXPECT_FLOAT_EQ(fx.control(kCutoff2Knob)->getValue(), 0.8f);

    // Moving cutoff 2 stores the difference as it was before the move.
    const CPoint at = centreOf(fx.control(kCutoff2Knob));
    fx.drag(kLButton, {at, {at.x, at.y - 20}});
    // The difference after the move would be 0.9 - 0.6 = 0.3; the stored one is still 0.2.
    EXPECT_FLOAT_EQ(fx.effect->getLinkOffset(), 0.8f - 0.6f);
    EXPECT_FLOAT_EQ(fx.effect->getParameter(kCutoff2), 0.9f);
    // The offset is written to the current program as well, so the two copies have to agree.
    EXPECT_FLOAT_EQ(loadLinkOffset(fx.effect->program(fx.effect->getProgram())), fx.effect->getLinkOffset());

    // Switching Link off stores the current difference.
    fx.click(centreOf(fx.control(kLinkButton)));
    EXPECT_EQ(fx.effect->getParameter(kLink), 0.0f);
    EXPECT_FLOAT_EQ(fx.effect->getLinkOffset(), 0.9f - 0.6f);
}

TEST(EditorBinding, SpotsGridsAndMenusSetTheirParameters)
{
    EditorFixture fx;
    fx.open();
    // Starts away from the centre, so that the click on the spot has a visible effect.
    fx.set(kLfoAmount, 0.9f);
    fx.click(centreOf(fx.control(kCentreLfoAmount1)));
    EXPECT_EQ(fx.effect->getParameter(kLfoAmount), 0.5f);
    EXPECT_EQ(fx.text(kLfoAmount1Display), "OFF");

    // The sync cell labelled 1/4t: column 1, row 4.
    const CRect grid = fx.control(kSyncGrid1)->getViewSize();
    // Column 1 begins 21 pixels from the grid's left edge and rows are 9 pixels high; the extra 5
    // and 4 pixels put the click inside the cell instead of on its border.
    fx.click({grid.left + 21 + 5, grid.top + 4 * 9 + 4});
    EXPECT_EQ(fx.hostCalls(audioMasterAutomate).back(),
              (HostEvent{audioMasterAutomate, kSyncType, 9.0f / 14.0f + 0.0001f}));

    // The filter-type menu reports with the display's tag.
    auto* menu = new COptionMenu(CRect(0, 0, 0, 0), fx.editor, kFilterTypeTag2);
    menu->setValue(11.0f);
    // Calls the listener directly with a menu built here, so the test needs no popup. The menu's
    // tag decides which filter the value goes to.
    fx.editor->valueChanged(nullptr, menu);
    // Releases the reference that came with new; the menu is not used after this.
    menu->forget();
    EXPECT_EQ(fx.effect->getParameter(kFilterType2), 11.0f);
    EXPECT_EQ(textOf(fx.control<CTextEdit>(kFilterType2Display)), "MoogBP3");
}

TEST(EditorBinding, TagsThatAreNoParametersNeverReachTheHost)
{
    EditorFixture fx;
    fx.open();
    // Enables the envelope drawing, which follows this parameter, so that the drags below act on
    // it.
    fx.set(kFreeEnvOn, 1.0f);
    fx.editor->idle();
    fx.click(centreOf(fx.control(kInfoSpot)));
    fx.click(centreOf(fx.control(kInfoSpot))); // and hide the picture again
    fx.click(centreOf(fx.control(kLoadSpot)));
    fx.click(centreOf(fx.control(kSaveSpot)));
    const CRect area = fx.control(kFreeEnvelopeNo)->getViewSize();
    fx.drag(kLButton, {{area.left + 20, area.top + 20}, {area.left + 40, area.top + 25}});
    fx.drag(kRButton, {{area.left + 20, area.top + 30}, {area.left + 40, area.top + 35}});
    // The spots and the drawing carry tags outside the parameter range. A host takes the index of
    // these three calls for a parameter number, so each one reported has to lie between 0 and
    // kNumParams - 1.
    for (const HostEvent& e : fx.events)
        if (e.opcode == audioMasterAutomate || e.opcode == audioMasterBeginEdit || e.opcode == audioMasterEndEdit) {
            EXPECT_TRUE(e.index >= 0 && e.index < kNumParams) << e.opcode << " " << e.index;
        }
}

TEST(EditorBinding, ProgramChangesMoveTheGridAndTheDrawing)
{
    EditorFixture fx;
    fx.open();
    // A reference to the stored program, not a copy: the points written through it appear in the
    // drawing once program 5 is selected.
    DualFilterProgram& five = fx.effect->program(5);
    storeCurvePoint(five.curve1[40], 33);
    storeCurvePoint(five.curve2[41], 7);
    fx.selectProgram(5);
    auto* drawing = fx.control<CFreeEnvelopeControl>(kFreeEnvelopeNo);
    EXPECT_EQ(drawing->curveValue(0, 40), 33);
    // Curve index 0 of the drawing is the program's curve1, and index 1 is curve2.
    EXPECT_EQ(drawing->curveValue(1, 41), 7);
    EXPECT_EQ(fx.control<CPresetGrid>(kPresetGridNo)->getSelected(), 5);

    // Copy program 5 over program 9 through the editor; the list shows the name.
    setProgramNameText(five, "Sweep");
    // Copy keeps program 5 for the paste that follows; the name travels with it, and the grid's
    // entry 9 must show it without a program change.
    fx.editor->presetMenuChosen(5, PresetMenuEntry::copy);
    fx.editor->presetMenuChosen(9, PresetMenuEntry::paste);
    EXPECT_STREQ(fx.effect->program(9).name, "Sweep");
    char name[AtomicText::kCapacity];
    fx.control<CPresetGrid>(kPresetGridNo)->getEntryName(9, name);
    EXPECT_STREQ(name, "Sweep");
}

// A host restoring a session while the editor is open: the panel shows the
// loaded bank's program, drawing and every name, and the host hears once.
TEST(EditorBinding, ABankChunkShowsInAnOpenEditor)
{
    EditorFixture fx;
    fx.open();
    // This second effect reports to the same callback, so its calls land in fx.events too. They
    // are cleared once the chunk has been made, before anything is counted.
    DualFilter source(&RecordingEditorHost::callback);
    for (int32_t p = 0; p < kNumPrograms; ++p)
        setProgramNameText(source.program(p), ("Saved " + std::to_string(p)).c_str());
    storeCurvePoint(source.program(7).curve1[40], 21);
    // 0.625 is 5/8, exact in binary, so the knob can be compared for equality after the round trip
    // through the chunk.
    storeValue(source.program(7), kParameters[kCutoff], 0.625f);
    source.setProgram(7);
    void* data = nullptr;
    // False asks for the whole bank instead of one program. The data belongs to the source effect,
    // which therefore has to live until setChunk has read it.
    const int32_t size = source.getChunk(&data, false);
    fx.events.clear();

    ASSERT_EQ(fx.effect->setChunk(data, size, false), 1);
    fx.editor->idle();
    auto* grid = fx.control<CPresetGrid>(kPresetGridNo);
    EXPECT_EQ(grid->getSelected(), 7);
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        char name[AtomicText::kCapacity];
        grid->getEntryName(p, name);
        EXPECT_EQ(std::string(name), "Saved " + std::to_string(p));
    }
    EXPECT_EQ(fx.control<CFreeEnvelopeControl>(kFreeEnvelopeNo)->curveValue(0, 40), 21);
    EXPECT_EQ(fx.control(kCutoff1Knob)->getValue(), 0.625f);
    // One update for the whole bank, not one for each of its programs.
    EXPECT_EQ(fx.hostCalls(audioMasterUpdateDisplay).size(), 1u);
}

TEST(EditorBinding, TempoSyncWritesTheSpeedKnobAndDisplay)
{
    EditorFixture fx;
    fx.open();
    // The recording host answers the time request with 0, so there is no host tempo to use and the
    // effect works at 120 bpm.
    fx.set(kSyncType, 8.0f / 14.0f + 0.0001f); // a quarter note at 120 bpm
    const float speed = fx.effect->getParameter(kSpeed);
    // Without this, the next check would also pass with speed and knob both at 0.
    EXPECT_GT(speed, 0.0f);
    EXPECT_EQ(fx.control(kSpeed1Knob)->getValue(), speed);
    // 0.5 s / 100 s = 0.005, whose fourth root, about 0.266, is the speed the knob shows.
    EXPECT_FLOAT_EQ(fx.control(kSpeed1Display)->getValue(), 0.005f); // half a second, in units of 100 s
    EXPECT_EQ(fx.text(kSpeed1Display), "500ms") << "the float just below 0.005 reads whole milliseconds";
    fx.set(kSyncType, 12.0f / 14.0f + 0.0001f); // a sixteenth: 125 ms
    EXPECT_EQ(fx.text(kSpeed1Display), "125ms");
}

TEST(EditorLifecycle, AHostClosingTheEditorWhileAKnobTracksIsSurvived)
{
    EditorFixture fx;
    fx.open();
    int idles = 0;
    // The handler runs inside the host's idle call while the mouse is still being tracked, so on
    // the second call the editor closes underneath the knob that is handling the drag.
    RecordingEditorHost::onIdle = [&] {
        if (++idles == 2)
            fx.editor->close();
    };
    const CPoint at = centreOf(fx.control(kCutoff1Knob));
    // Several moves keep the tracking going long enough for the second idle call to come before
    // the release.
    fx.drag(kLButton, {at, {at.x, at.y + 5}, {at.x, at.y + 10}, {at.x, at.y + 15}, {at.x, at.y + 20}});
    // The handler refers to local variables of this test, so it is removed before they go out of
    // scope.
    RecordingEditorHost::onIdle = nullptr;
    EXPECT_FALSE(fx.editor->isOpen());
    fx.editor->idle(); // the closed frame goes
    fx.open();
    EXPECT_TRUE(fx.editor->isOpen());
}

} // namespace

namespace {

TEST(EditorLifecycle, InstancesShareTheDecodedBitmaps)
{
    EditorFixture first;
    // Constructing this fixture points the recorder at its own event list, so calls from both
    // effects are recorded there.
    EditorFixture second;
    first.open();
    second.open();
    // The first cutoff knob, its display and the preset grid.
    for (int number : {21, 55, 12}) {
        const CBitmap* a = first.control(number)->getBackground();
        const CBitmap* b = second.control(number)->getBackground();
        EXPECT_NE(a, b) << "each editor holds its own bitmaps";
        // Compares addresses, not contents: two separately decoded copies of the same picture
        // would have equal pixels but fail here.
        EXPECT_EQ(&a->getPixels(), &b->getPixels()) << "decoded once for both, control " << number;
    }
}

} // namespace
