// The pop-up list that COptionMenu opens: drawn by the toolkit into the frame
// buffer, so it looks and behaves the same on every platform and in tests.
// Releasing the opening press on an entry chooses it, unless the pointer never
// left the opener (a click opens the menu and nothing more); released
// elsewhere, the menu stays open until the next press, which chooses the entry
// it is released on or, outside the menu, dismisses it. Escape dismisses it.
#pragma once

#include "CView.h"

#include <string>
#include <vector>

class PopupMenuView : public CView {
public:
    struct Item {
        std::string text;
        bool checked = false;
    };

    static constexpr CCoord kRowHeight = 16;
    static constexpr CCoord kCheckColumn = 18;
    static constexpr CCoord kRightMargin = 12;
    static constexpr CCoord kBorder = 2;

    // Opens with its top-left corner at anchor, moved to stay inside bounds.
    PopupMenuView(std::vector<Item> items, const CPoint& anchor, const CRect& bounds);

    void draw(CDrawContext* context) override;
    // Runs the menu's mouse loop; the chosen index, or -1 if dismissed.
    // opener: where the opening press was taken (the control that opens it).
    int32_t track(CDrawContext* context, const CRect& opener);

    int32_t entryAt(const CPoint& where) const;
    CRect entryRect(int32_t index) const;

private:
    void highlight(int32_t index);

    std::vector<Item> items;
    int32_t highlighted = -1;
};
