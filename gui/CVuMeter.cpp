/*
 * Shows a level as a row of LEDs by drawing complementary parts of two bitmaps. Each draw moves
 * the shown level towards the clamped value, and isDirty compares the two, so redraws continue
 * during a fall.
 */
#include "CVuMeter.h"

#include <algorithm>
#include <cmath>

// At least one LED is kept, because draw divides by nbLed.
CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style)
    : CControl(size), onBitmap(onBitmap), offBitmap(offBitmap), nbLed(std::max(nbLed, 1)), style(style)
{
    if (onBitmap)
        onBitmap->remember();
    if (offBitmap)
        offBitmap->remember();
}

CVuMeter::~CVuMeter()
{
    if (onBitmap)
        onBitmap->forget();
    if (offBitmap)
        offBitmap->forget();
}

float CVuMeter::target() const
{
    // Meter sources may run below 0 during silence; the meter shows 0 to 1.
    return std::clamp(getValue(), 0.0f, 1.0f);
}

bool CVuMeter::isDirty() const
{
    // Exact comparison works because draw's max lands on the target itself at the end of a fall.
    return CControl::isDirty() || getShownLevel() != target();
}

int32_t CVuMeter::litLeds(float level) const
{
    // Rounds to the nearest LED: 0.46 of 10 LEDs is 4.6, so 5 light up.
    return std::clamp(int32_t(std::lround(level * float(nbLed))), 0, nbLed);
}

void CVuMeter::draw(CDrawContext* context)
{
    const float wanted = target();
    const float shown = std::max(wanted, getShownLevel() - decreaseStep);
    shownLevel.store(shown, std::memory_order_relaxed);

    const int32_t lit = litLeds(shown);
    CRect litPart = size, darkPart = size;
    if (style & kHorizontal) {
        const CCoord edge = size.left + CCoord(int64_t(size.width()) * lit / nbLed);
        litPart.right = edge;
        darkPart.left = edge;
    } else {
        // Lit LEDs grow from the bottom: height 100 with 3 of 10 lit puts the edge 30 above it.
        // The product is taken in 64 bits so it cannot overflow.
        const CCoord edge = size.bottom - CCoord(int64_t(size.height()) * lit / nbLed);
        litPart.top = edge;
        darkPart.bottom = edge;
    }
    if (onBitmap)
        onBitmap->draw(context, litPart, CPoint(litPart.left - size.left, litPart.top - size.top));
    if (offBitmap)
        offBitmap->draw(context, darkPart, CPoint(darkPart.left - size.left, darkPart.top - size.top));
    setDirty(false);
}
