// Big-endian fields as preset files store them: a bounds-checked reader over
// untrusted bytes, and appenders for writing.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Holds a view and a position, not a copy, so the bytes must outlive the reader. Copying a reader
// copies its position too, which lets a caller look ahead without moving the original.
class BigEndianReader {
public:
    explicit BigEndianReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    std::size_t remaining() const { return bytes.size() - position; }

    // Each read fails, and leaves the position alone, if too few bytes are left.
    bool readUint32(std::uint32_t& value)
    {
        if (remaining() < 4)
            return false;
        const std::uint8_t* p = bytes.data() + position;
        // The bytes are widened before the shift because a plain byte would promote to signed int,
        // where a high bit shifted by 24 lands on the sign. The bytes 00 00 01 2C give 300.
        value = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
        position += 4;
        return true;
    }
    bool readInt32(std::int32_t& value)
    {
        std::uint32_t bits = 0;
        if (!readUint32(bits))
            return false;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    bool readFloat(float& value)
    {
        std::uint32_t bits = 0;
        if (!readUint32(bits))
            return false;
        // Every bit pattern is accepted, NaN and infinity included; callers that need a finite
        // number must test for it.
        value = std::bit_cast<float>(bits);
        return true;
    }
    bool readBytes(std::size_t count, std::span<const std::uint8_t>& taken)
    {
        // Comparing with what remains, rather than adding count to position, cannot wrap however
        // large count is.
        if (remaining() < count)
            return false;
        // The result points into the original bytes.
        taken = bytes.subspan(position, count);
        position += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

inline void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.insert(out.end(), {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}
inline void appendBigEndian(std::vector<std::uint8_t>& out, std::int32_t value)
{
    appendBigEndian(out, static_cast<std::uint32_t>(value));
}
inline void appendBigEndian(std::vector<std::uint8_t>& out, float value)
{
    // Stores the float's exact bits, so 1.0f becomes 3F 80 00 00.
    appendBigEndian(out, std::bit_cast<std::uint32_t>(value));
}
