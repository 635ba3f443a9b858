/*
 * Maps a value from 0 to 1 onto one of several pictures and changes it by mouse. A right click
 * adds one step and wraps around, while a left press runs a pop-up for as long as tracking lasts
 * and takes over its value. Both ways report the new value to the listener, and draw then picks
 * the picture.
 */
#include "CPopupSwitch.h"

#include "BitmapPopupSession.h"
#include "MouseButtons.h"

#include <algorithm>

namespace {

// Past the last state (with some room for rounding) the steps wrap to 0.
constexpr float kWrapAbove = 1.1f;

} // namespace

CPopupSwitch::CPopupSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t stateCount,
                           CBitmap* popupStrip, CBitmap* ownStrip, CBitmap* popupPicture, const CPoint& offset)
    : CControl(size, listener, tag, ownStrip), popupStrip(popupStrip), popupPicture(popupPicture), offset(offset),
      stateCount(std::max(stateCount, 2))
{
    // Divides by the member, which is at least 2, and not by the parameter of the same name, which
    // may be 0.
    frameHeight = popupStrip ? popupStrip->getHeight() / this->stateCount : 0;
    if (popupStrip)
        popupStrip->remember();
    if (popupPicture)
        popupPicture->remember();
}

CPopupSwitch::~CPopupSwitch()
{
    if (popupStrip)
        popupStrip->forget();
    if (popupPicture)
        popupPicture->forget();
}

void CPopupSwitch::draw(CDrawContext* context)
{
    if (getValue() > 1.0f)
        setValue(1.0f);
    const float value = getValue();
    CPoint source = offset;
    // The fraction is cut off: with 3 states, 0.5 gives frame 1, and so does 0.9, as 1.8 becomes
    // 1.
    if (value > 0.0f)
        source.y += CCoord(value * float(stateCount - 1)) * frameHeight;
    if (pBackground) {
        if (transparent)
            pBackground->drawTransparent(context, size, source);
        else
            pBackground->draw(context, size, source);
    }
    setDirty(false);
}

void CPopupSwitch::mouse(CDrawContext* context, CPoint& where)
{
    if (!mouseEnabled)
        return;
    const int32_t buttons = context->getMouseButtons();
    if (buttons == kRButton) {
        // With 3 states the values run 0, 0.5, 1, and then 1.5 exceeds the limit and becomes 0.
        float next = getValue() + 1.0f / float(stateCount - 1);
        if (next > kWrapAbove)
            next = 0.0f;
        setValue(next);
        reportValue(context);
    } else if (buttons == kLButton) {
        BitmapPopupSession popup(*this, where, stateCount, popupStrip, popupPicture);
        popup.track(context, where);
        popup.restoreBackground();
        if (popup.value() != CBitmapPopup::kNoEntry) {
            setValue(popup.value());
            reportValue(context);
        }
    }
}
