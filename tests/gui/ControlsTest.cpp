// The stock controls, driven through the scripted mouse of a headless frame.
#include "GuiTestSupport.h"

#include "CAnimKnob.h"
#include "COnOffButton.h"
#include "COptionMenu.h"
#include "CParamDisplay.h"
#include "CSplashScreen.h"
#include "CTextEdit.h"
#include "COffscreenContext.h"
#include "CVuMeter.h"
#include "PopupMenuView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Gives each test a fresh editor, frame and listener. Members are initialised in declaration
// order, so `fx` must stay above `frame`, which is taken from it.
struct ControlsTest : ::testing::Test {
    EditorFixture fx;
    CFrame& frame = *fx.frame();
    RecordingListener listener;

    // Reads what was last drawn, so tests that change a control call the editor's `idle` first to
    // have it redrawn.
    CColor pixel(CCoord x, CCoord y) { return frame.getDrawContext()->getPoint({x, y}); }
    template <class T>
    T* add(T* view)
    {
        frame.addView(view);
        return view;
    }
};

TEST_F(ControlsTest, KnobShowsTheFrameNearestItsValue)
{
    // Each frame of the strip carries its own index in red, so a single pixel tells which frame is
    // drawn.
    CBitmap* strip = numberedStrip(33, 33, 59);
    auto* knob = add(new CAnimKnob({10, 10, 43, 42}, &listener, 0, 59, 33, strip));
    // Drops only the test's reference. The knob keeps drawing from the strip, so it must hold one
    // of its own.
    strip->forget();
    // With 59 frames the nearest one is value * 58, rounded: 0.0086 gives 0.499 and frame 0,
    // 0.0087 gives 0.505 and frame 1, 0.9913 gives 57.495 and frame 57. Values outside 0 to 1 show
    // the first or the last frame.
    struct Case {
        float value;
        int32_t frame;
    } cases[] = {{0.0f, 0}, {1.0f, 58}, {0.5f, 29}, {0.0086f, 0}, {0.0087f, 1}, {0.9913f, 57},
                 {0.9915f, 58}, {-3.0f, 0}, {7.0f, 58}};
    for (const Case& c : cases) {
        EXPECT_EQ(knob->frameForValue(c.value), c.frame) << c.value;
        knob->setValue(c.value);
        fx.editor->idle();
        EXPECT_EQ(pixel(10, 10).red, c.frame) << c.value;
        // Right and bottom edges are exclusive, so (42, 41) is the last pixel of the view; with
        // (10, 10) it shows that the frame fills the view from corner to corner.
        EXPECT_EQ(pixel(42, 41).red, c.frame) << c.value;
    }
}

TEST_F(ControlsTest, KnobFollowsAVerticalDragAndReportsEachChange)
{
    auto* knob = add(new CAnimKnob({0, 0, 33, 33}, &listener, 5, 59, 33, nullptr));
    knob->setValue(0.5f);
    HeadlessWindow& mouse = fx.mouse();
    // The states are queued first and used up during the one `idle` below: a press, the positions
    // the knob sees while it tracks, and the release that ends the drag.
    mouse.scriptMouse(kLButton, {10, 10});
    mouse.scriptMouse(kLButton, {10, 10});   // no movement: no report
    mouse.scriptMouse(kLButton, {12, -10});  // 20 pixels up; the drag may leave the knob
    mouse.scriptMouse(kLButton, {12, -600}); // far beyond the top: clamped
    mouse.scriptMouse(0, {12, -600});
    fx.editor->idle();
    ASSERT_EQ(listener.reports.size(), 2u);
    // A full range takes 200 pixels, so 20 pixels up add 0.1 to the starting 0.5.
    EXPECT_FLOAT_EQ(listener.reports[0].value, 0.6f);
    EXPECT_EQ(listener.reports[1], (Report{5, 1.0f}));
    // One begin and one end enclose the whole drag, however many values it reports.
    EXPECT_EQ(fx.gestures(), (std::vector<HostCall>{{audioMasterBeginEdit, 5}, {audioMasterEndEdit, 5}}));
    EXPECT_GE(fx.editor->idleStuff, 3) << "the editor idles while the knob tracks";
}

TEST_F(ControlsTest, KnobShiftDragIsTenTimesFiner)
{
    auto* knob = add(new CAnimKnob({0, 0, 33, 33}, &listener, 5, 59, 33, nullptr));
    knob->setValue(0.5f);
    fx.mouse().scriptMouse(kLButton | kShift, {10, 10});
    fx.mouse().scriptMouse(kLButton | kShift, {10, 30});
    fx.mouse().scriptMouse(0, {10, 30});
    fx.editor->idle();
    // Downwards lowers the value: 20 of 200 pixels would take off 0.1, and shift makes that 0.01,
    // leaving 0.49.
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f - 20.0f / 200.0f * 0.1f);
}

TEST_F(ControlsTest, KnobCtrlClickSetsTheDefaultWithoutTracking)
{
    auto* knob = add(new CAnimKnob({0, 0, 33, 33}, &listener, 9, 59, 33, nullptr));
    knob->setDefaultValue(0.31622776f);
    knob->setValue(0.9f);
    fx.mouse().scriptMouse(kLButton | kControl, {10, 10});
    // Were the knob tracking after the ctrl press, these 10 pixels up would add a second report.
    fx.mouse().scriptMouse(kLButton | kControl, {10, 0});
    fx.mouse().scriptMouse(0, {10, 0});
    fx.editor->idle();
    EXPECT_EQ(listener.reports, (std::vector<Report>{{9, 0.31622776f}}));
    EXPECT_EQ(fx.gestures().size(), 2u);

    listener.reports.clear();
    fx.mouse().scriptClick({10, 10}, kRButton);
    fx.mouse().scriptClick({10, 10}, kMButton);
    fx.editor->idle();
    EXPECT_TRUE(listener.reports.empty()) << "only the left button turns a knob";
}

TEST_F(ControlsTest, WheelTurnsTheKnobUnderThePointer)
{
    auto* knob = add(new CAnimKnob({0, 0, 33, 33}, &listener, 4, 59, 33, nullptr));
    knob->setValue(0.5f);
    // One wheel step is worth 0.01, or 0.001 with shift: 0.5 goes to 0.52, then to 0.519. Each
    // change is a complete gesture with its own begin and end, hence four host calls for two
    // reports.
    frame.onWheel({10, 10}, 2.0f, 0);
    frame.onWheel({10, 10}, -1.0f, kShift);
    frame.onWheel({100, 90}, 1.0f, 0); // on no view
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_FLOAT_EQ(listener.reports[0].value, 0.52f);
    EXPECT_FLOAT_EQ(listener.reports[1].value, 0.519f);
    EXPECT_EQ(fx.gestures().size(), 4u);
    // Setting the value from code makes no report, so the count stays at two although the knob has
    // moved to 1.
    knob->setValue(1.0f);
    frame.onWheel({10, 10}, 5.0f, 0);
    frame.onWheel({10, 10}, std::numeric_limits<float>::quiet_NaN(), 0);
    EXPECT_EQ(listener.reports.size(), 2u) << "no change at the end of the range, none for nonsense";
}

TEST_F(ControlsTest, OnOffButtonTogglesOnLeftClicksAndShowsItsHalf)
{
    CBitmap* strip = numberedStrip(26, 17, 2);
    auto* button = add(new COnOffButton({148, 43, 174, 60}, &listener, 3, strip));
    strip->forget();
    fx.editor->idle();
    EXPECT_EQ(pixel(148, 43).red, 0);
    EXPECT_EQ(pixel(173, 59).red, 0);
    // Left clicks toggle, with or without shift, and the right click does nothing. Four clicks
    // therefore give three reports and three begin and end pairs.
    fx.mouse().scriptClick({150, 50});
    fx.mouse().scriptClick({150, 50}, kLButton | kShift);
    fx.mouse().scriptClick({150, 50}, kRButton);
    fx.mouse().scriptClick({150, 50});
    fx.editor->idle();
    EXPECT_EQ(listener.reports, (std::vector<Report>{{3, 1.0f}, {3, 0.0f}, {3, 1.0f}}));
    EXPECT_EQ(pixel(148, 43).red, 1);
    EXPECT_EQ(pixel(173, 59).red, 1);
    EXPECT_EQ(fx.gestures().size(), 6u);

    button->setValue(0.5f); // any non-zero value shows the lower half and toggles to 0
    fx.editor->idle();
    EXPECT_EQ(pixel(148, 43).red, 1);
    fx.mouse().scriptClick({150, 50});
    fx.editor->idle();
    EXPECT_EQ(button->getValue(), 0.0f);
}

// The meter follows a rising value at once but falls by at most the decrease step at each redraw,
// staying dirty until it has reached its target.
TEST_F(ControlsTest, MeterFallsAtMostOneStepPerRedraw)
{
    CBitmap* lit = new CBitmap(PixelBuffer(110, 5, kWhiteCColor));
    CBitmap* dark = new CBitmap(PixelBuffer(110, 5, kGreyCColor));
    auto* meter = add(new CVuMeter({0, 0, 110, 5}, lit, dark, 11, kHorizontal));
    lit->forget();
    dark->forget();
    meter->setDecreaseStepValue(0.0192f);
    // Counts the lit pixels along one row of the meter. Its 11 LEDs share 110 pixels, so each lit
    // LED adds 10.
    auto litColumns = [&] {
        int n = 0;
        for (CCoord x = 0; x < 110; ++x)
            n += pixel(x, 2) == kWhiteCColor;
        return n;
    };
    meter->setValue(1.0f);
    fx.editor->idle();
    EXPECT_EQ(litColumns(), 110);
    meter->setValue(0.0f);
    float expected = 1.0f;
    for (int redraw = 0; redraw < 10; ++redraw) {
        expected -= 0.0192f;
        // The meter has to stay dirty by itself while it falls, as nothing sets a value between
        // these redraws. Ten steps of 0.0192 bring it from 1 to 0.808.
        ASSERT_TRUE(meter->isDirty()) << redraw;
        fx.editor->idle();
        EXPECT_NEAR(meter->getShownLevel(), expected, 1e-5f);
    }
    EXPECT_EQ(litColumns(), 10 * meter->litLeds(meter->getShownLevel()));
    // A rise shows at once.
    meter->setValue(0.95f);
    fx.editor->idle();
    EXPECT_FLOAT_EQ(meter->getShownLevel(), 0.95f);
    // Below 0 (silence) the meter settles at 0 and stops redrawing.
    meter->setValue(-0.4f);
    // Falling from 0.95 takes 50 steps of 0.0192, so 60 redraws are enough to reach 0.
    for (int redraw = 0; redraw < 60; ++redraw)
        fx.editor->idle();
    EXPECT_EQ(meter->getShownLevel(), 0.0f);
    EXPECT_FALSE(meter->isDirty());
    EXPECT_EQ(litColumns(), 0);
}

TEST_F(ControlsTest, SplashScreenShowsOverEverythingUntilTheNextClick)
{
    CBitmap* paper = new CBitmap(PixelBuffer(200, 100, kGreyCColor));
    frame.setBackground(paper);
    paper->forget();
    CBitmap* image = new CBitmap(PixelBuffer(200, 100, CColor{1, 2, 3}));
    // The small rectangle is where a click shows the picture; the last one, as large as the frame,
    // is where the picture is drawn.
    auto* splash = add(new CSplashScreen({90, 60, 110, 70}, &listener, 400, image, {0, 0, 200, 100}));
    image->forget();
    auto* knob = add(new CAnimKnob({10, 10, 43, 43}, &listener, 1, 2, 33, numberedStrip(33, 33, 2)));
    // No variable holds the strip made in the line above, so the test's reference to it is dropped
    // through the knob.
    knob->getBackground()->forget();
    fx.editor->idle();
    EXPECT_EQ(pixel(5, 5), kGreyCColor);

    fx.mouse().scriptClick({95, 65});
    fx.editor->idle();
    EXPECT_EQ(splash->getValue(), 1.0f);
    // Point (5, 5) lies outside both controls, so it shows either the frame's background or the
    // splash picture.
    EXPECT_EQ(pixel(5, 5), (CColor{1, 2, 3}));
    knob->setValue(1.0f); // a control redrawn under the shown picture stays hidden
    fx.editor->idle();
    EXPECT_EQ(pixel(20, 20), (CColor{1, 2, 3}));

    fx.mouse().scriptClick({20, 20}, kRButton); // any click anywhere on the picture hides it
    fx.editor->idle();
    EXPECT_EQ(splash->getValue(), 0.0f);
    EXPECT_EQ(knob->getValue(), 1.0f) << "the knob under the picture got no press";
    EXPECT_EQ(pixel(5, 5), kGreyCColor);
    EXPECT_EQ(pixel(20, 20).red, 1) << "the knob is drawn again";
    EXPECT_EQ(listener.reports, (std::vector<Report>{{400, 1.0f}, {400, 0.0f}}));

    fx.mouse().scriptClick({95, 65}, kRButton); // only a left click shows it
    fx.editor->idle();
    EXPECT_EQ(splash->getValue(), 0.0f);
}

// Turns 0.01 into "1.00". It may write up to 256 bytes, so the caller's buffer must be at least
// that large.
void percent(float value, char* text)
{
    std::snprintf(text, 256, "%.2f", double(value) * 100.0);
}

TEST_F(ControlsTest, ParamDisplayDrawsItsConvertedValueOnItsBackground)
{
    CBitmap* back = new CBitmap(PixelBuffer(38, 14, kWhiteCColor));
    auto* display = add(new CParamDisplay({20, 20, 49, 28}, back, 1));
    back->forget();
    display->setFont(kNormalFontVerySmall);
    display->setFontColor(kBlackCColor);
    display->setStringConvert(percent);
    display->setValue(0.01f);
    fx.editor->idle();

    // The same text drawn by hand on the same background matches pixel for pixel.
    COffscreenContext expected(nullptr, 200, 100, kBlackCColor);
    expected.setFillColor(kWhiteCColor);
    expected.fillRect({20, 20, 49, 28});
    expected.setFont(kNormalFontVerySmall);
    expected.setFontColor(kBlackCColor);
    expected.drawString("1.00", {20, 20, 49, 28});
    // Counts text pixels inside the display, so that two blank pictures cannot pass as a match.
    // The scan reaches two pixels past the display on every side to catch drawing outside it.
    int ink = 0;
    for (CCoord y = 18; y < 30; ++y)
        for (CCoord x = 18; x < 51; ++x) {
            ASSERT_EQ(pixel(x, y), expected.getPoint({x, y})) << x << "," << y;
            ink += expected.getPoint({x, y}) != kWhiteCColor && CRect(20, 20, 49, 28).pointInside({x, y});
        }
    EXPECT_GT(ink, 10);
}

TEST_F(ControlsTest, TextEditKeepsWholeTextsAcrossThreads)
{
    auto* edit = add(new CTextEdit({0, 0, 41, 16}, &listener, 46, "RBJ LP", nullptr, 0));
    char text[CParamDisplay::kStringSize];
    edit->getText(text);
    EXPECT_STREQ(text, "RBJ LP");
    fx.editor->idle();
    edit->setText("MoogLP3");
    EXPECT_TRUE(edit->isDirty());
    edit->getText(text);
    EXPECT_STREQ(text, "MoogLP3");
    // A text that is too long is cut to leave room for the terminating zero, and a null pointer
    // counts as an empty text.
    edit->setText(std::string(400, 'x').c_str());
    edit->getText(text);
    EXPECT_EQ(std::strlen(text), CParamDisplay::kStringSize - 1);
    edit->setText(nullptr);
    edit->getText(text);
    EXPECT_STREQ(text, "");

    // Two writers and a reader: every text read is one of the texts written.
    const std::string a(255, 'a'), b(255, 'b'), c(3, 'c');
    std::atomic<bool> stop{false};
    auto writer = [&](const std::string& one, const std::string& two) {
        while (!stop.load()) {
            edit->setText(one.c_str());
            edit->setText(two.c_str());
        }
    };
    // The text is still empty from the null pointer above. Without this, a read before the first
    // write of either thread would count as torn.
    edit->setText(c.c_str());
    std::thread w1(writer, a, b), w2(writer, c, a);
    int torn = 0;
    for (int i = 0; i < 20000; ++i) {
        edit->getText(text);
        const std::string seen(text);
        torn += !(seen == a || seen == b || seen == c);
    }
    // Must come before the joins, since the writers loop until they see it.
    stop = true;
    w1.join();
    w2.join();
    EXPECT_EQ(torn, 0);
}

// Sets up a menu of five entries with entry 2 checked, and drives it through a whole press with
// `press`. Reports carry the menu's tag 46 and the index of the chosen entry as a float.
struct MenuTest : ControlsTest {
    COptionMenu* menu = nullptr;
    void SetUp() override
    {
        // A single-point menu at the press point, as the filter-type displays make them.
        menu = add(new COptionMenu({40, 20, 40, 20}, &listener, 46, nullptr, nullptr, kCheckStyle | kMultipleCheckStyle));
        for (const char* entry : {"zero", "one", "two", "three", "four"})
            menu->addEntry(entry);
        menu->checkEntry(2, true);
        menu->setDirty(false);
    }
    // Where entry i of the opened menu lies.
    CPoint entryPoint(int32_t i) const
    {
        // The middle of row i, for a pop-up whose corner is at (40, 20). It does not hold for one
        // that was moved to fit into the frame.
        return {60, 20 + PopupMenuView::kBorder + i * PopupMenuView::kRowHeight + PopupMenuView::kRowHeight / 2};
    }
    struct State {
        int32_t buttons;
        CPoint where;
    };
    // A press at the menu's point, as the filter-type display passes it on,
    // followed by the scripted states.
    void press(int32_t buttons, std::initializer_list<State> then)
    {
        // Counted before the opener is added and compared after it is removed, so a difference
        // means that the pop-up itself stayed in the frame.
        const int32_t viewsBefore = frame.getNbViews();
        CPoint where(40, 20);
        // Everything is queued before `idle`, because the press, the tracking of the open menu and
        // the final release all take place within that one call.
        fx.mouse().scriptMouse(buttons, where);
        for (const State& s : then)
            fx.mouse().scriptMouse(s.buttons, s.where);
        // Like the filter-type displays, a view under the press passes it on.
        struct Opener : CView {
            COptionMenu* menu;
            Opener(COptionMenu* menu) : CView({30, 10, 50, 30}), menu(menu) {}
            void mouse(CDrawContext* context, CPoint& at) override { menu->mouse(context, at); }
        };
        // The menu's own rectangle is a single point without width or height. The opener covers 20
        // x 20 pixels around it, takes the press and hands it to the menu.
        auto* opener = add(new Opener(menu));
        fx.editor->idle();
        frame.removeView(opener);
        EXPECT_EQ(frame.getNbViews(), viewsBefore) << "no pop-up is left behind";
    }
};

TEST_F(MenuTest, ReleasingOnAnEntryChoosesIt)
{
    // The button stays down from the press to entry 3, so this is one drag. Passing over entry 0
    // chooses nothing; the release decides.
    press(kLButton, {{kLButton, entryPoint(0)}, {kLButton, entryPoint(3)}, {0, entryPoint(3)}});
    EXPECT_EQ(listener.reports, (std::vector<Report>{{46, 3.0f}}));
    EXPECT_EQ(menu->getCurrent(), 3);
}

TEST_F(MenuTest, AClickLeavesItOpenForASecondClickToChoose)
{
    // The release at the opening point is no choice. In the second click the entry under the
    // release counts, not the one under the press, so 2 is reported and not 1.
    press(kLButton, {{0, {40, 20}},             // released at the corner: stays open
                     {0, entryPoint(2)},
                     {kLButton, entryPoint(1)}, // pressed on one entry...
                     {kLButton, entryPoint(2)},
                     {0, entryPoint(2)}});      // ...released on another
    EXPECT_EQ(listener.reports, (std::vector<Report>{{46, 2.0f}}));
}

TEST_F(MenuTest, ChoosingTheCheckedEntryStillReports)
{
    // Entry 2 has been checked since `SetUp`. This also shows that a drag with the right button
    // chooses like one with the left.
    press(kRButton, {{kRButton, entryPoint(2)}, {0, entryPoint(2)}});
    EXPECT_EQ(listener.reports, (std::vector<Report>{{46, 2.0f}}));
}

TEST_F(MenuTest, DismissingReportsNothing)
{
    // A click outside the open menu closes it.
    press(kLButton, {{0, {40, 20}}, {kLButton, {190, 90}}, {0, {190, 90}}});
    // Releasing the opening press outside, then no more input.
    press(kLButton, {{kLButton, {5, 5}}, {0, {5, 5}}});
    // Covers both presses, since the listener is not cleared between them.
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(menu->getValue(), 0.0f);
}

TEST_F(MenuTest, OnlyLeftOrRightPressesOpenIt)
{
    // If the middle button opened the menu, the release on entry 1 would be reported as 1.
    press(kMButton, {{kMButton, entryPoint(1)}, {0, entryPoint(1)}});
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(MenuTest, DrawsChecksAndHighlightAndRestoresThePanel)
{
    // Redraws everything first, so that the saved picture is a settled one to compare with at the
    // end.
    fx.editor->idle();
    const PixelBuffer before = frame.getFrameBuffer();
    const int32_t viewsBefore = frame.getNbViews();
    // Uses the corner of the fixture's menu and as many entries, so `entryPoint` fits this pop-up
    // too.
    auto* popup = new PopupMenuView({{"zero", false}, {"one", false}, {"two", true}, {"three", false}, {"four", false}},
                                    {40, 20}, frame.getViewSize());
    frame.addView(popup);
    // Hover entry 4 with the button held, then release outside; the input ends there.
    fx.mouse().scriptMouse(kLButton, entryPoint(4));
    fx.mouse().scriptMouse(kLButton, entryPoint(4));
    fx.mouse().scriptMouse(0, {190, 90});
    // Tracking is called directly, without a menu around it; -1 means that no entry was chosen.
    EXPECT_EQ(popup->track(frame.getDrawContext(), CRect()), -1);
    const CRect row4 = popup->entryRect(4), row2 = popup->entryRect(2);
    // Counted by exact colour while the pop-up is still in the frame. The tick is looked for only
    // in the check column, so the entry's text cannot add to it.
    int highlight = 0, tick = 0;
    for (CCoord x = row4.left; x < row4.right; ++x)
        highlight += pixel(x, row4.top) == (CColor{232, 150, 42});
    EXPECT_GT(highlight, row4.width() / 2) << "the hovered entry was drawn highlighted";
    for (CCoord y = row2.top; y < row2.bottom; ++y)
        for (CCoord x = row2.left; x < row2.left + PopupMenuView::kCheckColumn; ++x)
            tick += pixel(x, y) == (CColor{225, 227, 230});
    EXPECT_GT(tick, 8) << "the checked entry shows a tick";
    frame.removeView(popup);
    // Removing the view is not enough for the comparison: this redraw has to bring back every
    // pixel the pop-up covered.
    fx.editor->idle();
    EXPECT_EQ(frame.getNbViews(), viewsBefore);
    EXPECT_EQ(frame.getFrameBuffer().pixels, before.pixels);
}

TEST_F(MenuTest, OpensInsideTheFrameNearItsEdges)
{
    std::vector<PopupMenuView::Item> items(5, {"a rather long entry text", false});
    const CRect bounds = frame.getViewSize();
    // The anchors lie near the right edge, near the bottom edge and in the corner of both. With
    // five long entries, a pop-up that simply started at its anchor would stick out of the frame.
    for (CPoint anchor : {CPoint(195, 10), CPoint(10, 95), CPoint(199, 99)}) {
        PopupMenuView popup(items, anchor, bounds);
        popup.remember();
        const CRect r = popup.getViewSize();
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, bounds.right);
        EXPECT_LE(r.bottom, bounds.bottom);
    }
}

TEST_F(MenuTest, EntriesAreManagedByIndex)
{
    char text[COptionMenu::kMaxEntryLength];
    EXPECT_EQ(menu->getNbEntries(), 5);
    EXPECT_TRUE(menu->getEntry(4, text));
    EXPECT_STREQ(text, "four");
    // Five entries have the indices 0 to 4, so 5 and -1 are the nearest ones to be refused.
    EXPECT_FALSE(menu->getEntry(5, text));
    EXPECT_FALSE(menu->getEntry(-1, text));
    EXPECT_TRUE(menu->isCheckEntry(2));
    EXPECT_FALSE(menu->checkEntry(99, true));
    menu->addEntry("first", 0);
    EXPECT_TRUE(menu->getEntry(0, text));
    EXPECT_STREQ(text, "first");
    // The check belongs to the entry, not to the position: inserting at 0 moves "two" and its
    // check from 2 to 3.
    EXPECT_TRUE(menu->isCheckEntry(3));
    // There are six entries now, so 15 names none of them and the current index is -1.
    menu->setValue(15.0f);
    EXPECT_EQ(menu->getCurrent(), -1);
    menu->removeAllEntry();
    EXPECT_EQ(menu->getNbEntries(), 0);
}

} // namespace
