// A drawing context with its own picture, for composing before copying to
// the screen.
#pragma once

#include "CDrawContext.h"

class COffscreenContext : public CDrawContext {
public:
    COffscreenContext(CFrame* frame, int32_t width, int32_t height, const CColor& background = kBlackCColor);

    int32_t getWidth() const { return picture.width; }
    int32_t getHeight() const { return picture.height; }
    const PixelBuffer& getPicture() const { return picture; }

    // Copies this picture, from srcOffset on, into destRect of dest.
    void copyFrom(CDrawContext* dest, const CRect& destRect, const CPoint& srcOffset = CPoint(0, 0));

private:
    PixelBuffer picture;
};
