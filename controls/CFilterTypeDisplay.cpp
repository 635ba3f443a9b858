#include "CFilterTypeDisplay.h"

#include "CDrawContext.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "MouseButtons.h"

#include <algorithm>
#include <cstring>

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

void CFilterTypeDisplay::draw(CDrawContext* context)
{
    // A pixel of air inside the bevel on each side.
    constexpr CCoord kClearance = 1;
    char shown[kStringSize];
    getText(shown);
    context->setFont(getFont());
    const CCoord room = size.width() - 2 * kClearance;
    const CCoord width = context->getStringWidth(shown);
    const auto glyphs = CCoord(std::strlen(shown));
    if (width <= room || glyphs < 2) {
        CReadOnlyTextEdit::draw(context);
        return;
    }
    drawBackgroundAndText(context, "");
    context->setFont(getFont());
    context->setFontColor(getFontColor());
    // Each of the `excess` pixels comes out of another gap between letters, spread evenly.
    const CCoord gaps = glyphs - 1;
    const CCoord excess = std::min(width - room, gaps);
    const CCoord left = size.left + (size.width() - (width - excess)) / 2;
    char prefix[kStringSize] = {};
    for (CCoord i = 0; i < glyphs; ++i) {
        // Where the whole name's layout puts the letter, less the gaps tightened before it.
        const CCoord x = left + context->getStringWidth(prefix) - i * excess / gaps;
        const char glyph[2] = {shown[i], 0};
        // Left-aligned text starts one pixel in from the rectangle's left.
        context->drawString(glyph, CRect(x - 1, size.top, size.right, size.bottom), false, kLeftText);
        prefix[i] = shown[i];
    }
    setDirty(false);
}
