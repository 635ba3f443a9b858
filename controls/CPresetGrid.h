// The program section: the 16 program names in 4 columns of 4, the current
// one highlighted. A click on a name reports its slot as the value; the small
// button at a name's right end opens the slot's menu (copy, paste, load file,
// save file), whose choice goes to the editor.
#pragma once

#include "AtomicText.h"
#include "CSplashScreen.h"

#include <atomic>

class CPresetGrid : public CSplashScreen {
public:
    static constexpr int32_t kSlots = 16;

    // background: one name field, normal over highlighted; menuStrip: the
    // slot menu with entry k highlighted in picture k, side by side;
    // menuPicture: the menu with nothing highlighted.
    CPresetGrid(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* menuStrip,
                CBitmap* menuPicture);
    ~CPresetGrid() override;

    // These may run on the audio thread: they only store and mark the
    // grid for the next redraw. Slots outside 0 to 15 are ignored; names are
    // cut to 255 bytes.
    void setEntryName(int32_t slot, const char* name);
    void selectEntry(int32_t slot);
    // Marks every slot for the next redraw, not only the selection's; any thread.
    void repaintAllEntries();
    // Repaints every name now, on the GUI thread (a name was replaced in place).
    void refreshEntry(int32_t slot);
    int32_t getSelected() const { return selected.load(std::memory_order_relaxed); }
    // Copies the slot's name (AtomicText::kCapacity bytes); "" for a slot outside 0 to 15.
    void getEntryName(int32_t slot, char* name) const;

    bool isDirty() const override;
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

private:
    static constexpr int32_t kNone = -1;

    void paintSlot(CDrawContext* context, int32_t slot, bool highlighted) const;
    void paintMenuButton(CDrawContext* context, int32_t slot, bool pressed) const;
    // The slot whose click area, from leftEdge to rightEdge across its name
    // row (both excluded), holds the point; kNone if none does.
    int32_t slotAt(const CPoint& where, CCoord leftEdge, CCoord rightEdge) const;
    void openMenu(CDrawContext* context, const CPoint& where, int32_t slot);

    CBitmap* led;
    CBitmap* menuButton;
    CBitmap* menuStrip;
    CBitmap* menuPicture;
    AtomicText names[kSlots];
    std::atomic<int32_t> selected{0};
    // The slot to repaint as not highlighted at the next draw; kNone for all.
    std::atomic<int32_t> previous{kNone};
    std::atomic<bool> fullRepaint{true};
    // Set by the setters, so a change made while the grid draws is not lost.
    std::atomic<bool> contentChanged{false};
};
