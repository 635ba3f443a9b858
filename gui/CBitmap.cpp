#include "CBitmap.h"

#include "BitmapResources.h"
#include "BmpCodec.h"

#include <algorithm>
#include <utility>

CBitmap::CBitmap(int32_t resourceId) : resourceId(resourceId), pixels(decodeBmp(findBitmapResource(resourceId))) {}

CBitmap::CBitmap(int32_t width, int32_t height) : pixels(width, height) {}

CBitmap::CBitmap(PixelBuffer pixels) : pixels(std::move(pixels)) {}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    if (context)
        context->blit(pixels, rect, offset);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    if (context)
        context->blit(pixels, rect, offset, CDrawContext::Blit::keyed, transparentColor.toPixel());
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, int32_t alpha) const
{
    if (context)
        context->blit(pixels, rect, offset, CDrawContext::Blit::blend, 0, uint32_t(std::clamp(alpha, 0, 255)));
}

void CBitmap::captureFrom(const CDrawContext* context, const CPoint& topLeft)
{
    if (!context)
        return;
    const PixelBuffer& source = context->getSurface();
    for (int32_t y = 0; y < pixels.height; ++y)
        for (int32_t x = 0; x < pixels.width; ++x) {
            const CPoint p(topLeft.x + x, topLeft.y + y);
            // Pixels beyond the source stay as they were.
            if (source.bounds().pointInside(p))
                pixels.at(x, y) = source.at(p.x, p.y);
        }
}
