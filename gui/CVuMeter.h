// A level meter of LEDs from two bitmaps, all lit and all dark. A rising
// level shows at once; a falling one drops at most the decrease step per
// redraw, and the meter stays dirty until it has caught up.
#pragma once

#include "CControl.h"

#include <atomic>

enum CVuMeterStyle : int32_t {
    kHorizontal = 1,
    kVertical = 2,
};

class CVuMeter : public CControl {
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style = kVertical);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;

    void setDecreaseStepValue(float step) { decreaseStep = step > 0.0f ? step : 0.0f; }
    float getDecreaseStepValue() const { return decreaseStep; }
    // The level last drawn, 0 to 1.
    float getShownLevel() const { return shownLevel.load(std::memory_order_relaxed); }
    // How many LEDs a level lights.
    int32_t litLeds(float level) const;

private:
    float target() const;

    CBitmap* onBitmap;
    CBitmap* offBitmap;
    int32_t nbLed;
    int32_t style;
    float decreaseStep = 0.1f;
    std::atomic<float> shownLevel{0.0f};
};
