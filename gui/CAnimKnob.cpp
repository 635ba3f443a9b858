/*
 * Maps a value to a strip frame for drawing, and mouse or wheel movement back to a value. Each
 * change is set first and then reported, and the listener may correct it. beginEdit and endEdit
 * enclose every gesture, so each path out of mouse after beginEdit must call endEdit.
 */
#include "CAnimKnob.h"

#include "CFrame.h"
#include "MouseButtons.h"

#include <algorithm>
#include <cmath>

// At least one frame is assumed, so that subPixmaps - 1 in frameForValue is never negative.
CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                     CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), subPixmaps(std::max(subPixmaps, 1)),
      heightOfOneImage(heightOfOneImage), offset(offset)
{
}

int32_t CAnimKnob::frameForValue(float value) const
{
    const float range = vmax - vmin;
    // An empty range shows the first frame instead of dividing by zero.
    const float share = range > 0.0f ? (value - vmin) / range : 0.0f;
    const float clamped = std::clamp(share, 0.0f, 1.0f);
    // With 33 frames and a range of 0 to 1, the value 0.5 gives frame 16 and 1 gives frame 32, the
    // last.
    return int32_t(std::lround(clamped * float(subPixmaps - 1)));
}

void CAnimKnob::draw(CDrawContext* context)
{
    if (pBackground) {
        const CPoint source(offset.x, offset.y + frameForValue(getValue()) * heightOfOneImage);
        if (transparent)
            pBackground->drawTransparent(context, size, source);
        else
            pBackground->draw(context, size, source);
    }
    setDirty(false);
}

bool CAnimKnob::onWheel(CDrawContext* context, const CPoint&, float distance)
{
    if (!mouseEnabled || !std::isfinite(distance))
        return false;
    const bool fine = (context->getMouseButtons() & kShift) != 0;
    const float step = (vmax - vmin) * kWheelStep * (fine ? kFineFactor : 1.0f);
    const float moved = std::clamp(getValue() + distance * step, vmin, vmax);
    // At the end of the range nothing changes, so no gesture is opened, yet the wheel still counts
    // as handled.
    if (moved != getValue()) {
        beginEdit();
        setValue(moved);
        reportValue(context);
        endEdit();
    }
    return true;
}

void CAnimKnob::mouse(CDrawContext* context, CPoint& where)
{
    if (!mouseEnabled)
        return;
    int32_t buttons = context->getMouseButtons();
    if (!(buttons & kLButton))
        return;
    beginEdit();
    if (buttons & kControl) {
        setValue(getDefaultValue());
        reportValue(context);
        endEdit();
        return;
    }
    // The value follows the vertical distance from an anchor; switching
    // between coarse and fine moves the anchor so the knob does not jump.
    float anchorValue = getValue();
    // Measuring from an anchor, not from the last position, keeps rounding from adding up over a
    // long drag.
    CCoord anchorY = where.y;
    bool fine = (buttons & kShift) != 0;
    for (;;) {
        context->getMouseLocation(where);
        buttons = context->getMouseButtons();
        if (!(buttons & kLButton))
            break;
        const bool nowFine = (buttons & kShift) != 0;
        if (nowFine != fine) {
            fine = nowFine;
            anchorValue = getValue();
            anchorY = where.y;
        }
        // For a range of 1, each pixel is worth 0.005, so 20 pixels up add 0.1, or 0.01 with
        // Shift.
        const float perPixel = (vmax - vmin) / float(kDragRange) * (fine ? kFineFactor : 1.0f);
        // Vertical coordinates grow downwards, so the anchor minus the pointer is positive when
        // dragging up.
        const float moved = std::clamp(anchorValue + float(anchorY - where.y) * perPixel, vmin, vmax);
        if (moved != getValue()) {
            setValue(moved);
            reportValue(context);
            // A value the listener corrected (a floor, a step out of a dead
            // zone) becomes the anchor: holding still then reports nothing more.
            if (getValue() != moved) {
                anchorValue = getValue();
                anchorY = where.y;
            }
        }
        // This loop holds the thread until the button is released; without the call neither host
        // nor panel would idle during a drag.
        if (frame)
            frame->doIdleStuff();
    }
    endEdit();
}
