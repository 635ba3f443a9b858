/*
 * Keeps 16 names and the selected slot in atomics, so that other threads can change them while the
 * GUI thread draws. The setters store their data first and raise contentChanged last; isDirty
 * reports that flag, and draw then repaints either all the slots or just the two touched by a new
 * selection. A click on a name only reports the slot to the listener: the highlight moves when
 * selectEntry is called. A click on a slot's button runs a pop-up menu and passes the choice to
 * the editor.
 */
#include "CPresetGrid.h"

#include "BitmapPopupSession.h"
#include "CFrame.h"
#include "MouseButtons.h"
#include "PanelEditor.h"

namespace {

// The grid's own pictures: the LED (unlit over lit) and the pressed menu
// button (normal over pressed).
constexpr int32_t kLedBitmap = 148;
constexpr int32_t kMenuButtonBitmap = 154;

// Slot s lies in column s / 4, row s % 4; positions are from the slot's
// corner (column * 135, row * 16) within the grid.
constexpr int32_t kRowsPerColumn = 4;
constexpr CCoord kColumnStep = 135;
constexpr CCoord kRowStep = 16;
constexpr CPoint kNameFieldAt{10, 1};
constexpr CRect kLedArea{2, 5, 7, 10};
constexpr CRect kNameTextArea{15, -2, 111, 18};
constexpr CPoint kMenuButtonAt{112, 1};
// Click areas, edges excluded: the name, then the menu button, across; both
// between these two rows.
constexpr CCoord kNameClickLeft = 10;
constexpr CCoord kNameClickRight = 108;
constexpr CCoord kButtonClickLeft = 108;
constexpr CCoord kButtonClickRight = 126;
constexpr CCoord kClickTop = 1;
constexpr CCoord kClickBottom = 14;

constexpr CColor kNameColor{30, 30, 30};
constexpr CColor kHighlightedNameColor{0, 0, 0};

// The slot menu reports 0, 1/3, 2/3 or 1, top to bottom.
constexpr int32_t kMenuEntries = 4;
constexpr float kCopyBelow = 0.3333f;
constexpr float kPasteBelow = 0.666f;
constexpr float kLoadFileBelow = 0.9f;

// The limits lie just below 1/3, 2/3 and 1, so a rounded value still lands on its own entry:
// 0.33333 is not below 0.3333 and gives paste. The caller has to sort out kNoEntry beforehand.
PresetMenuEntry menuEntryFor(float choice)
{
    if (choice < kCopyBelow)
        return PresetMenuEntry::copy;
    if (choice < kPasteBelow)
        return PresetMenuEntry::paste;
    if (choice < kLoadFileBelow)
        return PresetMenuEntry::loadFile;
    return PresetMenuEntry::saveFile;
}

bool isSlot(int32_t slot)
{
    return slot >= 0 && slot < CPresetGrid::kSlots;
}

CPoint slotCorner(const CRect& grid, int32_t slot)
{
    // The division comes first and drops the remainder: slot 6 is in column 1, row 2, at 135, 32
    // from the grid's corner.
    return {grid.left + slot / kRowsPerColumn * kColumnStep, grid.top + slot % kRowsPerColumn * kRowStep};
}

// An area given from a slot's corner, in frame coordinates.
CRect placed(CRect area, const CPoint& corner)
{
    return area.offset(corner.x, corner.y);
}

} // namespace

CPresetGrid::CPresetGrid(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                         CBitmap* menuStrip, CBitmap* menuPicture)
    : CSplashScreen(size, listener, tag, background, CRect(), CPoint(0, 0)), led(new CBitmap(kLedBitmap)),
      menuButton(new CBitmap(kMenuButtonBitmap)), menuStrip(menuStrip), menuPicture(menuPicture)
{
    if (menuStrip)
        menuStrip->remember();
    if (menuPicture)
        menuPicture->remember();
    for (AtomicText& name : names)
        name.store("Init");
}

CPresetGrid::~CPresetGrid()
{
    // These two were created by the constructor, so they are released without a null check; the
    // menu bitmaps are shared and may be null.
    led->forget();
    menuButton->forget();
    if (menuStrip)
        menuStrip->forget();
    if (menuPicture)
        menuPicture->forget();
}

void CPresetGrid::setEntryName(int32_t slot, const char* name)
{
    if (!isSlot(slot))
        return;
    names[slot].store(name);
    contentChanged.store(true);
}

void CPresetGrid::selectEntry(int32_t slot)
{
    if (!isSlot(slot))
        return;
    // Going from slot 3 to 5 leaves 3 in previous, so the next draw repaints only 3 and 5. If 7 is
    // selected before that draw, previous still holds 3 when 5 is put in, and everything is
    // repainted.
    const int32_t old = selected.exchange(slot);
    if (old == slot)
        return;
    // A slot still waiting to lose its highlight would keep it if it were
    // forgotten here: repaint them all instead.
    if (previous.exchange(old) != kNone)
        fullRepaint.store(true);
    contentChanged.store(true);
}

void CPresetGrid::repaintAllEntries()
{
    fullRepaint.store(true);
    contentChanged.store(true);
}

void CPresetGrid::refreshEntry(int32_t slot)
{
    if (!isSlot(slot) || !frame)
        return;
    // With nothing selected, selecting the slot leaves no single slot to
    // repaint, so the draw now repaints them all.
    const int32_t remembered = selected.exchange(kNone);
    // The slot is highlighted for the draw that the idle call brings about. Selecting the
    // remembered slot afterwards moves the highlight back at the following draw, unless it is the
    // same slot.
    selectEntry(slot);
    frame->doIdleStuff();
    selectEntry(remembered);
}

bool CPresetGrid::isDirty() const
{
    return CSplashScreen::isDirty() || contentChanged.load();
}

void CPresetGrid::draw(CDrawContext* context)
{
    // Cleared before anything is read: a change arriving during the drawing raises it again and
    // gets a draw of its own.
    contentChanged.store(false);
    setDirty(false);
    const int32_t stale = previous.exchange(kNone);
    // The exchange stands first so that the flag is cleared even when stale is kNone. A new name
    // alone leaves previous at kNone, and that is how it comes to be repainted.
    if (fullRepaint.exchange(false) || stale == kNone) {
        for (int32_t slot = 0; slot < kSlots; ++slot)
            paintSlot(context, slot, false);
    } else if (isSlot(stale)) {
        paintSlot(context, stale, false);
    }
    const int32_t current = selected.load();
    if (isSlot(current))
        paintSlot(context, current, true);
}

void CPresetGrid::paintSlot(CDrawContext* context, int32_t slot, bool highlighted) const
{
    const CPoint corner = slotCorner(size, slot);
    if (pBackground) {
        const CCoord half = pBackground->getHeight() / 2;
        pBackground->draw(context, placed(CRect(kNameFieldAt, pBackground->getWidth(), half), corner),
                          CPoint(0, highlighted ? half : 0));
    }
    led->draw(context, placed(kLedArea, corner), CPoint(0, highlighted ? led->getHeight() / 2 : 0));

    // Works on a copy, since another thread may store a new name while the text is being drawn.
    char name[AtomicText::kCapacity];
    names[slot].load(name);
    context->setFont(kNormalFontVerySmall, 0, highlighted ? kBoldFace : kNormalFace);
    context->setFontColor(highlighted ? kHighlightedNameColor : kNameColor);
    context->drawString(name, placed(kNameTextArea, corner), false, kLeftText);
}

void CPresetGrid::paintMenuButton(CDrawContext* context, int32_t slot, bool pressed) const
{
    const CCoord half = menuButton->getHeight() / 2;
    menuButton->draw(context, placed(CRect(kMenuButtonAt, menuButton->getWidth(), half), slotCorner(size, slot)),
                     CPoint(0, pressed ? half : 0));
}

int32_t CPresetGrid::slotAt(const CPoint& where, CCoord leftEdge, CCoord rightEdge) const
{
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const CPoint corner = slotCorner(size, slot);
        // For slot 5, with its corner at 135, 16, a click on the name counts from 146 to 242
        // across and from 18 to 29 down. An offset of exactly 108 belongs to neither the name nor
        // the button.
        if (where.x > corner.x + leftEdge && where.x < corner.x + rightEdge && where.y > corner.y + kClickTop &&
            where.y < corner.y + kClickBottom)
            return slot;
    }
    return kNone;
}

void CPresetGrid::mouse(CDrawContext* context, CPoint& where)
{
    if (!mouseEnabled)
        return;
    if (context->getMouseButtons() == kLButton) {
        const int32_t slot = slotAt(where, kNameClickLeft, kNameClickRight);
        if (slot != kNone) {
            setValue(float(slot));
            reportValue(context);
        }
    }
    // The buttons are read again, so a press that has ended by now opens no menu. The two click
    // areas do not overlap, so one press never does both.
    if (context->getMouseButtons() == kLButton) {
        const int32_t slot = slotAt(where, kButtonClickLeft, kButtonClickRight);
        if (slot != kNone)
            openMenu(context, where, slot);
    }
}

void CPresetGrid::openMenu(CDrawContext* context, const CPoint& where, int32_t slot)
{
    paintMenuButton(context, slot, true);
    float choice = CBitmapPopup::kNoEntry;
    {
        // The inner block ends the session before the editor is called, which is why the choice is
        // copied out of it. Updating the window next takes the menu off the screen before the
        // editor acts.
        BitmapPopupSession popup(*this, where, kMenuEntries, menuStrip, menuPicture);
        popup.track(context, where);
        popup.restoreBackground();
        choice = popup.value();
    }
    if (frame)
        frame->updateWindow();
    if (choice != CBitmapPopup::kNoEntry)
        if (auto* editor = dynamic_cast<PanelEditor*>(listener))
            editor->presetMenuChosen(slot, menuEntryFor(choice));
    paintMenuButton(context, slot, false);
}

void CPresetGrid::getEntryName(int32_t slot, char* name) const
{
    if (slot >= 0 && slot < kSlots)
        names[slot].load(name);
    else
        *name = 0;
}
