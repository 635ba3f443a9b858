#include "CFilterTypeDisplay.h"

#include "CFrame.h"
#include "COptionMenu.h"
#include "MouseButtons.h"

CFilterTypeDisplay::CFilterTypeDisplay(const CRect& size, CControlListener* listener, int32_t tag,
                                       const char* text, CBitmap* background, int32_t style,
                                       std::span<const char* const> menuEntries)
    : CReadOnlyTextEdit(size, listener, tag, text, background, style), menuEntries(menuEntries)
{
}

int32_t CFilterTypeDisplay::checkedEntry() const
{
    // Truncated toward zero, so -0.5 still names type 0; anything that does not
    // truncate into the list (far out of range included) checks nothing.
    const float value = getValue();
    if (!(value > -1.0f && value < float(menuEntries.size())))
        return -1;
    return int32_t(value);
}

void CFilterTypeDisplay::mouse(CDrawContext* context, CPoint& where)
{
    const int32_t buttons = context->getMouseButtons();
    if ((buttons != kLButton && buttons != kRButton) || !frame)
        return;
    CFrame* owner = frame;
    auto* menu = new COptionMenu(CRect(where.x, where.y, where.x, where.y), listener, tag, nullptr, nullptr,
                                 kMultipleCheckStyle | kCheckStyle);
    for (const char* entry : menuEntries)
        menu->addEntry(entry);
    menu->checkEntry(checkedEntry(), true);
    menu->setOpenerArea(size);
    owner->addView(menu);
    menu->setDirty(false);
    menu->mouse(context, where);
    menu->loseFocus(context);
    owner->removeView(menu, true);
}
