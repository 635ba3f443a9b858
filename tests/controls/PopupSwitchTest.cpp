// The pop-up switch: stepping with the right button, its frames, and the
// pop-up a left press opens — which entry a release chooses, and the panel
// left exactly as it was.
#include "ControlsTestSupport.h"

#include "CBitmapPopup.h"
#include "CPopupSwitch.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The first LFO shape selector.
constexpr CRect kSwitchRect(165, 10, 186, 23);
// Value reports carry this tag, whereas the edit gestures around an open pop-up carry kPopupTag.
constexpr int32_t kTag = 12;
// A press here puts the 85 x 52 pop-up at (172, 15)-(257, 67).
constexpr CPoint kPress(170, 15);
// Its 52 pixels of height hold four entries of 13, so entry k starts at top + 13 * k: entry 2
// starts at y = 15 + 26 = 41.
constexpr CRect kPopupRect(172, 15, 257, 67);

// A panel holding one four-state switch. The bitmap members are initialised before the
// constructor's body runs, so they are ready when the control is built; ownStrip also serves as
// the reference for checking which frame is shown.
struct SwitchFixture : PanelFixture {
    BitmapRef popupStrip{150};
    BitmapRef ownStrip{146};
    BitmapRef popupPicture{151};
    CPopupSwitch* control;

    SwitchFixture() { control = add(new CPopupSwitch(kSwitchRect, editor, kTag, 4, popupStrip, ownStrip, popupPicture)); }

    // A left press at kPress, held over the path, released at its last point.
    void pressAlong(const std::vector<CPoint>& path)
    {
        mouse().scriptMouse(kLButton, kPress);
        for (const CPoint& p : path)
            mouse().scriptMouse(kLButton, p);
        // With no path the release happens at (170, 15), two pixels left of the pop-up, so nothing
        // is chosen.
        mouse().scriptMouse(0, path.empty() ? kPress : path.back());
        editor->idle();
    }
};

TEST(PopupSwitch, RightClickStepsThroughTheStatesAndWraps)
{
    SwitchFixture fx;
    // Four states lie a third apart. The fourth click wraps from 1 to 0 and the fifth shows that
    // stepping goes on from there; all five reports must arrive, in order, after a single idle.
    for (int i = 0; i < 5; ++i)
        fx.mouse().scriptClick({170, 15}, kRButton);
    fx.editor->idle();
    const std::vector<Report> expected = {
        {kTag, 1.0f / 3.0f}, {kTag, 2.0f / 3.0f}, {kTag, 1.0f}, {kTag, 0.0f}, {kTag, 1.0f / 3.0f}};
    EXPECT_EQ(fx.editor->reports, expected);
}

TEST(PopupSwitch, OtherButtonStatesDoNothing)
{
    // The cast gives the list one element type, which a loop over a braced list needs.
    for (int32_t buttons : {kRButton | kShift, int32_t(kMButton), kLButton | kControl, kLButton | kRButton, kLButton | kAlt}) {
        SwitchFixture fx;
        fx.mouse().scriptMouse(buttons, kPress);
        // (200, 40) would lie on entry 1 if a pop-up had opened, (40 - 15) / 13 being 1, so a
        // wrongly accepted press would show up as a report of 1/3.
        fx.mouse().scriptMouse(buttons, {200, 40});
        fx.mouse().scriptMouse(0, {200, 40});
        fx.editor->idle();
        EXPECT_TRUE(fx.editor->reports.empty()) << buttons;
        EXPECT_EQ(fx.editor->popupsAdded, 0) << buttons;
        EXPECT_EQ(fx.control->getValue(), 0.0f) << buttons;
    }
}

TEST(PopupSwitch, ShowsTheFrameOfItsValue)
{
    // The frame is the value times 3, rounded down: 0.3333 still shows frame 0, while 1/3 shows
    // frame 1. Too large a value is written back as 1 once drawn, but a negative one shows frame 0
    // and keeps its value.
    const struct {
        float value;
        int32_t frame;
        float valueAfterDraw;
    } cases[] = {{0.0f, 0, 0.0f},         {0.3333f, 0, 0.3333f},    {1.0f / 3.0f, 1, 1.0f / 3.0f},
                 {0.5f, 1, 0.5f},         {2.0f / 3.0f, 2, 2.0f / 3.0f}, {1.0f, 3, 1.0f},
                 {1.5f, 3, 1.0f},         {-0.5f, 0, -0.5f}};
    SwitchFixture fx;
    for (const auto& c : cases) {
        fx.control->setValue(c.value);
        fx.editor->idle();
        EXPECT_TRUE(showsBitmap(fx.frame().getFrameBuffer(), *fx.ownStrip.bitmap, kSwitchRect, {0, c.frame * 13}))
            << c.value;
        EXPECT_EQ(fx.control->getValue(), c.valueAfterDraw) << c.value;
    }
}

TEST(PopupSwitch, LeftPressChoosesTheEntryUnderTheMouseAtRelease)
{
    const CCoord x = 200, top = kPopupRect.top;
    // Only the release point decides, so passing over an entry chooses nothing. The right and
    // bottom edges count as inside: top + 52 would divide to entry 4 but must give the last one,
    // 3.
    const struct {
        std::vector<CPoint> path;
        std::optional<float> chosen;
    } cases[] = {
        {{{x, top}}, 0.0f},
        {{{x, top + 12}}, 0.0f},
        {{{x, top + 13}}, 1.0f / 3.0f},
        {{{x, top + 25}}, 1.0f / 3.0f},
        {{{x, top + 26}}, 2.0f / 3.0f},
        {{{x, top + 38}}, 2.0f / 3.0f},
        {{{x, top + 39}}, 1.0f},
        {{{x, top + 52}}, 1.0f}, // the bottom edge counts as inside
        {{{x, top + 53}}, std::nullopt},
        {{{x, top - 1}}, std::nullopt},
        {{{kPopupRect.right, top + 20}}, 1.0f / 3.0f},
        {{{kPopupRect.right + 1, top + 20}}, std::nullopt},
        {{{kPopupRect.left, top + 20}}, 1.0f / 3.0f},
        {{{kPopupRect.left - 1, top + 20}}, std::nullopt},
        {{}, std::nullopt},                           // released at once
        {{{x, top + 5}, {400, 200}}, std::nullopt},   // moved off before the release
        {{{400, 200}, {x, top + 30}}, 2.0f / 3.0f},
    };
    for (const auto& c : cases) {
        SwitchFixture fx;
        // Starts on entry 1, so the cases choosing 1/3 show that picking the current entry is
        // still reported, and those choosing nothing show that the value is kept.
        fx.control->setValue(1.0f / 3.0f);
        fx.pressAlong(c.path);
        const std::string where = c.path.empty() ? "none" : std::to_string(c.path.back().x) + "," +
                                                                 std::to_string(c.path.back().y);
        const std::vector<Report> expected =
            c.chosen ? std::vector<Report>{{kTag, *c.chosen}} : std::vector<Report>{};
        EXPECT_EQ(fx.editor->reports, expected) << where;
        EXPECT_EQ(fx.control->getValue(), c.chosen.value_or(1.0f / 3.0f)) << where;
        EXPECT_EQ(fx.editor->popupsAdded, 1) << where;
        EXPECT_EQ(fx.editor->popupsRemoved, 1) << where;
        // The switch is the one view left, so the pop-up has been taken out of the frame whether
        // or not an entry was chosen.
        EXPECT_EQ(fx.frame().getNbViews(), 1) << where;
        const std::vector<HostCall> gestures = {{audioMasterBeginEdit, kPopupTag}, {audioMasterEndEdit, kPopupTag}};
        EXPECT_EQ(fx.editor->controlGestures, gestures) << where;
        EXPECT_TRUE(fx.gestures().empty()) << "tag 4111 names no parameter: hosts never see it";
    }
}

TEST(PopupSwitch, ThePanelUnderThePopupComesBackExactly)
{
    const struct {
        const char* name;
        CPoint release;
        CRect changesAfterwards; // where the panel may differ once the switch shows its new value
    } cases[] = {{"released outside", {400, 200}, CRect()}, {"entry chosen", {200, 45}, kSwitchRect}};
    for (const auto& c : cases) {
        SwitchFixture fx;
        fx.usePanelBackground();
        fx.frame().draw();
        // A copy, because the frame buffer itself changes with the draws that follow.
        const PixelBuffer before = fx.frame().getFrameBuffer();
        fx.pressAlong({{200, 20}, c.release});

        // The pop-up covers 85 * 52 = 4420 pixels; more than 1000 of them changing shows that it
        // was really drawn, without which the checks for a restored panel would prove nothing.
        EXPECT_GT(countDifferences(fx.editor->lastLoopBuffer, before, kPopupRect), 1000) << c.name << ": shown";
        const CRect everything = before.bounds();
        // Taken as the pop-up is removed, before the switch shows its new value, so not even
        // kSwitchRect may differ yet, in the buffer or on the screen.
        EXPECT_EQ(countDifferences(fx.editor->bufferWhenPopupRemoved, before, everything), 0) << c.name;
        EXPECT_EQ(countDifferences(fx.editor->screenWhenPopupRemoved, before, everything), 0) << c.name;
        fx.editor->idle();
        // The last argument is left out of the comparison. Releasing at (200, 45) chooses entry 2,
        // as 30 / 13 is 2, so the switch's own area may change; for the release outside, the empty
        // rectangle excuses nothing.
        EXPECT_EQ(countDifferences(fx.frame().getFrameBuffer(), before, everything, c.changesAfterwards), 0)
            << c.name;
        EXPECT_EQ(countDifferences(fx.mouse().getScreen(), before, everything, c.changesAfterwards), 0) << c.name;
    }
}

} // namespace
