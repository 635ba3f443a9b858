// The bitmap resources that CBitmap(resource id) loads. A resource table
// registers itself at start-up (the Linux builds link one that embeds the BMP
// files); a missing id loads as an empty bitmap.
#pragma once

#include <cstdint>
#include <span>

struct BitmapResource {
    int32_t id;
    std::span<const uint8_t> bmp;
};

// Adds a table; later tables win for ids they share with earlier ones.
void registerBitmapResources(std::span<const BitmapResource> table);
// The BMP bytes of the id, empty if no table has it.
std::span<const uint8_t> findBitmapResource(int32_t id);
