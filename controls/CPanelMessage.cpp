/*
 * Draws one line of text in a framed box across the panel and takes itself out of the frame when
 * clicked.
 */
#include "CPanelMessage.h"

#include "CFont.h"
#include "CFrame.h"

namespace {

constexpr CColor kBoxColor{250, 236, 200};
constexpr CColor kFrameColor{120, 60, 20};
constexpr CColor kTextColor{20, 20, 20};
constexpr CCoord kMargin = 20;
constexpr CCoord kHeight = 22;
// The box's bottom edge, above the preset grid.
constexpr CCoord kBottom = 188;

CRect boxIn(const CRect& panel)
{
    // A panel less than 188 high gets the box at its bottom edge instead. On a panel from 0, 0
    // that is 600 wide and 400 high, the box covers 20 to 580 across and 166 to 188 down.
    const CCoord bottom = panel.height() < kBottom ? panel.bottom : panel.top + kBottom;
    return CRect(panel.left + kMargin, bottom - kHeight, panel.right - kMargin, bottom);
}

} // namespace

CPanelMessage::CPanelMessage(const CRect& panel, std::string text) : CView(boxIn(panel)), text(std::move(text)) {}

void CPanelMessage::setText(std::string newText)
{
    text = std::move(newText);
    setDirty(true);
}

void CPanelMessage::draw(CDrawContext* context)
{
    context->setFillColor(kBoxColor);
    context->fillRect(size);
    context->setFrameColor(kFrameColor);
    context->drawRect(size);
    CRect inside = size;
    inside.inset(4, 1);
    context->setClipRect(inside);
    context->setFont(kNormalFontSmall);
    context->setFontColor(kTextColor);
    context->drawString(text.c_str(), inside, false, kLeftText);
    context->resetClipRect();
    setDirty(false);
}

void CPanelMessage::mouse(CDrawContext*, CPoint&)
{
    // Passing true gives up the frame's reference, which can destroy this object, so nothing may
    // use its members after this call.
    if (frame)
        frame->removeView(this, true);
}
