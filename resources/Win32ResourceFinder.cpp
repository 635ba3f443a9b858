// The Windows builds keep the panel's bitmaps as BITMAP resources 128 to 154
// of their own module (Bitmaps.rc), looked up through the module handle the
// load notification stored. A BITMAP resource is a BMP file without its
// 14-byte file header: the header is put back, once per id, for the
// toolkit's BMP reader.
#include "BitmapResources.h"
#include "platform/win32/ModuleHandle.h"

#include <array>
#include <vector>

namespace {

constexpr int32_t kFirstId = 128;
constexpr int32_t kLastId = 154;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

uint32_t readLe(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

void appendLe(std::vector<uint8_t>& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Empty if the resource is too short to be a bitmap.
std::vector<uint8_t> withFileHeader(const uint8_t* dib, size_t size)
{
    if (size < kInfoHeaderSize)
        return {};
    const uint32_t headerSize = readLe(dib, 4);
    const uint32_t bitCount = readLe(dib + 14, 2);
    const uint32_t compression = readLe(dib + 16, 4);
    const uint32_t coloursUsed = readLe(dib + 32, 4);
    const uint32_t colours = coloursUsed ? coloursUsed : bitCount <= 8 ? 1u << bitCount : 0;
    const uint32_t masks = compression == BI_BITFIELDS && headerSize == kInfoHeaderSize ? 12 : 0;
    const uint64_t pixelsOffset = kFileHeaderSize + uint64_t(headerSize) + 4ull * colours + masks;
    if (headerSize < kInfoHeaderSize || pixelsOffset > kFileHeaderSize + size)
        return {};
    std::vector<uint8_t> file;
    file.reserve(kFileHeaderSize + size);
    file.push_back('B');
    file.push_back('M');
    appendLe(file, static_cast<uint32_t>(kFileHeaderSize + size), 4);
    appendLe(file, 0, 4);
    appendLe(file, static_cast<uint32_t>(pixelsOffset), 4);
    file.insert(file.end(), dib, dib + size);
    return file;
}

// Only the editor's thread opens bitmaps.
std::array<std::vector<uint8_t>, kLastId - kFirstId + 1> files;

std::span<const uint8_t> findInModule(int32_t id)
{
    if (id < kFirstId || id > kLastId)
        return {};
    std::vector<uint8_t>& file = files[static_cast<size_t>(id - kFirstId)];
    if (file.empty()) {
        HINSTANCE module = storedModuleHandle();
        HRSRC resource = module ? FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2) /* RT_BITMAP */)
                                : nullptr;
        HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
        const void* dib = loaded ? LockResource(loaded) : nullptr;
        if (!dib)
            return {};
        file = withFileHeader(static_cast<const uint8_t*>(dib), SizeofResource(module, resource));
    }
    return file;
}

const bool registered = (registerBitmapResourceFinder(findInModule), true);

} // namespace
