/*
 * Keeps a control's value and decides when the control must be redrawn. isDirty compares the value
 * with the one last drawn and also looks at a flag; update draws and then settles both. Edit
 * gestures go to the frame, value reports to the listener.
 */
#include "CControl.h"

#include "CFrame.h"

#include <cmath>

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag)
{
    setBackground(background);
}

CControl::~CControl()
{
    if (pBackground)
        pBackground->forget();
}

void CControl::setValue(float newValue)
{
    // NaN never equals itself, so storing it would keep isDirty true after every drawing.
    value.store(std::isfinite(newValue) ? newValue : 0.0f, std::memory_order_relaxed);
}

void CControl::bounceValue()
{
    float v = getValue();
    if (v > vmax)
        setValue(vmax);
    else if (v < vmin)
        setValue(vmin);
}

bool CControl::isDirty() const
{
    return dirtyFlag.load(std::memory_order_relaxed) ||
           value.load(std::memory_order_relaxed) != lastDrawnValue.load(std::memory_order_relaxed);
}

void CControl::setDirty(bool state)
{
    if (state)
        dirtyFlag.store(true, std::memory_order_relaxed);
    else {
        // Clearing the flag alone is not enough: a value differing from the last drawn one would
        // still count as dirty.
        lastDrawnValue.store(getValue(), std::memory_order_relaxed);
        dirtyFlag.store(false, std::memory_order_relaxed);
    }
}

void CControl::update(CDrawContext* context)
{
    if (!isDirty())
        return;
    // Remember the value from before drawing: if another thread changes it
    // meanwhile, the control stays dirty and is drawn again.
    const float shown = getValue();
    draw(context);
    lastDrawnValue.store(shown, std::memory_order_relaxed);
    dirtyFlag.store(false, std::memory_order_relaxed);
}

void CControl::setBackground(CBitmap* background)
{
    // The new reference is taken before the old one is given back, so setting the same bitmap
    // again cannot delete it.
    if (background)
        background->remember();
    if (pBackground)
        pBackground->forget();
    pBackground = background;
    setDirty(true);
}

void CControl::beginEdit()
{
    if (frame)
        frame->beginEdit(tag);
}

void CControl::endEdit()
{
    if (frame)
        frame->endEdit(tag);
}

void CControl::reportValue(CDrawContext* context)
{
    if (listener)
        listener->valueChanged(context, this);
}
