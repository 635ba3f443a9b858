/*
 * Unpacks each pixel into red, green and blue bytes and hands the tightly packed rows to
 * stb_image_write, whose implementation is compiled in here as static functions.
 */
#include "PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <vector>

bool writePng(const char* path, const PixelBuffer& picture)
{
    if (!path || picture.width <= 0 || picture.height <= 0)
        return false;
    std::vector<uint8_t> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    for (uint32_t p : picture.pixels) {
        CColor c = CColor::fromPixel(p);
        rgb.push_back(c.red);
        rgb.push_back(c.green);
        rgb.push_back(c.blue);
    }
    return stbi_write_png(path, picture.width, picture.height, 3, rgb.data(), picture.width * 3) != 0;
}
