// A two-state button: the bitmap's upper half shows value 0, its lower half
// any other value; a left click toggles between 0 and 1.
#pragma once

#include "CControl.h"

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
};
