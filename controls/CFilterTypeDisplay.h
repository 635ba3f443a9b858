// A filter unit's type, shown as its short name. A left or right press opens
// a menu of the long names at the press point with the current type checked;
// the menu, not the display, reports the chosen index under the display's tag.
// A click that stays on the display leaves the menu open for the choice;
// pressing, dragging onto an entry and releasing chooses at once.
// The display's value and text change only when the editor applies the choice.
#pragma once

#include "CReadOnlyTextEdit.h"

#include <span>

class CFilterTypeDisplay : public CReadOnlyTextEdit {
public:
    // menuEntries: the long names, entry i standing for type i; they are not
    // copied and must outlive the display (the editor passes its static table).
    CFilterTypeDisplay(const CRect& size, CControlListener* listener, int32_t tag, const char* text,
                       CBitmap* background, int32_t style, std::span<const char* const> menuEntries);

    void mouse(CDrawContext* context, CPoint& where) override;
    // A name too wide to keep clear of the field's bevel is drawn with its
    // letters closer together.
    void draw(CDrawContext* context) override;

private:
    // The entry to check for the current value: the type it names, or -1.
    int32_t checkedEntry() const;

    std::span<const char* const> menuEntries;
};
