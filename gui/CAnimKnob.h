// A knob drawn from a strip of frames stacked vertically: the frame shown is
// the value's share of the strip, rounded. Dragging up raises the value (the
// whole range over 200 pixels, ten times finer with Shift), and so does the
// wheel; Ctrl with the left button sets the default value.
#pragma once

#include "CControl.h"

class CAnimKnob : public CControl {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    // Each notch moves the value by kWheelStep of the range (a tenth of that with Shift).
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;

    // The strip frame that shows the value.
    int32_t frameForValue(float value) const;
    int32_t getNbSubPixmaps() const { return subPixmaps; }

    static constexpr CCoord kDragRange = 200;
    static constexpr float kFineFactor = 0.1f;
    static constexpr float kWheelStep = 0.01f;

private:
    int32_t subPixmaps;
    CCoord heightOfOneImage;
    CPoint offset;
};
