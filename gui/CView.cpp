/*
 * Supplies the default behaviour of a view: it paints nothing, ignores the mouse and redraws only
 * when marked dirty.
 */
#include "CView.h"

#include "CFrame.h"

CView::CView(const CRect& size) : size(size) {}

void CView::draw(CDrawContext*)
{
    setDirty(false);
}

void CView::mouse(CDrawContext*, CPoint&) {}

bool CView::onWheel(CDrawContext*, const CPoint&, float)
{
    return false;
}

void CView::update(CDrawContext* context)
{
    if (isDirty()) {
        draw(context);
        setDirty(false);
    }
}

void CView::setViewSize(const CRect& newSize)
{
    // Must precede the change, since getDrawArea may depend on the old size.
    if (frame)
        frame->invalidate(getDrawArea());
    size = newSize;
    setDirty(true);
}
