/*
 * Keeps one slot per id, null while nothing is loaded, and does every load and release through it:
 * loading fills only an empty slot and releasing empties it, so either can be repeated without a
 * second copy or a second forget.
 */
#include "PanelBitmaps.h"

#include "CBitmap.h"

#include <new>

namespace {

constexpr int32_t kFreeEnvelopeBitmap = 135;
constexpr int32_t kOpenBitmaps[] = {129, 130, 131, 132, 133, 134, 136, 137, 138, 139, 140, 141,
                                    142, 143, 144, 145, 146, 147, 149, 150, 151, 152, 153};
// Let go at each close; the rest stay for the next open.
constexpr int32_t kBitmapsReleasedAtClose[] = {129, 138};

} // namespace

PanelBitmaps::PanelBitmaps()
{
    try {
        load(kBackground);
        load(kFreeEnvelopeBitmap);
    } catch (const std::bad_alloc&) {
        // A constructor that throws gets no destructor call, so the background is let go here. If
        // its own load failed, the slot is still null and nothing happens.
        release(kBackground);
        throw;
    }
}

PanelBitmaps::~PanelBitmaps()
{
    for (int32_t id = kFirst; id <= kLast; ++id)
        release(id);
}

CBitmap* PanelBitmaps::operator[](int32_t id) const
{
    return id >= kFirst && id <= kLast ? held[static_cast<size_t>(id - kFirst)] : nullptr;
}

void PanelBitmaps::loadForOpen()
{
    for (int32_t id : kOpenBitmaps)
        load(id);
}

void PanelBitmaps::releaseAtClose()
{
    for (int32_t id : kBitmapsReleasedAtClose)
        release(id);
}

void PanelBitmaps::load(int32_t id)
{
    CBitmap*& bitmap = held[static_cast<size_t>(id - kFirst)];
    if (!bitmap)
        bitmap = new CBitmap(id);
}

void PanelBitmaps::release(int32_t id)
{
    CBitmap*& bitmap = held[static_cast<size_t>(id - kFirst)];
    if (bitmap)
        bitmap->forget();
    bitmap = nullptr;
}
