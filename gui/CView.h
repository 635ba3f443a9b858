// Something drawn in the frame: a rectangle that paints itself and may take
// mouse presses. Views are reference counted; the frame holds one reference
// to each view in it.
#pragma once

#include "CDrawContext.h"
#include "CReferenceCounter.h"
#include "CRect.h"

#include <atomic>

class CFrame;

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size);

    virtual void draw(CDrawContext* context);
    // A press inside the view; where is in frame coordinates. Tracking loops
    // read the mouse through the context and call the editor's doIdleStuff.
    virtual void mouse(CDrawContext* context, CPoint& where);
    // The mouse wheel over the view; true if the view used it.
    virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance);
    // Draws the view if it is dirty and marks it drawn.
    virtual void update(CDrawContext* context);

    virtual bool isDirty() const { return dirty.load(std::memory_order_relaxed); }
    virtual void setDirty(bool state = true) { dirty.store(state, std::memory_order_relaxed); }

    virtual void takeFocus() {}
    virtual void loseFocus(CDrawContext*) {}

    // A view that paints over the views added after it while it is shown
    // (a splash screen): the frame draws it last and offers it presses first.
    virtual bool isOverlay() const { return false; }
    // Where the view paints; its own rectangle unless it shows something larger.
    virtual CRect getDrawArea() const { return size; }

    const CRect& getViewSize() const { return size; }
    void setViewSize(const CRect& newSize);
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }

    void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setTransparency(bool state) { transparent = state; }
    bool getTransparency() const { return transparent; }

    CFrame* getFrame() const { return frame; }
    // The frame sets itself here when the view is added and clears it on removal.
    void setFrame(CFrame* owner) { frame = owner; }

protected:
    CRect size;
    CFrame* frame = nullptr;
    bool mouseEnabled = true;
    bool transparent = false;

private:
    std::atomic<bool> dirty{true};
};
