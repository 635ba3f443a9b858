// The grid switch, shaped as the panel's sync-type selector: 3 columns by 5
// rows of 21 x 9 cells over a numbered strip of 15 pictures, so a pixel's red
// part tells the picture shown.
#include "ControlsTestSupport.h"

#include "CGridSwitch.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Drives a CGridSwitch with scripted mouse input and checks the values reported to the editor, the
// begin and end edit calls reaching the host, and the picture left in the frame buffer. Cells are
// numbered down the columns; cellValue and cellPoint turn a cell number into the value a press
// there reports and a point to press. The fixture's drag scripts a press, its moves and the
// release, then runs the editor's idle, after which the results can be read. Reports and host
// calls pile up, so loops that check them on a shared grid clear them before acting.
constexpr int32_t kTag = 6;
constexpr CRect kGridRect{232, 10, 295, 55};
constexpr CCoord kCellWidth = 21, kCellHeight = 9;
constexpr int32_t kColumns = 3, kRows = 5, kCells = 15;

// The 15 cells lie 1/14 apart, and the added 0.0001 keeps a value just above its cell's lower
// bound, so rounding cannot drop it into the cell before. Cell 14 therefore gives about 1.0001,
// slightly more than 1.
float cellValue(int32_t cell)
{
    return float(cell) / 14.0f + 0.0001f;
}

// The middle of cell k (down the columns).
CPoint cellPoint(int32_t cell)
{
    // Dividing by the row count gives the column and the remainder gives the row: cell 9 is column
    // 1, row 4, so its point is (232 + 21 + 10, 10 + 36 + 4) = (263, 50).
    return {kGridRect.left + (cell / kRows) * kCellWidth + kCellWidth / 2,
            kGridRect.top + (cell % kRows) * kCellHeight + kCellHeight / 2};
}

struct GridSwitchTest : ::testing::Test {
    PanelFixture fx;
    CGridSwitch* grid = nullptr;

    GridSwitchTest()
    {
        CBitmap* strip = numberedStrip(kColumns * kCellWidth, kRows * kCellHeight, kCells);
        grid = fx.add(new CGridSwitch(kGridRect, fx.editor, kTag, kCells, kCellWidth, kCellHeight, kColumns, kRows,
                                      strip, CPoint(0, 0)));
        // Gives up the test's own reference once the grid is built; later draws rely on the grid
        // holding one itself.
        strip->forget();
        fx.editor->idle();
    }
    // The picture shown, if the whole grid shows one.
    int shownPicture() const
    {
        // Compares the red parts of the first and the last pixel, the rectangle's right and bottom
        // being exclusive. If they differ, two pictures are mixed and the result is -1, which
        // matches no cell.
        const int corner = fx.pixel(kGridRect.left, kGridRect.top).red;
        return fx.pixel(kGridRect.right - 1, kGridRect.bottom - 1).red == corner ? corner : -1;
    }
    // Scripts a press at `from` with the buttons, moves through `path` and
    // releases at its end.
    void drag(int32_t buttons, CPoint from, std::initializer_list<CPoint> path)
    {
        fx.mouse().scriptMouse(buttons, from);
        CPoint last = from;
        for (CPoint p : path) {
            fx.mouse().scriptMouse(buttons, p);
            last = p;
        }
        // Buttons 0 at the last point is the release. With an empty path that point is the press
        // itself, which makes the drag a plain click.
        fx.mouse().scriptMouse(0, last);
        fx.editor->idle();
    }
    std::vector<HostCall> gesture() const
    {
        return {{audioMasterBeginEdit, kTag}, {audioMasterEndEdit, kTag}};
    }
};

TEST_F(GridSwitchTest, ShowsThePictureOfTheCellItsValueFallsIn)
{
    // A cell owns its lower bound: 5/14 shows picture 5 and the next smaller float shows 4. Finite
    // values out of range go to the nearest end, but infinity expects picture 0 like NaN, so
    // clamping alone would not pass.
    const float fifth = 5.0f / 14.0f;
    const struct {
        float value;
        int picture;
    } cases[] = {{0.0f, 0},
                 {1.0f, 14},
                 {cellValue(9), 9},
                 {cellValue(14), 14},
                 {fifth, 5},
                 {std::nextafter(fifth, 0.0f), 4},
                 {-3.0f, 0},
                 {7.0f, 14},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases) {
        grid->setValue(c.value);
        fx.editor->idle();
        EXPECT_EQ(shownPicture(), c.picture) << c.value;
    }
}

TEST_F(GridSwitchTest, PressSelectsTheCellUnderTheMouse)
{
    // Counting down puts each press on a different cell from the one before, so a change is due
    // every time.
    for (int32_t cell = kCells - 1; cell >= 0; --cell) {
        fx.editor->reports.clear();
        fx.mouse().scriptClick(cellPoint(cell));
        fx.editor->idle();
        EXPECT_EQ(fx.editor->reports, (std::vector<Report>{{kTag, cellValue(cell)}})) << cell;
        EXPECT_EQ(shownPicture(), cell);
    }
    // The sync grid's 1/4t cell: column 1, row 4.
    fx.mouse().scriptClick({kGridRect.left + 21, kGridRect.top + 36});
    fx.editor->idle();
    // The point pressed, (253, 46), is the top left pixel of its cell, so a cell's left and top
    // edges belong to it: 1 * 5 + 4 = 9.
    EXPECT_EQ(grid->getValue(), 9.0f / 14.0f + 0.0001f);
    EXPECT_EQ(shownPicture(), 9);
}

TEST_F(GridSwitchTest, DraggingBeyondTheGridSelectsItsEdgeCells)
{
    // Column and row are clamped separately. (100, 30) is left of the grid but level with row 2,
    // giving cell 2; (600, 30) keeps that row in column 2, giving 2 * 5 + 2 = 12. (295, 55) is one
    // pixel past the last cell, as right and bottom are exclusive.
    const struct {
        CPoint to;
        int32_t cell;
    } cases[] = {{{100, 30}, 2},  {{260, -50}, 5},  {{600, 30}, 12}, {{260, 250}, 9},
                 {{0, 0}, 0},     {{609, 259}, 14}, {{0, 259}, 4},   {{609, -1}, 10},
                 {{231, 9}, 0},   {{295, 55}, 14}};
    for (const auto& c : cases) {
        // Starting in the middle makes every target a change; clearing afterwards leaves just the
        // drag's own reports and calls.
        grid->setValue(cellValue(7));
        fx.editor->idle();
        fx.editor->reports.clear();
        fx.calls.clear();
        drag(kLButton, cellPoint(7), {c.to});
        const std::vector<Report> expected =
            c.cell == 7 ? std::vector<Report>{} : std::vector<Report>{{kTag, cellValue(c.cell)}};
        EXPECT_EQ(fx.editor->reports, expected) << c.to.x << "," << c.to.y;
        EXPECT_EQ(shownPicture(), c.cell) << c.to.x << "," << c.to.y;
        EXPECT_EQ(fx.gestures(), gesture());
    }
}

TEST_F(GridSwitchTest, DraggingReportsOncePerCellEntered)
{
    const CPoint a = cellPoint(3), b = cellPoint(4);
    // The press and first two moves stay in cell 3, whose rows run from y = 37 to 45; (242, 46) is
    // the first point in cell 4. Moves within a cell, and the repeated point, add no report, while
    // coming back to a cell does.
    drag(kLButton, {a.x - 8, a.y - 3},
         {{a.x - 4, a.y}, {a.x + 9, a.y + 4}, {b.x, b.y - 4}, {b.x + 1, b.y}, {b.x + 1, b.y}, a, {a.x, a.y + 1}, b});
    EXPECT_EQ(fx.editor->reports,
              (std::vector<Report>{{kTag, cellValue(3)}, {kTag, cellValue(4)}, {kTag, cellValue(3)}, {kTag, cellValue(4)}}));
    EXPECT_EQ(fx.gestures(), gesture());
}

TEST_F(GridSwitchTest, ButtonsDecideBetweenTrackingResettingAndNothing)
{
    // Tracking means one gesture pair and the value of the cell under the mouse. Resetting reports
    // the default value without a gesture pair and ignores the later move to cell 12.
    enum class Does { nothing, tracks, resets };
    const struct {
        int32_t buttons;
        Does does;
    } cases[] = {{kRButton, Does::nothing},
                 {kMButton, Does::nothing},
                 {kRButton | kControl, Does::nothing},
                 {kLButton, Does::tracks},
                 {kLButton | kShift, Does::tracks},
                 {kLButton | kAlt, Does::tracks},
                 {kLButton | kRButton, Does::tracks},
                 {kLButton | kControl | kShift, Does::tracks},
                 {kLButton | kControl, Does::resets}};
    for (const auto& c : cases) {
        grid->setValue(cellValue(9));
        fx.editor->idle();
        fx.editor->reports.clear();
        fx.calls.clear();
        // The press lands on the cell already selected, so tracking reports just the move to cell
        // 12. Control resets with the left button alone; adding shift turns the press back into
        // tracking.
        drag(c.buttons, cellPoint(9), {cellPoint(12)});
        switch (c.does) {
        case Does::nothing:
            EXPECT_TRUE(fx.editor->reports.empty()) << c.buttons;
            EXPECT_TRUE(fx.gestures().empty()) << c.buttons;
            EXPECT_EQ(shownPicture(), 9) << c.buttons;
            break;
        case Does::tracks:
            EXPECT_EQ(fx.editor->reports, (std::vector<Report>{{kTag, cellValue(12)}})) << c.buttons;
            EXPECT_EQ(fx.gestures(), gesture()) << c.buttons;
            EXPECT_EQ(shownPicture(), 12) << c.buttons;
            break;
        case Does::resets:
            EXPECT_EQ(fx.editor->reports, (std::vector<Report>{{kTag, 0.0f}})) << c.buttons;
            EXPECT_TRUE(fx.gestures().empty()) << c.buttons;
            EXPECT_EQ(shownPicture(), 0) << c.buttons;
            break;
        }
    }
}

TEST_F(GridSwitchTest, ResetReportsOnlyAChange)
{
    grid->setValue(0.0f);
    fx.editor->idle();
    drag(kLButton | kControl, cellPoint(6), {cellPoint(8)});
    EXPECT_TRUE(fx.editor->reports.empty());
    EXPECT_EQ(grid->getValue(), 0.0f);

    // The reset goes to the control's current default, not to a fixed 0, and is reported because
    // the value differs from it.
    grid->setDefaultValue(cellValue(2));
    drag(kLButton | kControl, cellPoint(6), {});
    EXPECT_EQ(fx.editor->reports, (std::vector<Report>{{kTag, cellValue(2)}}));
    EXPECT_EQ(shownPicture(), 2);
}

TEST_F(GridSwitchTest, DisabledGridIgnoresPresses)
{
    grid->setMouseEnabled(false);
    drag(kLButton, cellPoint(6), {cellPoint(8)});
    EXPECT_TRUE(fx.editor->reports.empty());
    EXPECT_TRUE(fx.gestures().empty());
}

TEST(GridSwitch, OddShapesAndShortStripsStayInBounds)
{
    // Zero cell sizes must not end in a division by zero, and INT_MAX columns times INT_MAX rows
    // does not fit in 32 bits. The strips may also hold fewer pictures than the shape has cells,
    // or none.
    const struct {
        CCoord cellWidth, cellHeight;
        int32_t columns, rows, stripPictures;
    } cases[] = {{21, 9, 0, 0, 2},         {21, 9, 1, 1, 2},     {21, 9, -3, -5, 1},     {0, 0, 3, 5, 15},
                 {-21, -9, 3, 5, 15},      {21, 9, 3, 5, 4},     {21, 9, 3, 5, 0},       {21, 9, INT_MAX, INT_MAX, 3},
                 {INT_MAX, INT_MAX, 3, 5, 1}};
    for (const auto& c : cases) {
        PanelFixture fx;
        CBitmap* strip = c.stripPictures > 0 ? numberedStrip(63, 45, c.stripPictures) : new CBitmap(0, 0);
        auto* grid = fx.add(new CGridSwitch(kGridRect, fx.editor, kTag, 0, c.cellWidth, c.cellHeight, c.columns,
                                            c.rows, strip, CPoint(-5, 1000)));
        strip->forget();
        for (float v : {0.0f, 1.0f, 0.5f, -1.0f, 1e30f}) {
            grid->setValue(v);
            fx.editor->idle();
        }
        // Holds the button from the first cell to points far outside on both sides and back, so
        // clamping runs with each odd shape. Whatever is reported must stay within 0 and 1.0001,
        // the upper limit leaving room for the added 0.0001.
        fx.mouse().scriptMouse(kLButton, cellPoint(0));
        fx.mouse().scriptMouse(kLButton, {-100, -100});
        fx.mouse().scriptMouse(kLButton, {700, 300});
        fx.mouse().scriptMouse(kLButton, cellPoint(14));
        fx.mouse().scriptMouse(0, cellPoint(14));
        fx.editor->idle();
        for (const Report& r : fx.editor->reports)
            EXPECT_TRUE(r.value >= 0.0f && r.value <= 1.0001f) << c.columns << "x" << c.rows;
    }
}

TEST(GridSwitch, AShortStripShowsItsPicturesAndNothingBeyond)
{
    PanelFixture fx;
    CBitmap* strip = numberedStrip(63, 45, 5);
    auto* grid = fx.add(new CGridSwitch(kGridRect, fx.editor, kTag, kCells, kCellWidth, kCellHeight, kColumns,
                                        kRows, strip, CPoint(0, 0)));
    strip->forget();
    grid->setValue(cellValue(4));
    fx.editor->idle();
    EXPECT_EQ(fx.pixel(kGridRect.left, kGridRect.top), (CColor{4, 0, 100}));
    grid->setValue(cellValue(5));
    // Draws the whole frame so that the panel is painted again under the grid; otherwise picture
    // 4's pixels could remain and hide that nothing was drawn for cell 5.
    fx.frame().draw();
    EXPECT_EQ(fx.pixel(kGridRect.left, kGridRect.top), kBlackCColor) << "no picture 5: the panel shows through";
}

} // namespace
