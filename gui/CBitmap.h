// A picture shared by reference count: the editor and every control that
// draws it hold a reference (remember / forget).
#pragma once

#include "CDrawContext.h"
#include "CReferenceCounter.h"
#include "PixelBuffer.h"

#include <memory>

class CBitmap : public CReferenceCounter {
public:
    // Loads the resource; a missing or unreadable one gives a 0 x 0 bitmap.
    explicit CBitmap(int32_t resourceId);
    // A blank (black) picture to draw or capture into.
    CBitmap(int32_t width, int32_t height);
    explicit CBitmap(PixelBuffer pixels);

    int32_t getResourceId() const { return resourceId; }
    int32_t getWidth() const { return pixels->width; }
    int32_t getHeight() const { return pixels->height; }
    bool isLoaded() const { return pixels->width > 0; }
    // The toolkit's system handle of a bitmap is its pixel block.
    PixelBuffer* getHandle() { return &ownPixels(); }
    const PixelBuffer& getPixels() const { return *pixels; }

    // Draws the part starting at offset into rect of the context.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0)) const;
    // The same, leaving out pixels of the transparent colour.
    void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0)) const;
    // The same, blended over what is there with constant alpha 0 (invisible) to 255 (opaque).
    void drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                        int32_t alpha = 128) const;

    void setTransparentColor(const CColor& color) { transparentColor = color; }
    CColor getTransparentColor() const { return transparentColor; }

    // Copies the context's pixels from topLeft on into this bitmap, filling it.
    void captureFrom(const CDrawContext* context, const CPoint& topLeft);

protected:
    ~CBitmap() override = default;

private:
    int32_t resourceId = -1;
    // Pictures of a resource are decoded once and shared by every bitmap of
    // that id in the process; a bitmap about to change its pixels takes its
    // own copy first.
    PixelBuffer& ownPixels();

    std::shared_ptr<PixelBuffer> pixels;
    bool sharesResourcePixels = false;
    CColor transparentColor = kTransparentCColor;
};
