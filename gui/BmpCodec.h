// Reads and writes Windows BMP files: 24- and 32-bit uncompressed pictures,
// the format of the panel's bitmap resources.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>
#include <vector>

// An empty buffer if the bytes are not a BMP this reader understands.
PixelBuffer decodeBmp(std::span<const uint8_t> bytes);
// A 24-bit bottom-up BMP of the pixels.
std::vector<uint8_t> encodeBmp(const PixelBuffer& picture);
