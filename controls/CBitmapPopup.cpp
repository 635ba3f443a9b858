#include "CBitmapPopup.h"

#include "CFrame.h"
#include "COffscreenContext.h"
#include "MouseButtons.h"

#include <algorithm>

namespace {

constexpr int32_t kBlendAlpha = 200;
// Gap between the press point and a pop-up placed beside it.
constexpr CCoord kSideGap = 2;

} // namespace

CBitmapPopup::CBitmapPopup(const CRect& size, CControlListener* listener, int32_t tag, int32_t entryCount,
                           int32_t frameWidth, CBitmap* strip, CBitmap* noSelectionPicture)
    : CControl(size, listener, tag, strip), frameWidth(frameWidth), entryCount(std::max(entryCount, 2)),
      capture(new CBitmap(size.width(), size.height())), noSelectionPicture(noSelectionPicture)
{
    if (noSelectionPicture)
        noSelectionPicture->remember();
    setValue(kNoEntry);
    setDefaultValue(kNoEntry);
}

CBitmapPopup::~CBitmapPopup()
{
    capture->forget();
    if (noSelectionPicture)
        noSelectionPicture->forget();
}

void CBitmapPopup::placeAndCapture()
{
    if (!frame)
        return;
    const CBitmap* panel = frame->getBackground();
    const CCoord panelWidth = panel ? panel->getWidth() : frame->getWidth();
    const CCoord panelHeight = panel ? panel->getHeight() : frame->getHeight();
    CRect placed = size;
    if (placed.bottom > panelHeight)
        placed.offset(0, -placed.height());
    if (placed.right > panelWidth)
        placed.offset(-placed.width() - kSideGap, 0);
    else
        placed.offset(kSideGap, 0);
    // Moved without repainting where it was: that would wipe whatever its
    // owner drew there for the length of the press (a pressed button).
    size = placed;
    capture->captureFrom(frame->getDrawContext(), size.topLeft());
}

int32_t CBitmapPopup::highlightedFrame(float value) const
{
    for (int32_t i = 1; i < entryCount; ++i)
        if (value < float(i) / float(entryCount - 1))
            return i - 1;
    return entryCount - 1;
}

void CBitmapPopup::draw(CDrawContext* context)
{
    if (firstDraw) {
        placeAndCapture();
        firstDraw = false;
    }
    const CRect local(0, 0, size.width(), size.height());
    COffscreenContext composed(frame, local.width(), local.height(), kBlackCColor);
    capture->draw(&composed, local);
    const float value = getValue();
    if (value == kNoEntry) {
        if (noSelectionPicture)
            noSelectionPicture->drawAlphaBlend(&composed, local, CPoint(0, 0), kBlendAlpha);
    } else if (pBackground) {
        pBackground->drawAlphaBlend(&composed, local, CPoint(highlightedFrame(value) * frameWidth, 0), kBlendAlpha);
    }
    composed.copyFrom(context, size);
    setDirty(false);
}

float CBitmapPopup::valueAt(const CPoint& where) const
{
    // The edges count as inside, so the last pixel row below the picture
    // still chooses the last entry.
    if (where.x < size.left || where.x > size.right || where.y < size.top || where.y > size.bottom)
        return kNoEntry;
    const float rowHeight = float(pBackground ? pBackground->getHeight() : 0) / float(entryCount);
    const CCoord row = where.y - size.top;
    for (int32_t i = 1; i < entryCount; ++i)
        if (row < CCoord(float(i) * rowHeight))
            return float(i - 1) / float(entryCount - 1);
    return 1.0f;
}

void CBitmapPopup::mouse(CDrawContext* context, CPoint& where)
{
    if (!mouseEnabled)
        return;
    const int32_t buttons = context->getMouseButtons();
    if (buttons == (kLButton | kControl)) {
        setValue(getDefaultValue());
        return;
    }
    // With no button held there is no press to follow.
    if (!(buttons & (kLButton | kMButton | kRButton)))
        return;
    beginEdit();
    do {
        setValue(valueAt(where));
        context->getMouseLocation(where);
        if (frame)
            frame->doIdleStuff();
    } while (context->getMouseButtons() == buttons);
    endEdit();
}

void CBitmapPopup::restoreBackground()
{
    if (!frame || firstDraw)
        return;
    capture->draw(frame->getDrawContext(), size);
    // Shown as restored: it goes away next, so it must not paint over the
    // restored pixels on the way.
    setDirty(false);
    frame->updateWindow();
}
