/*
 * Lets bitmaps made from the same resource id share one decoded picture, and draws, keys, blends
 * or captures pixels. The cache holds weak pointers, so a picture lives only as long as something
 * holds it, and its deleter clears the cache entry. Drawing reads the picture as it is, while
 * writing goes through ownPixels, which first replaces a shared picture with a private copy.
 */
#include "CBitmap.h"

#include "BitmapResources.h"
#include "BmpCodec.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace {

// The decoded pictures of the resources, while any bitmap holds one.
std::mutex cacheGuard;
std::map<int32_t, std::weak_ptr<PixelBuffer>> decodedResources;

// Drops the id's entry unless another bitmap has decoded the id afresh.
void forgetExpired(int32_t resourceId)
{
    const std::lock_guard<std::mutex> lock(cacheGuard);
    // By the time the deleter runs the last owner is gone, so the entry of that picture reads as
    // expired.
    if (auto found = decodedResources.find(resourceId); found != decodedResources.end() && found->second.expired())
        decodedResources.erase(found);
}

// A picture's deleter takes the guard, so no picture may go while it is held.
std::shared_ptr<PixelBuffer> resourcePixels(int32_t resourceId)
{
    {
        const std::lock_guard<std::mutex> lock(cacheGuard);
        // operator[] adds an empty entry for a new id; its lock() gives null, so the decode below
        // follows.
        if (std::shared_ptr<PixelBuffer> pixels = decodedResources[resourceId].lock())
            return pixels;
    }
    std::shared_ptr<PixelBuffer> pixels;
    try {
        // Decoding runs without the guard, so two threads may decode the same id at once; the
        // second lookup settles which picture is kept.
        pixels.reset(new PixelBuffer(decodeBmp(findBitmapResource(resourceId))), [resourceId](PixelBuffer* gone) {
            forgetExpired(resourceId);
            delete gone;
        });
    } catch (const std::bad_alloc&) {
        // The first lookup may have left an empty entry; it counts as expired and goes before the
        // exception travels on.
        forgetExpired(resourceId);
        throw;
    }
    // Declared after pixels and so released before it: when the other thread's picture wins, the
    // deleter of this one can take the guard.
    const std::lock_guard<std::mutex> lock(cacheGuard);
    std::weak_ptr<PixelBuffer>& entry = decodedResources[resourceId];
    if (std::shared_ptr<PixelBuffer> decodedMeanwhile = entry.lock())
        return decodedMeanwhile;
    entry = pixels;
    return pixels;
}

} // namespace

CBitmap::CBitmap(int32_t resourceId)
    : resourceId(resourceId), pixels(resourcePixels(resourceId)), sharesResourcePixels(true)
{
}

CBitmap::CBitmap(int32_t width, int32_t height) : pixels(std::make_shared<PixelBuffer>(width, height)) {}

CBitmap::CBitmap(PixelBuffer pixels) : pixels(std::make_shared<PixelBuffer>(std::move(pixels))) {}

PixelBuffer& CBitmap::ownPixels()
{
    if (sharesResourcePixels) {
        pixels = std::make_shared<PixelBuffer>(*pixels);
        sharesResourcePixels = false;
    }
    return *pixels;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    if (context)
        context->blit(*pixels, rect, offset);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    if (context)
        context->blit(*pixels, rect, offset, CDrawContext::Blit::keyed, transparentColor.toPixel());
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, int32_t alpha) const
{
    // Clamping comes before the cast: -1 as unsigned would be huge and end up opaque instead of
    // invisible.
    if (context)
        context->blit(*pixels, rect, offset, CDrawContext::Blit::blend, 0, uint32_t(std::clamp(alpha, 0, 255)));
}

void CBitmap::captureFrom(const CDrawContext* context, const CPoint& topLeft)
{
    if (!context)
        return;
    const PixelBuffer& source = context->getSurface();
    PixelBuffer& own = ownPixels();
    for (int32_t y = 0; y < own.height; ++y)
        for (int32_t x = 0; x < own.width; ++x) {
            const CPoint p(topLeft.x + x, topLeft.y + y);
            // Pixels beyond the source stay as they were.
            if (source.bounds().pointInside(p))
                own.at(x, y) = source.at(p.x, p.y);
        }
}
