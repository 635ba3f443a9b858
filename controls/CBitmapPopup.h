// A pop-up menu made of pictures, shown for the length of one press: it
// follows the mouse, highlights the entry under it and lies half see-through
// over the panel. Its owner adds it to the frame, passes it the press, then
// has it put back the pixels it covered and removes it.
#pragma once

#include "CControl.h"

// The tag of every bitmap pop-up.
inline constexpr int32_t kPopupTag = 4111;

class CBitmapPopup : public CControl {
public:
    // The value while no entry is under the mouse.
    static constexpr float kNoEntry = -1.0f;

    // The strip holds one picture of the whole pop-up per entry, side by side,
    // entry k highlighted in picture k; frameWidth is one picture's width.
    CBitmapPopup(const CRect& size, CControlListener* listener, int32_t tag, int32_t entryCount, int32_t frameWidth,
                 CBitmap* strip, CBitmap* noSelectionPicture);
    ~CBitmapPopup() override;

    void draw(CDrawContext* context) override;
    // Tracks the mouse while the button state stays as it was at the press.
    // The value is then k / (entries - 1) for entry k, or -1 for none.
    void mouse(CDrawContext* context, CPoint& where) override;
    // Puts the pixels the pop-up covered back into the frame and shows them.
    void restoreBackground();

private:
    // The first draw moves the pop-up inside the panel and keeps what it covers.
    void placeAndCapture();
    int32_t highlightedFrame(float value) const;
    float valueAt(const CPoint& where) const;

    bool firstDraw = true;
    int32_t frameWidth;
    int32_t entryCount;
    CBitmap* capture;
    CBitmap* noSelectionPicture;
};
