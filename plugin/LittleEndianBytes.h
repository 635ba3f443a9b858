// Fixed little-endian fields written and read one at a time, so stored state
// has the same bytes on every build whatever its own byte order and padding.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class LittleEndianWriter {
public:
    void u32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    // By its bit pattern: the same float comes back, whatever it is.
    void f32(float value) { u32(std::bit_cast<uint32_t>(value)); }
    void raw(std::span<const uint8_t> data) { bytes.insert(bytes.end(), data.begin(), data.end()); }

    std::vector<uint8_t> take() { return std::move(bytes); }

private:
    std::vector<uint8_t> bytes;
};

// Every read checks the bytes left first; once one fails, it and all later
// reads answer false and leave their output alone.
class LittleEndianReader {
public:
    explicit LittleEndianReader(std::span<const uint8_t> data) : data(data) {}

    bool u32(uint32_t& value)
    {
        if (!has(4))
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(data[position + static_cast<size_t>(i)]) << (8 * i);
        position += 4;
        return true;
    }
    bool i32(int32_t& value)
    {
        uint32_t bits = 0;
        if (!u32(bits))
            return false;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool f32(float& value)
    {
        uint32_t bits = 0;
        if (!u32(bits))
            return false;
        value = std::bit_cast<float>(bits);
        return true;
    }
    bool raw(std::span<uint8_t> out)
    {
        if (!has(out.size()))
            return false;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = data[position + i];
        position += out.size();
        return true;
    }

    size_t remaining() const { return failed ? 0 : data.size() - position; }

private:
    bool has(size_t count)
    {
        if (!failed && data.size() - position >= count)
            return true;
        failed = true;
        return false;
    }

    std::span<const uint8_t> data;
    size_t position = 0;
    bool failed = false;
};
