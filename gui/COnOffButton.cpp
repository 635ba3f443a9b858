/*
 * Draws one of two stacked images according to the value and flips the value on a left press.
 */
#include "COnOffButton.h"

#include "MouseButtons.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    if (pBackground) {
        // The offset picks the image: in a button 20 high, value 0 reads from row 0, any other
        // value from row 20.
        const CPoint offset(0, getValue() != 0.0f ? size.height() : 0);
        if (transparent)
            pBackground->drawTransparent(context, size, offset);
        else
            pBackground->draw(context, size, offset);
    }
    setDirty(false);
}

void COnOffButton::mouse(CDrawContext* context, CPoint&)
{
    if (!mouseEnabled || !(context->getMouseButtons() & kLButton))
        return;
    setValue(getValue() != 0.0f ? 0.0f : 1.0f);
    // The report sits between beginEdit and endEdit, so each click forms one complete edit.
    beginEdit();
    reportValue(context);
    endEdit();
}
