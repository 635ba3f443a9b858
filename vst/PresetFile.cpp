/*
 * Converts programs and banks to and from the VST preset layout, as parameter lists or as opaque
 * chunks, and moves the bytes between memory and disk. A load runs loadPresetFile and then
 * readPresetFile, where readHeader checks the fixed header and its fxMagic picks one of four body
 * readers. The helpers of a body reader share one BigEndianReader, so they must run in file order.
 * Reading and disk functions report failure as a PresetFileRefusal with a message, while the
 * writers return an empty vector, which a caller must test for before passing the bytes to
 * savePresetFile.
 */
#include "PresetFile.h"

#include "AEffect.h"
#include "BigEndianBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <random>
#include <system_error>

namespace {

// The first opens every record; the other four tell program from bank and parameter list from
// chunk.
constexpr std::int32_t kChunkMagic = fourCharCode('C', 'c', 'n', 'K');
constexpr std::int32_t kProgramParametersMagic = fourCharCode('F', 'x', 'C', 'k');
constexpr std::int32_t kProgramChunkMagic = fourCharCode('F', 'P', 'C', 'h');
constexpr std::int32_t kBankParametersMagic = fourCharCode('F', 'x', 'B', 'k');
constexpr std::int32_t kBankChunkMagic = fourCharCode('F', 'B', 'C', 'h');

// chunkMagic, byteSize, fxMagic, version, fxID, fxVersion.
constexpr std::size_t kHeaderBytes = 24;
// byteSize counts what follows it.
constexpr std::size_t kBytesBeforeByteSizeEnds = 8;
// Version-2 banks spend the first four on the current program.
constexpr std::size_t kBankReservedBytes = 128;
// Header, count, name and chunk size: 24 + 4 + 28 + 4 = 60 bytes before the chunk itself.
constexpr std::size_t kProgramChunkFileBytes = kHeaderBytes + 4 + kPresetFileNameBytes + 4;
// Here the reserved bytes take the place of the name: 24 + 4 + 128 + 4 = 160.
constexpr std::size_t kBankChunkFileBytes = kHeaderBytes + 4 + kBankReservedBytes + 4;

PresetFileRefusal refusal(std::string message) { return PresetFileRefusal{std::move(message)}; }

// Gives the four characters in quotes if all are printable ASCII, and otherwise the whole number
// in hex, so that control bytes in a damaged file do not reach the message. An id of 1 reads
// 0x00000001.
std::string idText(std::int32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(id));
            return hex;
        }
        text += c;
    }
    return "'" + text + "'";
}

// Programs are indexed from 0 but shown from 1: index 0 of 16 gives "program 1 of 16: ".
std::string inProgram(std::int32_t index, std::int32_t count)
{
    return "program " + std::to_string(index + 1) + " of " + std::to_string(count) + ": ";
}

void appendName(std::vector<std::uint8_t>& out, std::string_view name)
{
    // Cuts at the first zero or at 27 characters, whichever comes first, so the padding below
    // always adds at least one terminator. "Lead" is followed by 24 zeros, a 40-character name by
    // one.
    name = name.substr(0, std::min(name.find('\0'), kPresetFileNameBytes - 1));
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), kPresetFileNameBytes - name.size(), 0);
}

void appendHeader(std::vector<std::uint8_t>& out, std::size_t fileBytes, std::int32_t fxMagic,
                  std::int32_t formatVersion, std::int32_t id, std::int32_t version)
{
    appendBigEndian(out, kChunkMagic);
    // fileBytes must be the final length of this record, header included, or readHeader will
    // refuse it. A 160-byte record states 152.
    appendBigEndian(out, static_cast<std::int32_t>(fileBytes - kBytesBeforeByteSizeEnds));
    appendBigEndian(out, fxMagic);
    appendBigEndian(out, formatVersion);
    appendBigEndian(out, id);
    appendBigEndian(out, version);
}

// The count, then the reserved bytes, which version 2 opens with the current program.
void appendBankHead(std::vector<std::uint8_t>& out, std::int32_t numPrograms, std::int32_t currentProgram)
{
    appendBigEndian(out, numPrograms);
    appendBigEndian(out, currentProgram);
    out.insert(out.end(), kBankReservedBytes - 4, 0);
}

// A name without a terminator in its 28 bytes is cut to 27 characters, as
// a writer that forgot the terminator most likely meant it.
bool readName(BigEndianReader& reader, std::string& name)
{
    std::span<const std::uint8_t> bytes;
    if (!reader.readBytes(kPresetFileNameBytes, bytes))
        return false;
    std::size_t length = 0;
    // Stops one short of the field's end, so the last byte is left out even when it is not zero.
    while (length < kPresetFileNameBytes - 1 && bytes[length] != 0)
        ++length;
    name.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

// The parts of a checked header that later steps need. body is a view into the caller's bytes and
// is valid only as long as they are.
struct Header {
    std::int32_t fxMagic = 0;
    std::int32_t formatVersion = 0;
    std::span<const std::uint8_t> body;
};

// Serves both the whole file and each program record inside a parameter bank, so bytes must span
// exactly one record. The checks go from general to particular, magic, kind, id, format version,
// size, so that the message names the most basic mismatch. The plug-in's version is read to
// complete the header but not checked.
std::variant<Header, PresetFileRefusal> readHeader(std::span<const std::uint8_t> bytes, std::int32_t expectedId)
{
    if (bytes.empty())
        return refusal("the file is empty");
    BigEndianReader reader(bytes);
    std::int32_t chunkMagic = 0, byteSize = 0;
    Header header;
    std::int32_t id = 0, version = 0;
    const bool complete = reader.readInt32(chunkMagic) && reader.readInt32(byteSize) &&
                          reader.readInt32(header.fxMagic) && reader.readInt32(header.formatVersion) &&
                          reader.readInt32(id) && reader.readInt32(version);
    if (!complete) {
        // A short file whose bytes start like a preset is a cut one.
        const std::uint8_t magicBytes[] = {'C', 'c', 'n', 'K'};
        // Compares only as many bytes as there are: a file holding just "Cc" counts as truncated,
        // one holding "RI" as no preset. An empty file would match trivially, which is why it is
        // refused earlier.
        const std::size_t compared = std::min(bytes.size(), std::size(magicBytes));
        if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(compared), magicBytes))
            return refusal("not a VST preset file");
        return refusal("truncated: the file ends inside its header");
    }
    if (chunkMagic != kChunkMagic)
        return refusal("not a VST preset file");
    const bool isBank = header.fxMagic == kBankParametersMagic || header.fxMagic == kBankChunkMagic;
    if (!isBank && header.fxMagic != kProgramParametersMagic && header.fxMagic != kProgramChunkMagic)
        return refusal("not a VST program or bank (kind " + idText(header.fxMagic) + ")");
    if (id != expectedId)
        return refusal("a preset for another plug-in (id " + idText(id) + ")");
    // Version 1 is accepted for programs and banks, version 2 for banks only.
    if (header.formatVersion != 1 && !(isBank && header.formatVersion == 2))
        return refusal(std::string(isBank ? "a bank" : "a program") + " of format version " +
                       std::to_string(header.formatVersion) + ", which is not known");
    // The sum is done in 64 bits because a byteSize near the 32-bit maximum would overflow when 8
    // is added. A negative result cannot equal a real size, so it is refused by the same
    // comparison.
    const std::int64_t statedBytes = std::int64_t{byteSize} + static_cast<std::int64_t>(kBytesBeforeByteSizeEnds);
    if (statedBytes != static_cast<std::int64_t>(bytes.size()))
        return refusal("the file says " + std::to_string(statedBytes) + " bytes but holds " +
                       std::to_string(bytes.size()));
    // The six reads above succeeded, so the 24 bytes that subspan skips are there.
    header.body = bytes.subspan(kHeaderBytes);
    return header;
}

// Called once everything expected has been read; after names the last part in the message. Bytes
// beyond it mean that the layout was not what the counts said.
std::optional<PresetFileRefusal> refuseLeftovers(const BigEndianReader& reader, std::string_view after)
{
    if (reader.remaining() == 0)
        return std::nullopt;
    return refusal(std::to_string(reader.remaining()) + " bytes of unknown data after " + std::string(after));
}

// The chunk fills the rest of the record exactly.
std::variant<std::vector<std::uint8_t>, PresetFileRefusal> readChunk(BigEndianReader& reader)
{
    std::int32_t chunkSize = 0;
    if (!reader.readInt32(chunkSize))
        return refusal("truncated: the file ends before the chunk's size");
    // Tested before the cast below, which would turn -1 into a huge unsigned size.
    if (chunkSize < 0)
        return refusal("a chunk of " + std::to_string(chunkSize) + " bytes");
    if (static_cast<std::size_t>(chunkSize) != reader.remaining())
        return refusal("the chunk says " + std::to_string(chunkSize) + " bytes but the file holds " +
                       std::to_string(reader.remaining()) + " after its size");
    std::span<const std::uint8_t> chunk;
    // The sizes were just found equal, so this read cannot fail and its result is not tested.
    reader.readBytes(reader.remaining(), chunk);
    // Copied, so that the chunk outlives the file's bytes.
    return std::vector<std::uint8_t>(chunk.begin(), chunk.end());
}

// Reads the count, the name and then one float per parameter, and insists that the record ends
// there. Parameter banks use it for each of their programs, with a reader confined to that
// program's record.
PresetFileContents readProgramParameters(BigEndianReader& reader)
{
    ProgramParameterPreset program;
    std::int32_t numParams = 0;
    if (!reader.readInt32(numParams) || !readName(reader, program.name))
        return refusal("truncated: the file ends inside the program's name");
    // The count comes from the file, so it is bounded before resize allocates memory for it.
    if (numParams < 0 || numParams > kMaxPresetFileParameters)
        return refusal("a program of " + std::to_string(numParams) + " parameters" +
                       (numParams < 0 ? "" : " (at most " + std::to_string(kMaxPresetFileParameters) + ")"));
    program.values.resize(static_cast<std::size_t>(numParams));
    for (std::int32_t i = 0; i < numParams; ++i) {
        float& value = program.values[static_cast<std::size_t>(i)];
        if (!reader.readFloat(value))
            return refusal("truncated: the file ends inside the parameter values");
        // Only finiteness is tested. A value of 1.5 passes, so keeping to a parameter's range is
        // up to the caller.
        if (!std::isfinite(value))
            return refusal("value " + std::to_string(i + 1) + " of " + std::to_string(numParams) + " is " +
                           (std::isnan(value) ? "not a number" : "infinite"));
    }
    if (auto leftovers = refuseLeftovers(reader, "the program"))
        return *leftovers;
    return program;
}

// The count opens the bank's fixed part; the current program opens the reserved bytes.
std::optional<PresetFileRefusal> readBankHead(BigEndianReader& reader, std::int32_t formatVersion,
                                              std::int32_t& numPrograms, std::optional<std::int32_t>& currentProgram)
{
    if (!reader.readInt32(numPrograms))
        return refusal("truncated: the file ends inside the bank's header");
    // A bank has at least one program; the current-program check below and the loop in
    // readBankParameters rely on this bound.
    if (numPrograms < 1 || numPrograms > kMaxPresetFilePrograms)
        return refusal("a bank of " + std::to_string(numPrograms) + " programs" +
                       (numPrograms < 1 ? "" : " (at most " + std::to_string(kMaxPresetFilePrograms) + ")"));
    std::span<const std::uint8_t> reserved;
    if (!reader.readBytes(kBankReservedBytes, reserved))
        return refusal("truncated: the file ends inside the bank's header");
    // Version 1 leaves currentProgram unset, which lets a caller tell "not stated" from program 0.
    if (formatVersion == 2) {
        BigEndianReader reservedReader(reserved);
        std::int32_t current = 0;
        // The 128 reserved bytes are already in hand, so reading four of them cannot fail.
        reservedReader.readInt32(current);
        // The number counts from 0: a bank of 16 accepts 0 to 15 and refuses 16.
        if (current < 0 || current >= numPrograms)
            return refusal("the bank's current program " + std::to_string(current) + " is not one of its " +
                           std::to_string(numPrograms));
        currentProgram = current;
    }
    return std::nullopt;
}

// Cuts the body into program records by their stated sizes and parses each with its own reader, so
// one record cannot run into the next. The first bad program refuses the whole bank, with its
// number put before the message.
PresetFileContents readBankParameters(BigEndianReader& reader, std::int32_t formatVersion, std::int32_t expectedId)
{
    BankParameterPreset bank;
    std::int32_t numPrograms = 0;
    if (auto refused = readBankHead(reader, formatVersion, numPrograms, bank.currentProgram))
        return *refused;
    for (std::int32_t i = 0; i < numPrograms; ++i) {
        // Each program is a complete record; its own byteSize tells where it ends.
        BigEndianReader peek = reader;
        std::int32_t chunkMagic = 0, byteSize = 0;
        // Only the copy moves, so the reader still stands at the record's start and can take it
        // whole, first eight bytes included. The magic is left to readHeader.
        if (!peek.readInt32(chunkMagic) || !peek.readInt32(byteSize))
            return refusal(inProgram(i, numPrograms) + "truncated: the file ends before it");
        const std::int64_t recordBytes = std::int64_t{byteSize} + static_cast<std::int64_t>(kBytesBeforeByteSizeEnds);
        std::span<const std::uint8_t> record;
        // A negative byteSize is refused before the cast could make it huge. A failed read does
        // not move the reader, so the message shows what was really left: a byteSize of 60 with 40
        // bytes remaining reports 68 against 40.
        if (byteSize < 0 || !reader.readBytes(static_cast<std::size_t>(recordBytes), record))
            return refusal(inProgram(i, numPrograms) + "it says " + std::to_string(recordBytes) +
                           " bytes but the file holds " + std::to_string(reader.remaining()));
        // Each record must carry the same plug-in id as the bank.
        auto header = readHeader(record, expectedId);
        if (auto* refused = std::get_if<PresetFileRefusal>(&header))
            return refusal(inProgram(i, numPrograms) + refused->message);
        const Header& programHeader = std::get<Header>(header);
        // readHeader also accepts chunk programs and banks, which have no place inside a parameter
        // bank.
        if (programHeader.fxMagic != kProgramParametersMagic)
            return refusal(inProgram(i, numPrograms) + "not a parameter-list program (kind " +
                           idText(programHeader.fxMagic) + ")");
        // The check for leftovers then applies to the end of this record and not to the end of the
        // file.
        BigEndianReader programReader(programHeader.body);
        auto program = readProgramParameters(programReader);
        if (auto* refused = std::get_if<PresetFileRefusal>(&program))
            return refusal(inProgram(i, numPrograms) + refused->message);
        bank.programs.push_back(std::move(std::get<ProgramParameterPreset>(program)));
    }
    if (auto leftovers = refuseLeftovers(reader, "the bank's programs"))
        return *leftovers;
    return bank;
}

// Needs no check for leftovers of its own, since readChunk accepts only a chunk that fills the
// rest of the record.
PresetFileContents readProgramChunk(BigEndianReader& reader)
{
    // This field is the plug-in's parameter count in other writers' files;
    // a chunk program does not need it.
    std::int32_t unused = 0;
    ProgramChunkPreset program;
    // The count is read although nothing uses it, because that moves the reader on to the name.
    if (!reader.readInt32(unused) || !readName(reader, program.name))
        return refusal("truncated: the file ends inside the program's name");
    auto chunk = readChunk(reader);
    if (auto* refused = std::get_if<PresetFileRefusal>(&chunk))
        return *refused;
    program.chunk = std::move(std::get<std::vector<std::uint8_t>>(chunk));
    return program;
}

// The program count goes into the result with the chunk, as the chunk's contents are not looked
// into here.
PresetFileContents readBankChunk(BigEndianReader& reader, std::int32_t formatVersion)
{
    BankChunkPreset bank;
    if (auto refused = readBankHead(reader, formatVersion, bank.numPrograms, bank.currentProgram))
        return *refused;
    auto chunk = readChunk(reader);
    if (auto* refused = std::get_if<PresetFileRefusal>(&chunk))
        return *refused;
    bank.chunk = std::move(std::get<std::vector<std::uint8_t>>(chunk));
    return bank;
}

std::string systemReason(int error)
{
    // Code 0 means that the failing call left no reason; its standard message would speak of
    // success.
    return error == 0 ? std::string("unknown reason") : std::generic_category().message(error);
}

} // namespace

// An empty result means that the chunk is too large. It cannot be mistaken for a file, since even
// an empty chunk gives the 60 fixed bytes.
std::vector<std::uint8_t> writeProgramChunkFile(std::string_view name, std::span<const std::uint8_t> chunk,
                                                std::int32_t id, std::int32_t version)
{
    // The fixed part is taken from the limit instead of being added to the chunk's size, a sum
    // that could wrap for a huge span.
    if (chunk.size() > kMaxPresetFileBytes - kProgramChunkFileBytes)
        return {};
    const std::size_t fileBytes = kProgramChunkFileBytes + chunk.size();
    std::vector<std::uint8_t> out;
    out.reserve(fileBytes);
    appendHeader(out, fileBytes, kProgramChunkMagic, 1, id, version);
    // Fills the count field, which readProgramChunk reads and drops.
    appendBigEndian(out, std::int32_t{1});
    appendName(out, name);
    appendBigEndian(out, static_cast<std::int32_t>(chunk.size()));
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

std::vector<std::uint8_t> writeBankChunkFile(std::int32_t currentProgram, std::int32_t numPrograms,
                                             std::span<const std::uint8_t> chunk, std::int32_t id,
                                             std::int32_t version)
{
    // These are the bounds that readBankHead applies, so a bank that could not be read back is not
    // written.
    if (numPrograms < 1 || numPrograms > kMaxPresetFilePrograms || currentProgram < 0 ||
        currentProgram >= numPrograms || chunk.size() > kMaxPresetFileBytes - kBankChunkFileBytes)
        return {};
    const std::size_t fileBytes = kBankChunkFileBytes + chunk.size();
    std::vector<std::uint8_t> out;
    out.reserve(fileBytes);
    // Format version 2 is what makes readBankHead look for the current program in the reserved
    // bytes.
    appendHeader(out, fileBytes, kBankChunkMagic, 2, id, version);
    appendBankHead(out, numPrograms, currentProgram);
    appendBigEndian(out, static_cast<std::int32_t>(chunk.size()));
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

// Makes a complete record with its own header, which serves both as a file and as one program
// inside a parameter bank.
std::vector<std::uint8_t> writeProgramParameterFile(const ProgramParameterPreset& program, std::int32_t id,
                                                    std::int32_t version)
{
    const auto& values = program.values;
    // The reader refuses too many values as well as NaN and infinity, so they are turned away
    // before anything is written.
    if (values.size() > static_cast<std::size_t>(kMaxPresetFileParameters) ||
        !std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); }))
        return {};
    // Ten values make 24 + 4 + 28 + 40 = 96 bytes.
    const std::size_t fileBytes = kHeaderBytes + 4 + kPresetFileNameBytes + 4 * values.size();
    std::vector<std::uint8_t> out;
    out.reserve(fileBytes);
    appendHeader(out, fileBytes, kProgramParametersMagic, 1, id, version);
    appendBigEndian(out, static_cast<std::int32_t>(values.size()));
    appendName(out, program.name);
    for (float value : values)
        appendBigEndian(out, value);
    return out;
}

// Joins the records made by writeProgramParameterFile behind one bank header, giving all of them
// the bank's id and version.
std::vector<std::uint8_t> writeBankParameterFile(std::int32_t currentProgram,
                                                 std::span<const ProgramParameterPreset> programs, std::int32_t id,
                                                 std::int32_t version)
{
    // Capped before narrowing, as a plain cast could wrap a huge count into the accepted range:
    // 4294967301 would become 5.
    const auto numPrograms = static_cast<std::int32_t>(std::min<std::size_t>(programs.size(), INT32_MAX));
    if (numPrograms < 1 || numPrograms > kMaxPresetFilePrograms || currentProgram < 0 ||
        currentProgram >= numPrograms)
        return {};
    // The records are built first because the bank's header states their total size.
    std::vector<std::uint8_t> records;
    for (const ProgramParameterPreset& program : programs) {
        const auto record = writeProgramParameterFile(program, id, version);
        // A written record has at least its header, so empty can only mean refused; one bad
        // program then stops the whole bank.
        if (record.empty())
            return {};
        records.insert(records.end(), record.begin(), record.end());
    }
    // Three programs of ten values give 24 + 4 + 128 + 3 * 96 = 444 bytes.
    const std::size_t fileBytes = kHeaderBytes + 4 + kBankReservedBytes + records.size();
    if (fileBytes > kMaxPresetFileBytes)
        return {};
    std::vector<std::uint8_t> out;
    out.reserve(fileBytes);
    appendHeader(out, fileBytes, kBankParametersMagic, 2, id, version);
    appendBankHead(out, numPrograms, currentProgram);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// The bytes are needed only during the call, as names, values and chunks are copied into the
// result. The variant's type tells the caller which of the four kinds the file held.
PresetFileContents readPresetFile(std::span<const std::uint8_t> bytes, std::int32_t expectedId)
{
    auto read = readHeader(bytes, expectedId);
    if (auto* refused = std::get_if<PresetFileRefusal>(&read))
        return *refused;
    const Header& header = std::get<Header>(read);
    BigEndianReader body(header.body);
    switch (header.fxMagic) {
    case kProgramParametersMagic: return readProgramParameters(body);
    case kProgramChunkMagic: return readProgramChunk(body);
    case kBankParametersMagic: return readBankParameters(body, header.formatVersion, expectedId);
    // readHeader lets only four kinds through, so what is left here is the bank chunk.
    default: return readBankChunk(body, header.formatVersion);
    }
}

std::variant<std::vector<std::uint8_t>, PresetFileRefusal> loadPresetFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error)
        return refusal("cannot open the file: " + error.message());
    // Some platforms open a directory as a stream and fail only at the read, so the kind of file
    // is settled first. status follows links, so a link to a regular file passes.
    if (!std::filesystem::is_regular_file(status))
        return refusal("not a file");
    // The stream need not set errno when it fails; clearing it keeps an older error out of the
    // message.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refusal("cannot open the file: " + systemReason(errno));
    // Read one byte past the limit to tell a file of exactly the limit from a larger one.
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kBlockBytes = 64 * 1024;
    // Each pass grows the buffer by a block and cuts it back to what arrived. A file of 100000
    // bytes takes 65536 and then 34464, and the short read ends the loop. The size test stops a
    // huge file at most one block past the limit.
    while (in && bytes.size() <= kMaxPresetFileBytes) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kBlockBytes);
        in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(kBlockBytes));
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    if (bytes.size() > kMaxPresetFileBytes)
        return refusal("the file is larger than " + std::to_string(kMaxPresetFileBytes / (1024 * 1024)) +
                       " MB, too large for a preset");
    // Reaching the end sets the eof and fail bits in normal use, so only the bad bit points to a
    // read error.
    if (in.bad())
        return refusal("cannot read the file");
    return bytes;
}

// Writes everything to a temporary file and renames it over path last, so a failure before the
// rename leaves an existing preset as it was. The bytes are not inspected: an empty span would
// replace the preset with an empty file.
std::optional<PresetFileRefusal> savePresetFile(const std::filesystem::path& path,
                                                std::span<const std::uint8_t> bytes)
{
    if (!path.has_filename())
        return refusal("cannot save: no file name");
    // A name no one else uses, in the same directory so that the rename
    // stays on one file system and replaces the file in one step.
    std::random_device random;
    std::filesystem::path temporary;
    std::error_code error;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Starts again from path so that suffixes do not pile up over several attempts.
        temporary = path;
        temporary += ".saving-" + std::to_string(random());
        // symlink_status looks at the link itself, so a link with a missing target still counts as
        // a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(temporary, error)))
            break;
    }
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
        return refusal("cannot save the file: " + systemReason(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only now; the test has to
    // come after it. The file must also be closed before the rename, which Windows can refuse for
    // an open file.
    out.close();
    if (!out) {
        std::filesystem::remove(temporary, error);
        return refusal("cannot save the file: writing failed");
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // A separate code, because the message below still needs the rename's error.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return refusal("cannot save the file: " + error.message());
    }
    return std::nullopt;
}
