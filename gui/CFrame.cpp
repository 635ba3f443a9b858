/*
 * Holds the views, repaints what needs it in a frame buffer and hands the result to a platform
 * window, whose events come back here. invalidate records areas and marks views dirty,
 * redrawPending paints them into the buffer, and present shows the damage the context has
 * gathered. Presses and wheel turns reach the view under the pointer through dispatchTo, and
 * mouseLoopDepth keeps new ones out while a press is tracked. Once windowLeft is set, these
 * methods stop calling the window.
 */
#include "CFrame.h"

#include "AEffGUIEditor.h"
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>

// context reads the buffer's bounds when it is built, so buffer must stay declared before context
// in the class.
CFrame::CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor)
    : size(0, 0, size.width(), size.height()), editor(editor), buffer(size.width(), size.height()),
      context(this, &buffer)
{
    if (systemWindow)
        window = createNativeWindow(systemWindow, buffer.width, buffer.height, *this);
    // Also steps in when no native window came back, so the other methods can use window without a
    // null check.
    if (!window)
        window = std::make_unique<HeadlessWindow>(buffer.width, buffer.height, *this);
    invalidate(this->size);
}

CFrame::~CFrame()
{
    // Views may look at the frame while they go, so empty the list first.
    std::vector<CView*> owned;
    owned.swap(views);
    for (CView* view : owned) {
        view->setFrame(nullptr);
        view->forget();
    }
    if (background)
        background->forget();
}

void CFrame::setBackground(CBitmap* newBackground)
{
    if (newBackground)
        newBackground->remember();
    if (background)
        background->forget();
    background = newBackground;
    invalidate(size);
}

bool CFrame::addView(CView* view)
{
    // A refused view is not taken over: the caller still holds its reference.
    if (!view || isChild(view))
        return false;
    views.push_back(view);
    view->setFrame(this);
    view->setDirty(true);
    return true;
}

bool CFrame::removeView(CView* view, bool withForget)
{
    auto found = std::find(views.begin(), views.end(), view);
    if (found == views.end())
        return false;
    // Erasing comes first so that invalidate does not mark the leaving view dirty; its area is
    // read before forget, which may delete it.
    views.erase(found);
    invalidate(view->getDrawArea());
    view->setFrame(nullptr);
    if (withForget)
        view->forget();
    return true;
}

bool CFrame::isChild(const CView* view) const
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

CView* CFrame::getView(int32_t index) const
{
    return index >= 0 && index < getNbViews() ? views[size_t(index)] : nullptr;
}

void CFrame::beginEdit(int32_t tag)
{
    if (editor)
        editor->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag)
{
    if (editor)
        editor->endEdit(tag);
}

void CFrame::invalidate(const CRect& area)
{
    CRect bounded = area;
    bounded.bound(size);
    if (bounded.isEmpty())
        return;
    invalidAreas.push_back(bounded);
    for (CView* view : views)
        if (view->getDrawArea().intersects(bounded))
            view->setDirty(true);
}

void CFrame::redrawPending()
{
    // Background first where asked, then the dirty views in drawing order:
    // normal views, then shown overlays. A redrawn view hides what lies under
    // it, so every later view overlapping it is redrawn as well.
    for (const CRect& area : invalidAreas) {
        // The clip confines the background, drawn at full size, to this area. Black goes down
        // first for places the background does not cover.
        context.setClipRect(area);
        context.setFillColor(kBlackCColor);
        context.fillRect(area);
        if (background)
            background->draw(&context, size);
    }
    invalidAreas.clear();
    context.resetClipRect();

    std::vector<CView*> order;
    order.reserve(views.size());
    for (CView* view : views)
        if (!view->isOverlay())
            order.push_back(view);
    for (CView* view : views)
        if (view->isOverlay())
            order.push_back(view);
    for (size_t i = 0; i < order.size(); ++i) {
        // Tested as the loop goes, because earlier views mark later ones. If only A is dirty and B
        // overlaps it further on, A is drawn, B becomes dirty and is drawn in the same pass.
        if (!order[i]->isDirty())
            continue;
        const CRect area = order[i]->getDrawArea();
        order[i]->update(&context);
        // Keeps a clip or draw mode left by one view from reaching the next; colours and font are
        // not reset.
        context.resetClipRect();
        context.setDrawMode(kCopyMode);
        for (size_t j = i + 1; j < order.size(); ++j)
            if (order[j]->getDrawArea().intersects(area))
                order[j]->setDirty(true);
    }
}

void CFrame::present()
{
    if (windowLeft)
        return;
    CRect damage = context.takeDamage();
    damage.bound(size);
    if (!damage.isEmpty())
        window->present(buffer, damage);
}

void CFrame::idle()
{
    if (windowLeft)
        return;
    window->pumpEvents(mouseLoopDepth > 0);
    redrawPending();
    present();
}

void CFrame::doIdleStuff()
{
    if (editor)
        editor->doIdleStuff();
    else
        idle();
}

void CFrame::updateWindow()
{
    redrawPending();
    present();
}

void CFrame::draw()
{
    invalidate(size);
    updateWindow();
}

void CFrame::onExpose(const CRect& area)
{
    if (windowLeft)
        return;
    // The buffer still holds the last drawn picture, so it is shown again without redrawing any
    // view.
    CRect shown = area;
    shown.bound(size);
    if (!shown.isEmpty())
        window->present(buffer, shown);
}

CView* CFrame::viewAt(const CPoint& where) const
{
    // Searches backwards because the view drawn last lies on top, and overlays before normal views
    // as they are painted later. Overlays are hit by their draw area, normal views by their view
    // size.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->isOverlay() && (*it)->getMouseEnabled() && (*it)->getDrawArea().pointInside(where))
            return *it;
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (!(*it)->isOverlay() && (*it)->getMouseEnabled() && (*it)->getViewSize().pointInside(where))
            return *it;
    return nullptr;
}

template <class Handle>
void CFrame::dispatchTo(const CPoint& where, int32_t buttons, Handle&& handle)
{
    // Events arriving during a mouse loop are dropped, not queued.
    if (mouseLoopDepth > 0)
        return;
    CView* view = viewAt(where);
    if (!view)
        return;
    // Keep the view alive even if its own handling removes it from the frame.
    view->remember();
    pressButtons = buttons;
    handle(*view);
    pressButtons.reset();
    view->forget();
    updateWindow();
}

void CFrame::onMouseDown(const CPoint& where, int32_t buttons)
{
    dispatchTo(where, buttons, [&](CView& view) {
        // Counted for presses only, since mouse may run a tracking loop that calls idle; the count
        // makes that idle hold back new presses.
        ++mouseLoopDepth;
        CPoint point = where;
        view.mouse(&context, point);
        --mouseLoopDepth;
    });
}

void CFrame::onWheel(const CPoint& where, float distance, int32_t buttons)
{
    dispatchTo(where, buttons, [&](CView& view) { view.onWheel(&context, where, distance); });
}

int32_t CFrame::getMouseButtons()
{
    if (windowLeft)
        return 0;
    return pressButtons ? *pressButtons : window->getMouseButtons();
}

void CFrame::getMouseLocation(CPoint& where)
{
    // From the first location query on, getMouseButtons asks the window, so a tracking loop can
    // see the release. After leaveWindow, where keeps the caller's value.
    pressButtons.reset();
    if (!windowLeft)
        where = window->getMouseLocation();
}

bool CFrame::isPointerAvailable()
{
    return !windowLeft && window->isPointerAvailable();
}
