#include "StateChunk.h"

#include "LittleEndianBytes.h"
#include "ParameterIndex.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint8_t kMagic[4] = {'D', 'F', 's', 't'};

enum class ChunkKind : uint32_t { program = 1, bank = 2 };

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kProgramSize = kNumProgramValues * 4 + 4 + 2 * kCurveLength * 4 + kProgramNameSize;

constexpr uint32_t programCountOf(ChunkKind kind)
{
    return kind == ChunkKind::bank ? kNumPrograms : 1;
}

constexpr uint32_t chunkSize(ChunkKind kind)
{
    return kHeaderSize + (kind == ChunkKind::bank ? 4 : 0) + programCountOf(kind) * kProgramSize;
}

void writeHeader(LittleEndianWriter& out, ChunkKind kind)
{
    out.raw(kMagic);
    out.u32(kStateFormatVersion);
    out.u32(static_cast<uint32_t>(kind));
    out.u32(chunkSize(kind));
    out.u32(programCountOf(kind));
    out.u32(kNumProgramValues);
    out.u32(kCurveLength);
    out.u32(kProgramNameSize);
}

void writeProgram(LittleEndianWriter& out, const DualFilterProgram& program)
{
    for (float value : program.values)
        out.f32(value);
    out.f32(program.linkOffset);
    for (int point : program.curve1)
        out.i32(point);
    for (int point : program.curve2)
        out.i32(point);
    // The text and zeros after it: the same name always gives the same bytes.
    uint8_t name[kProgramNameSize] = {};
    std::memcpy(name, program.name, strnlen(program.name, kProgramNameSize - 1));
    out.raw(name);
}

// Checks everything a version 1 header fixes; later versions only add fields
// after the version 1 ones, so they keep loading these.
bool readHeader(LittleEndianReader& in, ChunkKind kind, size_t totalSize)
{
    uint8_t magic[4] = {};
    uint32_t version = 0, storedKind = 0, size = 0, programCount = 0, valueCount = 0, curveLength = 0,
             nameSize = 0;
    if (!in.raw(magic) || !in.u32(version) || !in.u32(storedKind) || !in.u32(size) || !in.u32(programCount) ||
        !in.u32(valueCount) || !in.u32(curveLength) || !in.u32(nameSize))
        return false;
    return std::memcmp(magic, kMagic, sizeof magic) == 0 && version >= 1 && version <= kStateFormatVersion &&
           storedKind == static_cast<uint32_t>(kind) && size == totalSize && size == chunkSize(kind) &&
           programCount == programCountOf(kind) && valueCount == kNumProgramValues && curveLength == kCurveLength &&
           nameSize == kProgramNameSize;
}

bool readProgram(LittleEndianReader& in, DualFilterProgram& program)
{
    for (float& value : program.values)
        if (!in.f32(value) || !std::isfinite(value))
            return false;
    if (!in.f32(program.linkOffset) || !std::isfinite(program.linkOffset))
        return false;
    // Any point is kept as stored: the drawing and the sampling clamp.
    for (int& point : program.curve1)
        if (!in.i32(point))
            return false;
    for (int& point : program.curve2)
        if (!in.i32(point))
            return false;
    uint8_t name[kProgramNameSize] = {};
    if (!in.raw(name))
        return false;
    const void* terminator = std::memchr(name, 0, sizeof name);
    if (!terminator)
        return false;
    std::memset(program.name, 0, sizeof program.name);
    std::memcpy(program.name, name, static_cast<size_t>(static_cast<const uint8_t*>(terminator) - name));
    return true;
}

} // namespace

std::vector<uint8_t> encodeBank(std::span<const DualFilterProgram> programs, int32_t currentProgram)
{
    LittleEndianWriter out;
    writeHeader(out, ChunkKind::bank);
    out.i32(currentProgram);
    for (const DualFilterProgram& program : programs.first(kNumPrograms))
        writeProgram(out, program);
    return out.take();
}

std::vector<uint8_t> encodeProgram(const DualFilterProgram& program)
{
    LittleEndianWriter out;
    writeHeader(out, ChunkKind::program);
    writeProgram(out, program);
    return out.take();
}

std::optional<BankState> decodeBank(std::span<const uint8_t> bytes)
{
    LittleEndianReader in(bytes);
    if (!readHeader(in, ChunkKind::bank, bytes.size()))
        return std::nullopt;
    BankState state;
    if (!in.i32(state.currentProgram) || state.currentProgram < 0 || state.currentProgram >= kNumPrograms)
        return std::nullopt;
    state.programs.resize(kNumPrograms);
    for (DualFilterProgram& program : state.programs)
        if (!readProgram(in, program))
            return std::nullopt;
    if (in.remaining() != 0)
        return std::nullopt;
    return state;
}

std::optional<DualFilterProgram> decodeProgram(std::span<const uint8_t> bytes)
{
    LittleEndianReader in(bytes);
    DualFilterProgram program;
    if (!readHeader(in, ChunkKind::program, bytes.size()) || !readProgram(in, program) || in.remaining() != 0)
        return std::nullopt;
    return program;
}
