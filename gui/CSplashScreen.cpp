/*
 * Switches between an invisible spot and a displayed picture, with the value as the only state.
 * That value decides what is drawn, which area the control claims and whether it counts as an
 * overlay.
 */
#include "CSplashScreen.h"

#include "CFrame.h"
#include "MouseButtons.h"

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                             const CRect& toDisplay, const CPoint& offset)
    : CControl(size, listener, tag, background), toDisplay(toDisplay), offset(offset)
{
}

bool CSplashScreen::isOverlay() const
{
    return getValue() != 0.0f && !toDisplay.isEmpty();
}

CRect CSplashScreen::getDrawArea() const
{
    // The answer changes with the value, so callers that need the old area must ask before
    // changing it.
    return isOverlay() ? toDisplay : size;
}

void CSplashScreen::draw(CDrawContext* context)
{
    if (getValue() != 0.0f && pBackground) {
        if (transparent)
            pBackground->drawTransparent(context, toDisplay, offset);
        else
            pBackground->draw(context, toDisplay, offset);
    }
    setDirty(false);
}

void CSplashScreen::mouse(CDrawContext* context, CPoint&)
{
    if (!mouseEnabled)
        return;
    const int32_t buttons = context->getMouseButtons();
    if (getValue() != 0.0f) {
        // Hiding: the picture's area is painted again from what lies under it.
        const CRect shown = getDrawArea();
        // The area was read first: once the value is 0, getDrawArea returns the small spot and the
        // rest of the picture would stay on screen.
        setValue(0.0f);
        if (frame)
            frame->invalidate(shown);
    } else if (buttons & kLButton) {
        setValue(1.0f);
    } else
        return;
    setDirty(true);
    reportValue(context);
}
