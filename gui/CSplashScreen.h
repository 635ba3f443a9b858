// A spot that shows a picture: a left click on it shows its bitmap over the
// display rectangle (value 1) until the next click anywhere on the picture
// hides it again (value 0). Each change is reported to the listener.
#pragma once

#include "CControl.h"

class CSplashScreen : public CControl {
public:
    CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    bool isOverlay() const override;
    CRect getDrawArea() const override;

protected:
    CRect toDisplay;
    CPoint offset;
};
