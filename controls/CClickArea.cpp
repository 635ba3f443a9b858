/*
 * Drawing only clears the dirty flag, and a press that includes the left button goes straight to
 * reportValue, with no loop tracking the mouse.
 */
#include "CClickArea.h"

#include "MouseButtons.h"

CClickArea::CClickArea(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CSplashScreen(size, listener, tag, background, CRect(), CPoint(0, 0))
{
}

void CClickArea::draw(CDrawContext*)
{
    // The picture under the area shows through.
    setDirty(false);
}

void CClickArea::mouse(CDrawContext* context, CPoint&)
{
    if (mouseEnabled && (context->getMouseButtons() & kLButton))
        reportValue(context);
}
