// One press's bitmap pop-up, for the controls that open one: made at the
// press point and added to the owner's frame (through the editor when the
// owner's listener is one), tracked, and removed again when the session ends.
#pragma once

#include "CBitmapPopup.h"

class BitmapPopupSession {
public:
    // The pop-up is as large as one picture of the strip. Without a frame or
    // a strip there is nothing to show and the value stays -1.
    BitmapPopupSession(CControl& owner, const CPoint& press, int32_t entryCount, CBitmap* strip,
                       CBitmap* noSelectionPicture);
    ~BitmapPopupSession();
    BitmapPopupSession(const BitmapPopupSession&) = delete;
    BitmapPopupSession& operator=(const BitmapPopupSession&) = delete;

    // Hands the press on to the pop-up; returns when the button state changes.
    void track(CDrawContext* context, const CPoint& press);
    void restoreBackground();
    // The chosen entry as k / (entries - 1), or -1 for none.
    float value() const;

private:
    CControl& owner;
    CBitmapPopup* popup = nullptr;
};
