/*
 * Opens the effect's editor with a null parent window, idles it and asks it for its pixels, all
 * through the effect's dispatcher. The constructor settles `open` and the size once; the other
 * calls depend on `open`, so effEditClose goes out just for an editor that did open.
 */
#include "PanelCapture.h"

#include "PanelPixelsRequest.h"

PanelCapture::PanelCapture(HostedEffect& effect) : effect(effect)
{
    ERect* rect = nullptr;
    if (!(effect.record().flags & effFlagsHasEditor) || !effect.dispatch(effEditGetRect, 0, 0, &rect) || !rect)
        return;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    open = width > 0 && height > 0 && effect.dispatch(effEditOpen, 0, 0, nullptr) != 0;
}

PanelCapture::~PanelCapture()
{
    if (open)
        effect.dispatch(effEditClose);
}

void PanelCapture::idle()
{
    if (open)
        effect.dispatch(effEditIdle);
}

bool PanelCapture::take(PanelPicture& picture)
{
    if (!open)
        return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    PanelPixels request{width, height, pixels.data()};
    // The effect fills the local vector through a raw pointer, so `picture` is replaced only after
    // it answers 1.
    if (effect.dispatch(effVendorSpecific, kPanelPixelsRequest, 0, &request) != 1)
        return false;
    picture = {width, height, std::move(pixels)};
    return true;
}
