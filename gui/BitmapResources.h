// The bitmap resources that CBitmap(resource id) loads. A resource table
// registers itself at start-up (the Linux builds link one that embeds the BMP
// files, the Windows builds a finder); a missing id loads as an empty bitmap.
#pragma once

#include <cstdint>
#include <span>

struct BitmapResource {
    int32_t id;
    std::span<const uint8_t> bmp;
};

// Adds a table; later tables win for ids they share with earlier ones.
void registerBitmapResources(std::span<const BitmapResource> table);
// Looks ids up on demand, where no table has them: the Windows builds read
// the bitmaps from the DLL's own resources, whose module is known only once
// the DLL runs. The bytes must stay valid for the process.
using BitmapResourceFinder = std::span<const uint8_t> (*)(int32_t id);
void registerBitmapResourceFinder(BitmapResourceFinder finder);
// The BMP bytes of the id, empty if no table has it.
std::span<const uint8_t> findBitmapResource(int32_t id);
