// Builds preset files field by field, independently of the writers, to check
// their layout and to damage valid files.
#pragma once

#include "AEffect.h"
#include "BigEndianBytes.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Stored big-endian, so these four letters appear in this order at offset 16 of a record.
constexpr std::int32_t kTestId = fourCharCode('V', 'r', 'e', 'l');

// The array bound of 5 takes four characters and the terminator; a literal of another length does
// not compile.
constexpr std::int32_t magic(const char (&text)[5]) { return fourCharCode(text[0], text[1], text[2], text[3]); }

// Each call appends and returns the builder, so a file reads as one chain. Copy `bytes` out of a
// chain begun on a temporary, as a reference to it would dangle after the statement.
struct PresetFileBuilder {
    std::vector<std::uint8_t> bytes;

    PresetFileBuilder& i32(std::int32_t value) { appendBigEndian(bytes, value); return *this; }
    PresetFileBuilder& f32(float value) { appendBigEndian(bytes, value); return *this; }
    PresetFileBuilder& zeros(std::size_t count) { bytes.insert(bytes.end(), count, 0); return *this; }
    PresetFileBuilder& raw(const std::vector<std::uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Exactly 28 bytes: the text as given, then zeros.
    PresetFileBuilder& name(std::string_view text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        // The text may have at most 28 characters, since the subtraction is unsigned. With exactly
        // 28 no zero follows, which the writers' own files avoid.
        return zeros(28 - text.size());
    }
};

// A complete record whose byteSize matches its body.
inline std::vector<std::uint8_t> presetRecord(std::int32_t fxMagic, std::int32_t formatVersion,
                                              const std::vector<std::uint8_t>& body, std::int32_t id = kTestId)
{
    // byteSize leaves out the magic and itself but counts the four header fields after it, hence
    // 16. Three parameters make a body of 4 + 28 + 12 = 44, a byteSize of 60 and a file of 68
    // bytes.
    return PresetFileBuilder{}
        .i32(magic("CcnK")).i32(static_cast<std::int32_t>(16 + body.size()))
        .i32(fxMagic).i32(formatVersion).i32(id).i32(1)
        .raw(body).bytes;
}

inline std::vector<std::uint8_t> parameterProgramFile(std::string_view name, const std::vector<float>& values)
{
    PresetFileBuilder body;
    body.i32(static_cast<std::int32_t>(values.size())).name(name);
    for (float value : values)
        body.f32(value);
    return presetRecord(magic("FxCk"), 1, body.bytes);
}

// Version 1 has no current program; pass -1 for it.
inline std::vector<std::uint8_t> parameterBankFile(std::int32_t formatVersion, std::int32_t currentProgram,
                                                   const std::vector<std::vector<std::uint8_t>>& programs)
{
    PresetFileBuilder body;
    body.i32(static_cast<std::int32_t>(programs.size()));
    // Both branches fill 128 bytes, so the first program starts at 24 + 4 + 128 = 156 in either
    // version.
    if (formatVersion == 2)
        body.i32(currentProgram).zeros(124);
    else
        body.zeros(128);
    for (const auto& program : programs)
        body.raw(program);
    return presetRecord(magic("FxBk"), formatVersion, body.bytes);
}
