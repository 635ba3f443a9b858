// An invisible spot over part of the panel's picture, such as a printed
// label: a left press reports once to the listener, whatever else is held.
#pragma once

#include "CSplashScreen.h"

class CClickArea : public CSplashScreen {
public:
    CClickArea(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
};
