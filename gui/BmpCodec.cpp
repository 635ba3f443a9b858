/*
 * Converts between BMP bytes and a PixelBuffer. decodeBmp checks the header fields and the size of
 * the pixel data before it allocates or reads a pixel, and encodeBmp writes a fixed 54-byte header
 * followed by the rows. Both go through the little-endian helpers, so the result does not depend
 * on the machine's byte order.
 */
#include "BmpCodec.h"

namespace {

// The caller makes sure that at + count lies within bytes; count is at most 4, the width of the
// result.
uint32_t readLe(std::span<const uint8_t> bytes, size_t at, size_t count)
{
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v |= uint32_t(bytes[at + i]) << (8 * i);
    return v;
}

void writeLe(std::vector<uint8_t>& out, uint32_t v, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

PixelBuffer decodeBmp(std::span<const uint8_t> bytes)
{
    constexpr size_t kFileHeader = 14;
    // The 14-byte file header and a 40-byte info header must be there before the fixed offsets
    // below can be read.
    if (bytes.size() < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const uint32_t dataOffset = readLe(bytes, 10, 4);
    const uint32_t headerSize = readLe(bytes, 14, 4);
    if (headerSize < 40)
        return {};
    const int32_t width = int32_t(readLe(bytes, 18, 4));
    const int32_t rawHeight = int32_t(readLe(bytes, 22, 4));
    const uint32_t planes = readLe(bytes, 26, 2);
    const uint32_t bits = readLe(bytes, 28, 2);
    const uint32_t compression = readLe(bytes, 30, 4);
    // Negative height means top-down rows; INT32_MIN has no positive twin.
    if (planes != 1 || (bits != 24 && bits != 32) || (compression != 0 && !(compression == 3 && bits == 32)) ||
        width <= 0 || width > 16384 || rawHeight == 0 || rawHeight < -16384 || rawHeight > 16384)
        return {};
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    const size_t bytesPerPixel = bits / 8;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and a stride of
    // 12.
    const size_t stride = (size_t(width) * bytesPerPixel + 3) & ~size_t(3);
    // The offset is tested first so that the subtraction cannot wrap, and dividing by the stride
    // avoids a product that could overflow.
    if (dataOffset > bytes.size() || (bytes.size() - dataOffset) / stride < size_t(height))
        return {};
    PixelBuffer picture(width, height);
    for (int32_t y = 0; y < height; ++y) {
        // Rows of the buffer run from the top, so in a bottom-up file of 10 rows, row 0 is read
        // from file row 9.
        const size_t fileRow = topDown ? size_t(y) : size_t(height - 1 - y);
        const uint8_t* src = bytes.data() + dataOffset + fileRow * stride;
        uint32_t* dst = picture.row(y);
        // Stored as blue, green, red; in 32-bit pictures the fourth byte is skipped.
        for (int32_t x = 0; x < width; ++x, src += bytesPerPixel)
            dst[x] = CColor{src[2], src[1], src[0]}.toPixel();
    }
    return picture;
}

std::vector<uint8_t> encodeBmp(const PixelBuffer& picture)
{
    const size_t stride = (size_t(picture.width) * 3 + 3) & ~size_t(3);
    const size_t imageSize = stride * size_t(picture.height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    writeLe(out, uint32_t(54 + imageSize), 4);
    writeLe(out, 0, 4);
    // The pixels start right after the two headers, 14 + 40 bytes.
    writeLe(out, 54, 4);
    writeLe(out, 40, 4);
    writeLe(out, uint32_t(picture.width), 4);
    // A positive height marks the rows as bottom-up, which the loop below must match.
    writeLe(out, uint32_t(picture.height), 4);
    writeLe(out, 1, 2);
    writeLe(out, 24, 2);
    writeLe(out, 0, 4);
    writeLe(out, uint32_t(imageSize), 4);
    writeLe(out, 2835, 4); // 72 dpi
    writeLe(out, 2835, 4);
    writeLe(out, 0, 4);
    writeLe(out, 0, 4);
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const uint32_t* row = picture.row(y);
        for (int32_t x = 0; x < picture.width; ++x) {
            CColor c = CColor::fromPixel(row[x]);
            out.push_back(c.blue);
            out.push_back(c.green);
            out.push_back(c.red);
        }
        // Fills the row up to the stride with zeros, 3 of them for a width of 3.
        out.resize(out.size() + stride - size_t(picture.width) * 3, 0);
    }
    return out;
}
