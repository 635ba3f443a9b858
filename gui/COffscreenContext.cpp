/*
 * Gives drawing a picture of its own as its target and blits parts of it into another context on
 * request.
 */
#include "COffscreenContext.h"

COffscreenContext::COffscreenContext(CFrame* frame, int32_t width, int32_t height, const CColor& background)
    : CDrawContext(frame, &picture), picture(width, height, background)
{
    // By now picture is constructed; the base constructor, which runs before it, was handed only
    // its address.
    resetClipRect();
}

void COffscreenContext::copyFrom(CDrawContext* dest, const CRect& destRect, const CPoint& srcOffset)
{
    if (dest)
        dest->blit(picture, destRect, srcOffset);
}
