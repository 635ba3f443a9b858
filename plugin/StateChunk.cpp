/*
 * Converts programs to a little-endian chunk and back. Encoding writes the header, then the
 * programs, and puts the CRC in last, once the bytes it covers exist. Decoding first checks the
 * header and fills a Layout with the sizes and the destination slot of each stored value; both
 * format versions end in that Layout, so one program reader serves them. Values are matched by
 * parameter index rather than position, which lets a chunk with a different set of parameters
 * load. Results are built in local objects and returned only after the last check.
 */
#include "StateChunk.h"

#include "LittleEndianBytes.h"
#include "ParameterIndex.h"
#include "ProgramNameText.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t kMagic[4] = {'D', 'F', 's', 't'};

// These numbers are stored in the chunk, so changing one makes existing chunks unreadable.
enum class ChunkKind : uint32_t { program = 1, bank = 2 };

constexpr uint32_t programCountOf(ChunkKind kind)
{
    return kind == ChunkKind::bank ? kNumPrograms : 1;
}

// Version 1 stored 33 values in this order, before the chunk named them.
constexpr int32_t kVersion1ValueMap[] = {
    kCutoff,        kReso,          kSpeed,        kLfoAmount,     kFilterType,     kSyncType,      kGain,
    kCutoff2,       kReso2,         kSpeed2,       kLfoAmount2,    kFilterType2,    kSyncType2,     kGain2,
    kDrive,         kShape,         kVol,          kRouting,       kLink,           kEnvFollowAmt,  kEnvFollowAtt,
    kEnvFollowRel,  kEnvFollow2Amt, kEnvFollow2Att, kEnvFollow2Rel, kEnvFollowType, kEnvFollow2Type,
    kEnvFollow2TrackSrc, kFxOn,     kFxOn2,        kLfoShape,      kLfoShape2,     kFreeEnvOn,
};
constexpr uint32_t kVersion1HeaderSize = 32;
// Written out as numbers so that a new parameter cannot alter the old size: 132 + 4 + 1600 + 24 =
// 1764 bytes.
constexpr uint32_t kVersion1ProgramSize = 33 * 4 + 4 + 2 * 200 * 4 + 24;

// This build's stored parameters by program slot: the value map it writes.
constexpr std::array<int32_t, kNumProgramValues> makeValueMap()
{
    // A slot that no stored record claims would stay 0 and so name the parameter with index 0.
    std::array<int32_t, kNumProgramValues> map{};
    for (const ParameterRecord& record : kParameters)
        if (isStored(record))
            map[static_cast<size_t>(record.programSlot)] = record.index;
    return map;
}
constexpr std::array<int32_t, kNumProgramValues> kValueMap = makeValueMap();

// Fixed header fields, then the value map.
constexpr uint32_t kFixedHeaderSize = 48;
// Magic, version, kind and size take the 16 bytes before the CRC. The CRC covers byte 20 onwards;
// the reader compares those first four fields directly instead.
constexpr uint32_t kCrcOffset = 16;
constexpr uint32_t kHeaderSize = kFixedHeaderSize + 4 * kNumProgramValues;
constexpr uint32_t kProgramSize = kNumProgramValues * 4 + 4 + 2 * kCurveLength * 4 + kProgramNameSize;
// Far beyond any table: a count above it is garbage, and sizes stay in range.
constexpr uint32_t kMaxValueCount = 4096;

constexpr uint32_t chunkSize(ChunkKind kind)
{
    return kHeaderSize + programCountOf(kind) * kProgramSize;
}

uint32_t crcOf(std::span<const uint8_t> bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<uint32_t>(crc);
}


// Lowest byte first, like the rest of the chunk: 0x01020304 is stored as 04 03 02 01.
void writeU32At(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Twelve 4-byte fields make up the 48 bytes of kFixedHeaderSize. Their order must match
// readVersion2Header, and kCrcOffset depends on the CRC staying fifth.
void writeHeader(LittleEndianWriter& out, ChunkKind kind, int32_t currentProgram)
{
    out.raw(kMagic);
    out.u32(kStateFormatVersion);
    out.u32(static_cast<uint32_t>(kind));
    out.u32(chunkSize(kind));
    out.u32(0); // the CRC, once the rest is written
    out.u32(kHeaderSize);
    out.u32(programCountOf(kind));
    out.u32(kProgramSize);
    out.u32(kNumProgramValues);
    out.u32(kCurveLength);
    out.u32(kProgramNameSize);
    out.i32(currentProgram);
    for (int32_t parameter : kValueMap)
        out.u32(static_cast<uint32_t>(parameter));
}

// The values go out in slot order, the order kValueMap announces in the header. What is written
// here must add up to kProgramSize, or the size field would be wrong and the chunk refused on
// loading.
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
    // Stopping one byte short leaves a zero at the end even when the text fills the field;
    // readProgram refuses a name without one.
    std::memcpy(name, program.name, strnlen(program.name, kProgramNameSize - 1));
    out.raw(name);
}

std::vector<uint8_t> finish(LittleEndianWriter& out)
{
    std::vector<uint8_t> bytes = out.take();
    writeU32At(bytes, kCrcOffset, crcOf(std::span(bytes).subspan(kCrcOffset + 4)));
    return bytes;
}

// Where a chunk's parts lie and which parameter each stored value belongs to
// (its host index; -1 for one this build does not store).
struct Layout {
    // Also the offset of the first program.
    uint32_t headerSize = 0;
    // The distance from one program to the next, which may exceed the part readProgram reads.
    uint32_t programSize = 0;
    uint32_t valueCount = 0;
    std::array<int16_t, kMaxValueCount> slotOf{}; // program slot of each stored value, or -1
    int32_t currentProgram = 0;
};

// `identities` holds the parameter index of each stored value, in chunk order, and must not be
// longer than slotOf. If the third value names a parameter with program slot 7, slotOf[2] becomes
// 7 and readProgram puts that value into values[7].
bool mapValues(Layout& layout, std::span<const int32_t> identities)
{
    std::array<bool, kNumParams> seen{};
    for (size_t i = 0; i < identities.size(); ++i) {
        const int32_t identity = identities[i];
        const ParameterRecord* record = parameterRecord(identity);
        if (record && isStored(*record)) {
            if (seen[static_cast<size_t>(identity)])
                return false; // one parameter twice: which one holds?
            seen[static_cast<size_t>(identity)] = true;
            layout.slotOf[i] = record->programSlot;
        } else {
            layout.slotOf[i] = -1; // a parameter of a later build
        }
    }
    return true;
}

// Version 1 has no CRC, so each field must match exactly. A lone program takes 32 + 1764 = 1796
// bytes; a bank has 4 more header bytes for the current program, read only after the sizes agree.
bool readVersion1Header(LittleEndianReader& in, ChunkKind kind, size_t totalSize, Layout& layout)
{
    uint32_t storedKind = 0, size = 0, programCount = 0, valueCount = 0, curveLength = 0, nameSize = 0;
    if (!in.u32(storedKind) || !in.u32(size) || !in.u32(programCount) || !in.u32(valueCount) ||
        !in.u32(curveLength) || !in.u32(nameSize))
        return false;
    const uint32_t count = programCountOf(kind);
    layout.headerSize = kVersion1HeaderSize + (kind == ChunkKind::bank ? 4 : 0);
    layout.programSize = kVersion1ProgramSize;
    layout.valueCount = std::size(kVersion1ValueMap);
    if (storedKind != static_cast<uint32_t>(kind) || size != totalSize ||
        size != layout.headerSize + count * layout.programSize || programCount != count ||
        valueCount != layout.valueCount || curveLength != kCurveLength || nameSize != kProgramNameSize)
        return false;
    if (kind == ChunkKind::bank && !in.i32(layout.currentProgram))
        return false;
    return mapValues(layout, kVersion1ValueMap);
}

bool readVersion2Header(LittleEndianReader& in, ChunkKind kind, std::span<const uint8_t> bytes, Layout& layout)
{
    uint32_t storedKind = 0, size = 0, crc = 0, programCount = 0, curveLength = 0, nameSize = 0;
    if (!in.u32(storedKind) || !in.u32(size) || !in.u32(crc) || !in.u32(layout.headerSize) ||
        !in.u32(programCount) || !in.u32(layout.programSize) || !in.u32(layout.valueCount) ||
        !in.u32(curveLength) || !in.u32(nameSize) || !in.i32(layout.currentProgram))
        return false;
    // The order matters: the size is compared before the CRC runs over the bytes, and valueCount
    // is limited before it enters the sums below and sizes `identities`.
    if (storedKind != static_cast<uint32_t>(kind) || size != bytes.size() ||
        crc != crcOf(bytes.subspan(kCrcOffset + 4)) || programCount != programCountOf(kind) ||
        curveLength != kCurveLength || nameSize != kProgramNameSize || layout.valueCount > kMaxValueCount)
        return false;
    // Sizes may grow with later fields, never shrink below ours; all counts
    // are small, so no sum below overflows.
    const uint32_t knownProgramSize = layout.valueCount * 4 + 4 + 2 * kCurveLength * 4 + kProgramNameSize;
    // With 40 values the header needs at least 48 + 160 = 208 bytes; a longer one passes, since
    // programs are found through headerSize. The total is computed in 64 bits so that a huge
    // product cannot wrap round to the right size.
    if (layout.headerSize < kFixedHeaderSize + 4 * layout.valueCount || layout.headerSize > bytes.size() ||
        layout.programSize < knownProgramSize || layout.programSize > bytes.size() ||
        static_cast<uint64_t>(layout.headerSize) + static_cast<uint64_t>(programCount) * layout.programSize !=
            bytes.size())
        return false;
    std::vector<int32_t> identities(layout.valueCount);
    for (uint32_t i = 0; i < layout.valueCount; ++i)
        if (!in.i32(identities[i]))
            return false;
    return mapValues(layout, identities);
}

bool readHeader(std::span<const uint8_t> bytes, ChunkKind kind, Layout& layout)
{
    LittleEndianReader in(bytes);
    uint8_t magic[4] = {};
    uint32_t version = 0;
    if (!in.raw(magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || !in.u32(version))
        return false;
    if (version == 1)
        return readVersion1Header(in, kind, bytes.size(), layout);
    // Each number stands for one fixed layout, so raising kStateFormatVersion needs a new branch
    // here, or freshly written chunks would be refused.
    if (version == 2)
        return readVersion2Header(in, kind, bytes, layout);
    return false;
}

// Values the chunk does not hold keep `program`'s (a new program's defaults).
bool readProgram(std::span<const uint8_t> bytes, const Layout& layout, DualFilterProgram& program)
{
    // The span covers one program, so fields added after the name are simply left unread.
    LittleEndianReader in(bytes);
    for (uint32_t i = 0; i < layout.valueCount; ++i) {
        float value = 0.0f;
        if (!in.f32(value))
            return false;
        // The value has already been read, which keeps the reader in step; its content does not
        // matter, not even a NaN.
        if (layout.slotOf[i] < 0)
            continue;
        if (!std::isfinite(value))
            return false;
        program.values[static_cast<size_t>(layout.slotOf[i])] = value;
    }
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
    const auto length = static_cast<size_t>(static_cast<const uint8_t*>(terminator) - name);
    // The terminator proves the name whole, hence `false`. Mending can lengthen it: 23 bytes of
    // 0xE9 become two bytes each, and a 24-byte field keeps 11 characters.
    mendProgramName({reinterpret_cast<const char*>(name), length}, false, program.name, sizeof program.name);
    return true;
}

// Program 2 of a version 1 bank starts at 36 + 2 * 1764 = 3564. The header's exact size check
// keeps each subspan inside the chunk, provided `programs` has as many entries as the header
// counts. After a failure some entries may be filled already, so callers must discard them.
bool readPrograms(std::span<const uint8_t> bytes, const Layout& layout, std::span<DualFilterProgram> programs)
{
    for (size_t i = 0; i < programs.size(); ++i)
        if (!readProgram(bytes.subspan(layout.headerSize + i * layout.programSize, layout.programSize), layout,
                         programs[i]))
            return false;
    return true;
}

} // namespace

std::vector<uint8_t> encodeBank(std::span<const DualFilterProgram> programs, int32_t currentProgram)
{
    LittleEndianWriter out;
    writeHeader(out, ChunkKind::bank, currentProgram);
    for (const DualFilterProgram& program : programs.first(kNumPrograms))
        writeProgram(out, program);
    return finish(out);
}

std::vector<uint8_t> encodeProgram(const DualFilterProgram& program)
{
    LittleEndianWriter out;
    // The index means nothing for a lone program, and decodeProgram does not look at it.
    writeHeader(out, ChunkKind::program, 0);
    writeProgram(out, program);
    return finish(out);
}

std::optional<BankState> decodeBank(std::span<const uint8_t> bytes)
{
    // Layout holds 4096 two-byte slots, over 8 KB, so it is kept off the stack.
    auto layout = std::make_unique<Layout>();
    if (!readHeader(bytes, ChunkKind::bank, *layout))
        return std::nullopt;
    BankState state;
    state.currentProgram = layout->currentProgram;
    // The header readers pass the index on as stored; this one check covers both versions.
    if (state.currentProgram < 0 || state.currentProgram >= kNumPrograms)
        return std::nullopt;
    // The new programs start with their defaults, which remain wherever the chunk lacks a
    // parameter.
    state.programs.resize(kNumPrograms);
    if (!readPrograms(bytes, *layout, state.programs))
        return std::nullopt;
    return state;
}

std::optional<DualFilterProgram> decodeProgram(std::span<const uint8_t> bytes)
{
    auto layout = std::make_unique<Layout>();
    DualFilterProgram program;
    if (!readHeader(bytes, ChunkKind::program, *layout) || !readPrograms(bytes, *layout, std::span(&program, 1)))
        return std::nullopt;
    return program;
}
