// A switch of several states drawn from a vertical strip: a right click steps
// to the next state, a left press opens a bitmap pop-up listing them all.
#pragma once

#include "CControl.h"

class CPopupSwitch : public CControl {
public:
    // The pop-up strip holds one picture of the pop-up per state, side by
    // side; the own strip one frame per state, stacked, read from offset on.
    CPopupSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t stateCount, CBitmap* popupStrip,
                 CBitmap* ownStrip, CBitmap* popupPicture, const CPoint& offset = CPoint(0, 0));
    ~CPopupSwitch() override;

    // The value of state k is k / (states - 1).
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

private:
    CBitmap* popupStrip;
    CBitmap* popupPicture;
    CPoint offset;
    CCoord frameHeight;
    int32_t stateCount;
};
