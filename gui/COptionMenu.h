// A menu control: shows its current entry like a display, and a press with
// the left or right button opens the toolkit's pop-up menu with its entries
// at the rectangle's bottom-left. Choosing an entry makes its index the value
// and reports it; dismissing the menu reports nothing.
#pragma once

#include "CParamDisplay.h"

#include <optional>
#include <string>
#include <vector>

enum COptionMenuStyle : int32_t {
    // Check marks are shown: with kMultipleCheckStyle each entry's own flag,
    // otherwise the current entry's.
    kCheckStyle = 0x1,
    kMultipleCheckStyle = 0x400,
};

class COptionMenu : public CParamDisplay {
public:
    static constexpr size_t kMaxEntryLength = 256; // terminator included

    COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, int32_t style = 0);
    ~COptionMenu() override;

    // Appends, or inserts before index; longer texts are cut.
    bool addEntry(const char* text, int32_t index = -1);
    bool removeEntry(int32_t index);
    void removeAllEntry();
    int32_t getNbEntries() const { return int32_t(entries.size()); }
    // Copies the entry's text (kMaxEntryLength bytes); false for a bad index.
    bool getEntry(int32_t index, char* text) const;
    bool checkEntry(int32_t index, bool checked);
    bool isCheckEntry(int32_t index) const;
    int32_t getCurrent() const;
    bool setCurrent(int32_t index);

    // Where a press released without leaving it only opens the menu; the
    // menu's own rectangle unless set (a menu made at a single point for
    // another control sets that control's).
    void setOpenerArea(const CRect& area) { openerArea = area; }

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void takeFocus() override {}
    void loseFocus(CDrawContext*) override {}

private:
    struct Entry {
        std::string text;
        bool checked = false;
    };
    std::vector<Entry> entries;
    CBitmap* bgWhenClick;
    std::optional<CRect> openerArea;
};
