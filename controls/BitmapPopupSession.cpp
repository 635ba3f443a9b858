#include "BitmapPopupSession.h"

#include "CFrame.h"
#include "PanelEditor.h"

namespace {

// The first pass of the tracking loop must find the mouse off the pop-up, so
// nothing is chosen before the mouse moves.
constexpr CCoord kPressShift = -10;

} // namespace

BitmapPopupSession::BitmapPopupSession(CControl& owner, const CPoint& press, int32_t entryCount, CBitmap* strip,
                                       CBitmap* noSelectionPicture)
    : owner(owner)
{
    CFrame* frame = owner.getFrame();
    if (!frame || !strip || !strip->isLoaded() || entryCount < 2)
        return;
    const int32_t frameWidth = strip->getWidth() / entryCount;
    popup = new CBitmapPopup(CRect(press, frameWidth, strip->getHeight()), owner.getListener(), kPopupTag, entryCount,
                             frameWidth, strip, noSelectionPicture);
    // The session keeps its own reference, so the pop-up outlives a frame
    // that goes away while it is tracked.
    popup->remember();
    frame->updateWindow();
    if (auto* editor = dynamic_cast<PanelEditor*>(owner.getListener()))
        editor->addPopupView(popup);
    else
        frame->addView(popup);
}

BitmapPopupSession::~BitmapPopupSession()
{
    if (!popup)
        return;
    if (CFrame* frame = popup->getFrame()) {
        if (auto* editor = dynamic_cast<PanelEditor*>(owner.getListener()))
            editor->removePopupView(popup);
        else
            frame->removeView(popup, true);
    }
    popup->forget();
}

void BitmapPopupSession::track(CDrawContext* context, const CPoint& press)
{
    if (!popup)
        return;
    CPoint where = press;
    where.offset(kPressShift, kPressShift);
    popup->mouse(context, where);
}

void BitmapPopupSession::restoreBackground()
{
    if (popup)
        popup->restoreBackground();
}

float BitmapPopupSession::value() const
{
    return popup ? popup->getValue() : CBitmapPopup::kNoEntry;
}
