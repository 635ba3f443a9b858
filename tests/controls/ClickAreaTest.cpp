// The click area: one report per left press, whatever else is held, and
// nothing drawn.
#include "ControlsTestSupport.h"

#include "CClickArea.h"

#include <gtest/gtest.h>

namespace {

// Plays a table of button combinations against one area in one frame, checking the editor's
// recorded reports after each press and, at the end, the frame buffer against a copy taken before
// the first.
TEST(ClickArea, ReportsEachLeftPressOnceAndDrawsNothing)
{
    PanelFixture fx;
    auto* area = fx.add(new CClickArea({20, 20, 40, 30}, fx.editor, 401));
    fx.frame().draw();
    const PixelBuffer before = fx.frame().getFrameBuffer();

    const struct {
        int32_t buttons;
        bool reports;
    } cases[] = {{kLButton, true},           {kLButton | kShift, true}, {kLButton | kControl, true},
                 {kLButton | kAlt, true},    {kLButton | kRButton, true}, {kRButton, false},
                 {kMButton, false},          {kRButton | kControl, false}};
    for (const auto& c : cases) {
        // Reports pile up in the shared editor, so each case starts from an empty list.
        fx.editor->reports.clear();
        fx.mouse().scriptMouse(c.buttons, {25, 25});
        fx.mouse().scriptMouse(c.buttons, {60, 60}); // a drag is not tracked
        fx.mouse().scriptMouse(0, {60, 60});
        fx.editor->idle();
        const std::vector<Report> expected = c.reports ? std::vector<Report>{{401, 0.0f}} : std::vector<Report>{};
        EXPECT_EQ(fx.editor->reports, expected) << c.buttons;
    }
    // Without a pending redraw the idle could skip the area, and the comparison would prove
    // nothing about its drawing.
    area->setDirty(true);
    fx.editor->idle();
    EXPECT_TRUE(fx.frame().getFrameBuffer().pixels == before.pixels) << "the area never paints";
}

} // namespace
