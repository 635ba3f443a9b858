// The preset grid: which slots a draw repaints, names cut at their area, the
// click areas, and the slot menu's choices reaching the editor.
#include "ControlsTestSupport.h"

#include "CBitmapPopup.h"
#include "CPresetGrid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

// Checks a CPresetGrid of 16 slots through its pixels and through what reaches the editor. The
// slot helpers compute where a slot's lamp, name and menu button lie, and the tests use them both
// to aim clicks and to compare areas of the frame buffer. To see what a draw touches, a test lets
// earlier drawing finish, covers the grid with kMarker, makes a change and runs idle; a slot whose
// lamp no longer shows the marker was repainted. Clicks on a name arrive as value reports, while
// menu choices arrive separately as a slot and an entry.
constexpr CRect kGridRect(51, 193, 581, 255);
constexpr int32_t kTag = 4;
// Must differ from the first pixel of both lamp pictures, or a repainted slot would look
// untouched.
constexpr CColor kMarker{13, 254, 7};

// Slots run down the columns, four to a column, with 135 pixels between columns and 16 between
// rows. Slot 13 is column 3, row 1: (51 + 405, 193 + 16) = (456, 209).
CPoint corner(int32_t slot)
{
    return {kGridRect.left + slot / 4 * 135, kGridRect.top + slot % 4 * 16};
}
CRect ledRect(int32_t slot)
{
    const CPoint c = corner(slot);
    return {c.x + 2, c.y + 5, c.x + 7, c.y + 10};
}
// The area is 20 pixels high while rows are 16 apart, so it reaches 2 pixels beyond its row at the
// top and at the bottom.
CRect nameTextRect(int32_t slot)
{
    const CPoint c = corner(slot);
    return {c.x + 15, c.y - 2, c.x + 111, c.y + 18};
}
CRect menuButtonRect(int32_t slot)
{
    const CPoint c = corner(slot);
    return {CPoint(c.x + 112, c.y + 1), 12, 14};
}

// A panel holding one grid. The led and menuButton bitmaps are not handed to the grid; they are
// there as references for recognising what it has drawn.
struct GridFixture : PanelFixture {
    BitmapRef background{149};
    BitmapRef menuStrip{153};
    BitmapRef menuPicture{152};
    BitmapRef led{148};
    BitmapRef menuButton{154};
    CPresetGrid* grid;

    GridFixture() { grid = add(new CPresetGrid(kGridRect, editor, kTag, background, menuStrip, menuPicture)); }

    // Paints straight into the frame's draw context without telling the grid, so the marker stays
    // until the grid draws by itself.
    void markGrid()
    {
        CDrawContext* context = frame().getDrawContext();
        context->setFillColor(kMarker);
        context->fillRect(kGridRect);
    }
    // The slots painted since markGrid.
    std::set<int32_t> repaintedSlots() const
    {
        // One pixel per slot, the lamp's top left corner, decides whether the slot was painted.
        std::set<int32_t> slots;
        for (int32_t s = 0; s < CPresetGrid::kSlots; ++s)
            if (pixel(ledRect(s).left, ledRect(s).top) != kMarker)
                slots.insert(s);
        return slots;
    }
    bool ledLit(int32_t slot) const
    {
        // The strip holds two 5 x 5 pictures, unlit at offset 0 and lit at offset 5.
        return showsBitmap(frame().getFrameBuffer(), *led.bitmap, ledRect(slot), {0, 5});
    }
    bool ledUnlit(int32_t slot) const
    {
        return showsBitmap(frame().getFrameBuffer(), *led.bitmap, ledRect(slot), {0, 0});
    }
};

std::set<int32_t> allSlots()
{
    std::set<int32_t> slots;
    for (int32_t s = 0; s < CPresetGrid::kSlots; ++s)
        slots.insert(s);
    return slots;
}

TEST(PresetGrid, DrawRepaintsTheSlotsThatChanged)
{
    // One pending selection repaints the slot left and the slot entered. A second one before the
    // draw, a new name or an explicit request repaints all 16, and selecting the current slot
    // again leaves nothing to draw.
    const struct {
        const char* name;
        bool drawnBefore;
        std::function<void(CPresetGrid&)> change;
        std::set<int32_t> repainted;
        int32_t highlighted;
    } cases[] = {
        {"first draw", false, [](CPresetGrid&) {}, allSlots(), 0},
        {"another slot selected", true, [](CPresetGrid& g) { g.selectEntry(5); }, {0, 5}, 5},
        {"the selected slot selected again", true, [](CPresetGrid& g) { g.selectEntry(0); }, {}, 0},
        {"two selections before a draw", true,
         [](CPresetGrid& g) {
             // Slots 0, 5 and 9 are the ones involved, yet the whole grid is expected to be
             // repainted, so no lamp from an intermediate selection can stay lit.
             g.selectEntry(5);
             g.selectEntry(9);
         },
         allSlots(), 9},
        {"a name replaced", true, [](CPresetGrid& g) { g.setEntryName(3, "Bass"); }, allSlots(), 0},
        {"another slot selected and every slot marked", true,
         [](CPresetGrid& g) {
             g.selectEntry(5);
             g.repaintAllEntries();
         },
         allSlots(), 5},
        {"slots out of range", true,
         [](CPresetGrid& g) {
             // Covers both sides of the range, 16 being the first number past the last slot. Such
             // calls are ignored without marking the grid dirty.
             for (int32_t slot : {-1, 16, 1000}) {
                 g.selectEntry(slot);
                 g.setEntryName(slot, "x");
                 g.refreshEntry(slot);
             }
         },
         {}, 0},
    };
    for (const auto& c : cases) {
        GridFixture fx;
        if (c.drawnBefore)
            fx.editor->idle();
        // Marking has to follow the idle, since a draw still pending would paint over the marker
        // and count every slot as changed.
        fx.markGrid();
        c.change(*fx.grid);
        // Checked before the idle, which draws the grid.
        EXPECT_EQ(fx.grid->isDirty(), !c.repainted.empty()) << c.name;
        fx.editor->idle();
        EXPECT_EQ(fx.repaintedSlots(), c.repainted) << c.name;
        for (int32_t s : c.repainted)
            EXPECT_TRUE(s == c.highlighted ? fx.ledLit(s) : fx.ledUnlit(s)) << c.name << ", slot " << s;
    }
}

TEST(PresetGrid, RefreshEntryRepaintsEveryNameAtOnceAndKeepsTheSelection)
{
    GridFixture fx;
    fx.grid->selectEntry(7);
    fx.editor->idle();
    fx.markGrid();
    fx.grid->setEntryName(3, "Pasted");
    // The set of painted slots is read before any idle, so refreshEntry has to draw by itself.
    // Refreshing slot 3 must not move the highlight away from slot 7.
    fx.grid->refreshEntry(3);
    EXPECT_EQ(fx.repaintedSlots(), allSlots()) << "drawn without waiting for the idle";
    fx.editor->idle();
    for (int32_t s = 0; s < CPresetGrid::kSlots; ++s)
        EXPECT_TRUE(s == 7 ? fx.ledLit(s) : fx.ledUnlit(s)) << s;
}

TEST(PresetGrid, SelectionsFromAnotherThreadLeaveOnlyTheLastOneHighlighted)
{
    GridFixture fx;
    fx.editor->idle();
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int32_t i = 0; i < 5000; ++i) {
            // As 7 and 16 share no factor, the selections run through all 16 slots, 0, 7, 14, 5
            // and so on, while the other thread is drawing.
            fx.grid->selectEntry(i * 7 % 16);
            fx.grid->setEntryName(i % 16, i % 2 ? "Odd" : "Even");
            std::this_thread::yield();
        }
        fx.grid->selectEntry(11);
        done = true;
    });
    while (!done)
        fx.editor->idle();
    audio.join();
    // The last selection may come after the loop's final draw, so one more idle is needed once the
    // thread has ended. Any lamp other than 11 still lit then means a change was lost between the
    // threads.
    fx.editor->idle();
    for (int32_t s = 0; s < CPresetGrid::kSlots; ++s)
        EXPECT_TRUE(s == 11 ? fx.ledLit(s) : fx.ledUnlit(s)) << s;
}

TEST(PresetGrid, ANameIsCutAtItsTextArea)
{
    GridFixture fx;
    fx.editor->idle();
    fx.grid->setEntryName(5, "");
    fx.editor->idle();
    // A copy of the state with an empty name, to set against the later one; the old name is
    // cleared first so that its pixels do not count as differences.
    const PixelBuffer empty = fx.frame().getFrameBuffer();
    const std::string longName(300, 'W');
    fx.grid->setEntryName(5, longName.c_str());
    fx.editor->idle();
    const PixelBuffer& named = fx.frame().getFrameBuffer();
    const CRect text = nameTextRect(5);
    // Leaving out the name's area, no pixel may change, so 300 wide letters must not spill into
    // the menu button or the next column. The check after it looks at the last 6 columns of that
    // area, so cutting the name too early fails as well.
    EXPECT_EQ(countDifferences(named, empty, named.bounds(), text), 0);
    EXPECT_GT(countDifferences(named, empty, {text.right - 6, text.top, text.right, text.bottom}), 0)
        << "the text runs up to the edge";
}

TEST(PresetGrid, AClickInsideANameReportsItsSlot)
{
    // The area that reacts runs from 11 to 107 across and from 2 to 13 down, counted from the
    // slot's corner, which is narrower than the area the text is drawn in. It takes the left
    // button without modifiers, and the value reported is the slot number itself, not a fraction.
    const struct {
        CPoint where;
        int32_t buttons;
        std::optional<int32_t> slot;
    } cases[] = {
        {{corner(0).x + 50, corner(0).y + 7}, kLButton, 0}, // the current program reports too
        {{corner(6).x + 11, corner(6).y + 2}, kLButton, 6},
        {{corner(6).x + 107, corner(6).y + 13}, kLButton, 6},
        {{corner(15).x + 60, corner(15).y + 8}, kLButton, 15},
        {{corner(6).x + 10, corner(6).y + 7}, kLButton, std::nullopt}, // the edges are outside
        {{corner(6).x + 108, corner(6).y + 7}, kLButton, std::nullopt},
        {{corner(6).x + 50, corner(6).y + 1}, kLButton, std::nullopt},
        {{corner(6).x + 50, corner(6).y + 14}, kLButton, std::nullopt},
        {{corner(6).x + 130, corner(6).y + 7}, kLButton, std::nullopt}, // between columns
        {{corner(6).x + 50, corner(6).y + 7}, kRButton, std::nullopt},
        {{corner(6).x + 50, corner(6).y + 7}, kLButton | kShift, std::nullopt},
    };
    for (const auto& c : cases) {
        GridFixture fx;
        fx.mouse().scriptClick(c.where, c.buttons);
        fx.editor->idle();
        const std::vector<Report> expected =
            c.slot ? std::vector<Report>{{kTag, float(*c.slot)}} : std::vector<Report>{};
        EXPECT_EQ(fx.editor->reports, expected) << c.where.x << "," << c.where.y;
        EXPECT_EQ(fx.editor->popupsAdded, 0) << c.where.x << "," << c.where.y;
        // A value other than 0 does not turn the grid into a splash screen's overlay.
        EXPECT_FALSE(fx.grid->isOverlay());
        EXPECT_TRUE(fx.grid->getDrawArea() == kGridRect);
    }
}

TEST(PresetGrid, TheSlotMenuTellsTheEditorWhatWasChosen)
{
    // Slot 0's menu opens at (171, 200); slot 13's crosses the panel's right
    // and bottom edges and opens at (501, 164). Both are 71 x 52.
    const struct {
        int32_t slot;
        CRect popup;
        CPoint release;
        std::optional<PresetMenuEntry> chosen;
    } cases[] = {
        {0, {171, 200, 242, 252}, {200, 205}, PresetMenuEntry::copy},
        {0, {171, 200, 242, 252}, {200, 220}, PresetMenuEntry::paste},
        {0, {171, 200, 242, 252}, {200, 230}, PresetMenuEntry::loadFile},
        {0, {171, 200, 242, 252}, {200, 252}, PresetMenuEntry::saveFile},
        {0, {171, 200, 242, 252}, {400, 100}, std::nullopt},
        {13, {501, 164, 572, 216}, {540, 176}, PresetMenuEntry::copy},
        {13, {501, 164, 572, 216}, {540, 177}, PresetMenuEntry::paste},
        {13, {501, 164, 572, 216}, {540, 202}, PresetMenuEntry::loadFile},
        {13, {501, 164, 572, 216}, {540, 203}, PresetMenuEntry::saveFile},
        {13, {501, 164, 572, 216}, {500, 203}, std::nullopt},
    };
    for (const auto& c : cases) {
        GridFixture fx;
        fx.usePanelBackground();
        fx.frame().draw();
        const PixelBuffer before = fx.frame().getFrameBuffer();
        // The button and the menu overlap, for slot 0 between (171, 200) and (175, 208). The
        // pressed picture is therefore checked outside the menu, and the restored panel outside
        // the button.
        const CRect button = menuButtonRect(c.slot);
        const CPoint press(corner(c.slot).x + 118, corner(c.slot).y + 7);
        fx.mouse().scriptMouse(kLButton, press);
        fx.mouse().scriptMouse(kLButton, c.release);
        fx.mouse().scriptMouse(0, c.release);
        fx.editor->idle();

        const std::string name = std::to_string(c.slot) + " at " + std::to_string(c.release.x) + "," +
                                 std::to_string(c.release.y);
        const std::vector<StandInEditor::MenuChoice> expected =
            c.chosen ? std::vector<StandInEditor::MenuChoice>{{c.slot, *c.chosen}}
                     : std::vector<StandInEditor::MenuChoice>{};
        EXPECT_EQ(fx.editor->menuChoices, expected) << name;
        // Using the menu must not select the slot, so no value report may accompany the choice.
        EXPECT_TRUE(fx.editor->reports.empty()) << name;
        EXPECT_EQ(fx.editor->popupsAdded, 1) << name;
        EXPECT_EQ(fx.editor->popupsRemoved, 1) << name;
        const std::vector<HostCall> gestures = {{audioMasterBeginEdit, kPopupTag}, {audioMasterEndEdit, kPopupTag}};
        EXPECT_EQ(fx.editor->controlGestures, gestures) << name;
        EXPECT_TRUE(fx.gestures().empty()) << "tag 4111 names no parameter: hosts never see it";

        EXPECT_GT(countDifferences(fx.editor->lastLoopBuffer, before, c.popup), 1000) << name << ": menu shown";
        EXPECT_TRUE(showsBitmap(fx.editor->bufferWhenPopupRemoved, *fx.menuButton.bitmap, button, {0, 14}, c.popup))
            << name << ": button pressed while the menu is up";
        EXPECT_EQ(countDifferences(fx.editor->bufferWhenPopupRemoved, before, c.popup, button), 0)
            << name << ": panel under the menu restored";
        EXPECT_TRUE(showsBitmap(fx.frame().getFrameBuffer(), *fx.menuButton.bitmap, button, {0, 0}))
            << name << ": button normal afterwards";
        const PixelBuffer& after = fx.frame().getFrameBuffer();
        // With the button back to normal, nothing else on the panel may differ from before the
        // press, which also rules out a moved highlight.
        EXPECT_EQ(countDifferences(after, before, after.bounds(), button), 0) << name;
    }
}

} // namespace
