// Writes pixels as a PNG file (for pictures of the panel and contact sheets).
#pragma once

#include "PixelBuffer.h"

// False if the file could not be written.
bool writePng(const char* path, const PixelBuffer& picture);
