/*
 * Sizes a menu to its widest text, draws it and runs it as a blocking mouse loop. The constructor
 * fixes the menu's rectangle; entryRect derives the rows from it, and drawing and hit testing both
 * use those rows, so the lit entry is the one a release chooses. The loop in track polls the
 * pointer, passes the hit to highlight and gives the frame its idle time between polls. The view
 * must already be in a frame, or track returns -1 at once.
 */
#include "PopupMenuView.h"

#include "CFrame.h"
#include "MouseButtons.h"

#include <algorithm>

namespace {

constexpr CColor kMenuBack{38, 40, 44};
constexpr CColor kMenuBorder{110, 114, 122};
constexpr CColor kMenuText{225, 227, 230};
constexpr CColor kMenuHighlight{232, 150, 42};
constexpr CColor kMenuHighlightText{20, 20, 20};
constexpr int32_t kMenuFont = kNormalFontSmall;
constexpr int32_t kAnyButton = kLButton | kMButton | kRButton;

CRect placeMenu(const std::vector<PopupMenuView::Item>& items, const CPoint& anchor, const CRect& bounds)
{
    PixelBuffer scratch(1, 1);
    CDrawContext measure(nullptr, &scratch);
    measure.setFont(kMenuFont);
    CCoord textWidth = 0;
    for (const auto& item : items)
        textWidth = std::max(textWidth, CCoord(measure.getStringWidth(item.text.c_str())));
    // A widest text of 50 gives 18 + 50 + 12 = 80 across; three items give 2 * 2 + 3 * 16 = 52
    // down.
    const CCoord width = PopupMenuView::kCheckColumn + textWidth + PopupMenuView::kRightMargin;
    const CCoord height = 2 * PopupMenuView::kBorder + CCoord(items.size()) * PopupMenuView::kRowHeight;
    CRect menu(anchor, width, height);
    // A menu wider than the bounds is aligned to their left edge and overruns on the right.
    if (menu.right > bounds.right)
        menu.offset(std::max(bounds.left, bounds.right - width) - menu.left, 0);
    // With bounds from 0 to 200, a height of 52 and the anchor at 180, the bottom would be 232, so
    // the menu opens at 128.
    if (menu.bottom > bounds.bottom) {
        // Open upwards from the anchor if there is room, else as high as needed.
        const CCoord top = anchor.y - height >= bounds.top ? anchor.y - height : std::max(bounds.top, bounds.bottom - height);
        menu.offset(0, top - menu.top);
    }
    return menu;
}

} // namespace

// The base class is initialised before the members, so placeMenu still reads the full list before
// it is moved away.
PopupMenuView::PopupMenuView(std::vector<Item> items, const CPoint& anchor, const CRect& bounds)
    : CView(placeMenu(items, anchor, bounds)), items(std::move(items))
{
}

CRect PopupMenuView::entryRect(int32_t index) const
{
    const CCoord top = size.top + kBorder + CCoord(index) * kRowHeight;
    return {size.left + kBorder, top, size.right - kBorder, top + kRowHeight};
}

int32_t PopupMenuView::entryAt(const CPoint& where) const
{
    for (int32_t i = 0; i < int32_t(items.size()); ++i)
        if (entryRect(i).pointInside(where))
            return i;
    return -1;
}

void PopupMenuView::highlight(int32_t index)
{
    // The loop calls this on each pass; marking dirty only on a change avoids needless redraws.
    if (index != highlighted) {
        highlighted = index;
        setDirty(true);
    }
}

void PopupMenuView::draw(CDrawContext* context)
{
    context->setFillColor(kMenuBack);
    context->fillRect(size);
    context->setFrameColor(kMenuBorder);
    context->drawRect(size);
    context->setFont(kMenuFont);
    for (int32_t i = 0; i < int32_t(items.size()); ++i) {
        const CRect row = entryRect(i);
        const bool lit = i == highlighted;
        if (lit) {
            context->setFillColor(kMenuHighlight);
            context->fillRect(row);
        }
        const CColor ink = lit ? kMenuHighlightText : kMenuText;
        if (items[size_t(i)].checked) {
            // A tick in the check column.
            context->setFrameColor(ink);
            const CCoord x = row.left + 4, y = row.top + row.height() / 2;
            for (CCoord dy = 0; dy < 2; ++dy) {
                context->drawLine({x, y + dy}, {x + 3, y + 3 + dy});
                context->drawLine({x + 3, y + 3 + dy}, {x + 10, y - 4 + dy});
            }
        }
        context->setFontColor(ink);
        CRect textRect = row;
        // The row already starts kBorder inside the menu, so the text begins kCheckColumn from the
        // menu's own edge.
        textRect.left = row.left + kCheckColumn - kBorder;
        context->drawString(items[size_t(i)].text.c_str(), textRect, false, kLeftText);
    }
    setDirty(false);
}

int32_t PopupMenuView::track(CDrawContext* context, const CRect& opener)
{
    CFrame* owner = getFrame();
    if (!owner)
        return -1;
    owner->takeEscape(); // pressed before the menu was there
    bool held = true; // the press that opened the menu
    // Until the opening press leaves the opener, its release is a click that
    // only opens the menu, whatever entry lies under the pointer.
    bool openingClick = true;
    for (;;) {
        CPoint where;
        // Location comes before buttons: the headless window steps its script in getMouseLocation,
        // and the buttons then belong to the same state.
        context->getMouseLocation(where);
        const int32_t buttons = context->getMouseButtons();
        const bool down = (buttons & kAnyButton) != 0;
        highlight(entryAt(where));
        if (openingClick && !opener.pointInside(where))
            openingClick = false;
        if (held && !down) {
            if (highlighted >= 0 && !openingClick)
                return highlighted;
            held = false;
            openingClick = false;
        } else if (!held && down) {
            // A press inside chooses nothing yet; it sets held, and the later release decides.
            if (!size.pointInside(where))
                return -1;
            held = true;
        }
        if (owner->takeEscape())
            return -1;
        // With the buttons up and no more input to come, the loop would otherwise never end.
        if (!held && !owner->isPointerAvailable())
            return -1;
        owner->doIdleStuff();
    }
}
