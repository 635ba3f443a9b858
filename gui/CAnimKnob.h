// A knob drawn from a strip of frames stacked vertically: the frame shown is
// the value's share of the strip, rounded. Dragging up raises the value (the
// whole range over 200 pixels, ten times finer with Shift); Ctrl with the
// left button sets the default value.
#pragma once

#include "CControl.h"

class CAnimKnob : public CControl {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    // The strip frame that shows the value.
    int32_t frameForValue(float value) const;
    int32_t getNbSubPixmaps() const { return subPixmaps; }

    static constexpr CCoord kDragRange = 200;
    static constexpr float kFineFactor = 0.1f;

private:
    int32_t subPixmaps;
    CCoord heightOfOneImage;
    CPoint offset;
};
