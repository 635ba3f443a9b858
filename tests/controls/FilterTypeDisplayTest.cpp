// The filter-type display: a left or right press alone opens a menu of the
// long names at the press point, with the current type checked; the menu
// reports the choice under the display's tag. The read-only text field under
// it ignores every press.
#include "ControlsTestSupport.h"

#include "CFilterTypeDisplay.h"
#include "COptionMenu.h"
#include "PopupMenuView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr const char* kLongNames[] = {
    "RBJ audio EQ biquad filter LP",
    "Stilson/Smith Moog VCF 24dB reso LP (Variation 1)",
    "Stilson/Smith Moog VCF 24dB reso LP",
    "Stilson/Smith Moog VCF 24dB reso LP (mad dentist Variation)",
    "reso LP (Paul Kellet)",
    "State variable filter LP  (Double Sampled)",
    "tweaked biquad LP",
    "tweaked biquad HP",
    "Zoelzer biquad LP",
    "RBJ audio EQ biquad filter BP",
    "RBJ audio EQ biquad filter HP",
    "Stilson/Smith Moog VCF 6dB reso BP",
    "Stilson/Smith Moog VCF 6dB reso HP",
    "State variable filter BP  (Double Sampled)",
    "State variable filter HP  (Double Sampled)",
};
constexpr int32_t kTag = 46;
constexpr CRect kDisplayRect{10, 10, 51, 26};
// Near the top-left corner, so the whole menu fits below and right of it.
constexpr CPoint kPress{20, 12};

// Where entry i of a menu opened at the press point lies, right of the
// display: a press released without leaving the display only opens the menu.
CPoint entryPoint(int32_t i)
{
    return {kDisplayRect.right + 10,
            kPress.y + PopupMenuView::kBorder + i * PopupMenuView::kRowHeight + PopupMenuView::kRowHeight / 2};
}

// Scripts a press with the buttons, a drag to entry i and the release there.
void pressAndChoose(PanelFixture& fx, int32_t buttons, int32_t entry)
{
    fx.mouse().scriptMouse(buttons, kPress);
    fx.mouse().scriptMouse(buttons, entryPoint(entry));
    fx.mouse().scriptMouse(0, entryPoint(entry));
    fx.editor->idle();
}

std::string textOf(const CTextEdit& edit)
{
    char text[CParamDisplay::kStringSize];
    edit.getText(text);
    return text;
}

// Records what the menu reports and what it held at that moment.
struct MenuProbe : CControlListener {
    struct Seen {
        Report report;
        std::vector<std::string> entries;
        std::vector<int32_t> checked;
    };
    void valueChanged(CDrawContext*, CControl* control) override
    {
        Seen s{{control->getTag(), control->getValue()}, {}, {}};
        if (auto* menu = dynamic_cast<COptionMenu*>(control))
            for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
                char text[COptionMenu::kMaxEntryLength];
                menu->getEntry(i, text);
                s.entries.push_back(text);
                if (menu->isCheckEntry(i))
                    s.checked.push_back(i);
            }
        seen.push_back(s);
    }
    std::vector<Seen> seen;
};

struct FilterTypeDisplayTest : ::testing::Test {
    PanelFixture fx;
    CFilterTypeDisplay* display(CControlListener* listener)
    {
        return fx.add(new CFilterTypeDisplay(kDisplayRect, listener, kTag, "RBJ LP", nullptr, 0, kLongNames));
    }
};

TEST_F(FilterTypeDisplayTest, OnlyALeftOrRightPressAloneOpensTheMenu)
{
    auto* shown = display(fx.editor);
    shown->setValue(2.0f);
    const int32_t views = fx.frame().getNbViews();
    const struct {
        int32_t buttons;
        bool opens;
    } cases[] = {{kLButton, true},
                 {kRButton, true},
                 {kMButton, false},
                 {kLButton | kRButton, false},
                 {kLButton | kShift, false},
                 {kLButton | kControl, false},
                 {kLButton | kAlt, false},
                 {kRButton | kShift, false},
                 {kRButton | kControl, false}};
    for (const auto& c : cases) {
        fx.editor->reports.clear();
        pressAndChoose(fx, c.buttons, 5);
        const std::vector<Report> expected = c.opens ? std::vector<Report>{{kTag, 5.0f}} : std::vector<Report>{};
        EXPECT_EQ(fx.editor->reports, expected) << c.buttons;
        EXPECT_EQ(fx.frame().getNbViews(), views) << c.buttons;
    }
    EXPECT_EQ(shown->getValue(), 2.0f) << "the display waits for the editor to apply the choice";
    EXPECT_EQ(textOf(*shown), "RBJ LP");
    EXPECT_TRUE(fx.gestures().empty());
}

TEST_F(FilterTypeDisplayTest, MenuChecksTheTypeTheValueTruncatesToAndReportsAnyChoice)
{
    MenuProbe probe;
    auto* shown = display(&probe);
    const float huge = 1e30f;
    const struct {
        float value;
        int32_t chosen;
        std::vector<int32_t> checked;
    } cases[] = {
        {3.0f, 3, {3}}, // the checked entry still reports
        {0.0f, 14, {0}},
        {14.0f, 0, {14}},
        {7.9f, 2, {7}},
        {14.99f, 1, {14}},
        {-0.5f, 1, {0}}, // truncated toward zero
        {-1.0f, 1, {}},
        {15.0f, 1, {}},
        {huge, 4, {}},
        {-huge, 4, {}},
        {std::numeric_limits<float>::quiet_NaN(), 4, {0}}, // the control keeps a NaN as 0
    };
    const std::vector<std::string> names(std::begin(kLongNames), std::end(kLongNames));
    for (const auto& c : cases) {
        probe.seen.clear();
        shown->setValue(c.value);
        const float stored = shown->getValue();
        pressAndChoose(fx, kLButton, c.chosen);
        ASSERT_EQ(probe.seen.size(), 1u) << c.value;
        EXPECT_EQ(probe.seen[0].report, (Report{kTag, float(c.chosen)})) << c.value;
        EXPECT_EQ(probe.seen[0].entries, names) << c.value;
        EXPECT_EQ(probe.seen[0].checked, c.checked) << c.value;
        EXPECT_EQ(shown->getValue(), stored) << c.value;
    }
}

TEST_F(FilterTypeDisplayTest, AClickOnTheDisplayOnlyOpensTheMenuTheNextClickChooses)
{
    display(fx.editor);
    // Released on the display, over the first entry of the menu that now covers it.
    const CPoint stillOnDisplay{kPress.x + 4, kPress.y + 4};
    ASSERT_TRUE(kDisplayRect.pointInside(stillOnDisplay));
    for (int32_t buttons : {kLButton, kRButton}) {
        fx.editor->reports.clear();
        fx.mouse().scriptMouse(buttons, kPress);
        fx.mouse().scriptMouse(0, stillOnDisplay);
        fx.mouse().scriptClick(entryPoint(3));
        fx.editor->idle();
        EXPECT_EQ(fx.editor->reports, (std::vector<Report>{{kTag, 3.0f}})) << buttons;
    }
}

TEST_F(FilterTypeDisplayTest, DismissingReportsNothingAndNoMenuStaysBehind)
{
    display(fx.editor)->setValue(6.0f);
    fx.editor->idle();
    const int32_t views = fx.frame().getNbViews();
    const PixelBuffer before = fx.frame().getFrameBuffer();
    for (int round = 0; round < 40; ++round) {
        // Released beside the entries, the menu stays open; a press outside
        // it, or the pointer going away, closes it without a choice.
        fx.mouse().scriptClick(kPress, round % 2 ? kLButton : kRButton);
        if (round % 4 < 2)
            fx.mouse().scriptClick({600, 250});
        fx.editor->idle();
        ASSERT_EQ(fx.frame().getNbViews(), views) << round;
        pressAndChoose(fx, kLButton, round % 15);
        ASSERT_EQ(fx.frame().getNbViews(), views) << round;
    }
    ASSERT_EQ(fx.editor->reports.size(), 40u);
    for (int round = 0; round < 40; ++round)
        EXPECT_EQ(fx.editor->reports[size_t(round)], (Report{kTag, float(round % 15)}));
    EXPECT_TRUE(fx.frame().getFrameBuffer().pixels == before.pixels) << "the panel is repainted where the menu was";
}

TEST(ReadOnlyTextEdit, IgnoresEveryPress)
{
    PanelFixture fx;
    auto* edit = fx.add(new CReadOnlyTextEdit(kDisplayRect, fx.editor, kTag, "RBJ LP", nullptr, 0));
    const int32_t views = fx.frame().getNbViews();
    for (int32_t buttons : std::initializer_list<int32_t>{kLButton, kRButton, kMButton, kLButton | kControl, kLButton | kShift}) {
        fx.mouse().scriptMouse(buttons, kPress);
        fx.mouse().scriptMouse(buttons, {200, 100});
        fx.mouse().scriptMouse(0, {200, 100});
        fx.editor->idle();
    }
    EXPECT_TRUE(fx.editor->reports.empty());
    EXPECT_EQ(fx.frame().getNbViews(), views);
    EXPECT_EQ(edit->getValue(), 0.0f);
    EXPECT_EQ(textOf(*edit), "RBJ LP");
}

} // namespace
