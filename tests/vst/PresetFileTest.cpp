/*
 * Checks that preset files read back as they were written, that their fields sit at fixed offsets,
 * and that bad input is refused with a precise reason. The writers' output is compared with files
 * assembled separately by PresetFileBuilder, so a mistake shared by reader and writer still shows.
 * Four valid files, built once at start-up, are the stock from which small helpers make damaged
 * copies. The reader returns a variant holding one of the forms or a PresetFileRefusal, while a
 * writer refuses by returning an empty vector.
 */
#include "PresetFile.h"
#include "PresetFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// Overwrites four bytes in big-endian order and keeps the length, so offset + 4 must lie within
// the file. The vector is taken by value, which leaves the shared valid files untouched.
std::vector<std::uint8_t> withInt32(std::vector<std::uint8_t> bytes, std::size_t offset, std::int32_t value)
{
    const std::vector<std::uint8_t> field = PresetFileBuilder{}.i32(value).bytes;
    std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

std::vector<std::uint8_t> withFloat(std::vector<std::uint8_t> bytes, std::size_t offset, float value)
{
    // The bit pattern is carried over unchanged, so NaN and infinity reach the file as they are;
    // 1.0f becomes 3F 80 00 00.
    return withInt32(std::move(bytes), offset, std::bit_cast<std::int32_t>(value));
}

std::vector<std::uint8_t> withExtraBytes(std::vector<std::uint8_t> bytes, std::size_t count, bool countInByteSize)
{
    const std::size_t fileBytes = bytes.size() + count;
    bytes.resize(fileBytes, 0xEE);
    // byteSize omits the first 8 bytes of the file. Four extra bytes on the 292-byte kListBank
    // make 296 and a byteSize of 288; the outer size then agrees and the reader gets as far as the
    // surplus. Without the correction it stops at the size mismatch.
    return countInByteSize ? withInt32(std::move(bytes), 4, static_cast<std::int32_t>(fileBytes - 8)) : bytes;
}

std::string describe(const PresetFileContents& contents)
{
    if (const auto* refused = std::get_if<PresetFileRefusal>(&contents))
        return "refused: " + refused->message;
    // The index is the alternative's position in the variant, enough to tell in a failure message
    // which form came instead.
    return "form " + std::to_string(contents.index());
}

// Returns null after recording a non-fatal failure, so callers test the pointer before using it.
// The pointer leads into `contents`, which therefore has to be a named variable that outlives it.
template <class Form>
const Form* formOf(const PresetFileContents& contents)
{
    const Form* form = std::get_if<Form>(&contents);
    EXPECT_NE(form, nullptr) << describe(contents);
    return form;
}

std::vector<std::uint8_t> countingBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    // Values wrap from 255 to 0, so chunks longer than 256 bytes repeat the pattern. Distinct
    // neighbours make a shifted or cut chunk visible.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// The four forms, valid, with their fields at known offsets (see the cases below).
const std::vector<std::uint8_t> kListProgram = parameterProgramFile("Sweep", {0.25f, 0.5f, 1.0f});
// 24 header bytes, a count, a 28-byte name, the chunk size and 5 chunk bytes: 65 in all, with the
// chunk size at 56.
const std::vector<std::uint8_t> kChunkProgram = writeProgramChunkFile("Chunky", countingBytes(5), kTestId, 1);
// The current program is 3 of 16; with the chunk size at 156 and 3 bytes after it, the file has
// 163 bytes.
const std::vector<std::uint8_t> kChunkBank = writeBankChunkFile(3, 16, countingBytes(3), kTestId, 1);
// Uses kListProgram and so must stay below it, as these constants are initialised in the order
// they are written. Each program takes 68 bytes, which puts the second at 156 + 68 = 224 and the
// end at 292.
const std::vector<std::uint8_t> kListBank =
    parameterBankFile(2, 1, {kListProgram, parameterProgramFile("Two", {0.1f, 0.2f, 0.3f})});

TEST(PresetFile, WritersRoundTripThroughTheReader)
{
    const std::string longName(30, 'x');
    // The 28-byte name field keeps a closing zero, so 27 characters survive and 30 are cut to 27.
    // The name with a zero inside is built with an explicit length, since a plain literal would
    // already end at that zero.
    const struct {
        std::string name, expectedName;
        std::size_t chunkBytes;
    } programs[] = {
        {"Slow Sweep", "Slow Sweep", 256},
        {"", "", 0},
        {longName.substr(0, 27), longName.substr(0, 27), 1},
        {longName, longName.substr(0, 27), 7},
        {std::string("a\0b", 3), "a", 3},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.expectedName);
        const auto chunk = countingBytes(program.chunkBytes);
        const auto contents = readPresetFile(writeProgramChunkFile(program.name, chunk, kTestId, 7), kTestId);
        if (const auto* read = formOf<ProgramChunkPreset>(contents)) {
            EXPECT_EQ(read->name, program.expectedName);
            EXPECT_EQ(read->chunk, chunk);
        }
    }

    // The current programs are the first, the last of 16 and the last of 128, the largest bank
    // allowed; the chunks include an empty one.
    const struct {
        std::int32_t currentProgram, numPrograms;
        std::size_t chunkBytes;
    } banks[] = {{0, 1, 0}, {15, 16, 100000}, {127, 128, 5}};
    for (const auto& bank : banks) {
        SCOPED_TRACE(bank.numPrograms);
        const auto chunk = countingBytes(bank.chunkBytes);
        const auto contents =
            readPresetFile(writeBankChunkFile(bank.currentProgram, bank.numPrograms, chunk, kTestId, 7), kTestId);
        if (const auto* read = formOf<BankChunkPreset>(contents)) {
            EXPECT_EQ(read->currentProgram, bank.currentProgram);
            EXPECT_EQ(read->numPrograms, bank.numPrograms);
            EXPECT_EQ(read->chunk, chunk);
        }
    }
}

// The round trip alone would pass with a reader and writer wrong the same way.
TEST(PresetFile, WritersLayOutTheStandardFields)
{
    const auto chunk = countingBytes(5);
    const auto programBody = PresetFileBuilder{}.i32(1).name("Chunky").i32(5).raw(chunk).bytes;
    const std::size_t fxVersionOffset = 20;
    // presetRecord puts 1 at offset 20, so the expected file is patched to the 3 given to the
    // writer. The bank below is written with 1 and needs no patch.
    EXPECT_EQ(writeProgramChunkFile("Chunky", chunk, kTestId, 3),
              withInt32(presetRecord(magic("FPCh"), 1, programBody), fxVersionOffset, 3));
    EXPECT_EQ(writeBankChunkFile(2, 16, chunk, kTestId, 1),
              presetRecord(magic("FBCh"), 2, PresetFileBuilder{}.i32(16).i32(2).zeros(124).i32(5).raw(chunk).bytes));
    // Spelled out byte by byte so that the builder, too, is checked against something independent.
    // The 57 is 16 header bytes after byteSize plus a body of 4 + 28 + 4 + 5 = 41.
    const std::uint8_t start[] = {'C', 'c', 'n', 'K', 0, 0, 0, 57, 'F', 'P', 'C', 'h', 0, 0, 0, 1, 'V', 'r', 'e', 'l'};
    // memcmp would read past the end of a shorter file, so the length is asserted first.
    ASSERT_GE(kChunkProgram.size(), sizeof start);
    EXPECT_EQ(std::memcmp(kChunkProgram.data(), start, sizeof start), 0);
}

TEST(PresetFile, WritersGiveNothingTheReaderWouldRefuse)
{
    const auto chunk = countingBytes(1);
    // A bank must have 1 to 128 programs and its current program must lie between 0 and the count
    // less one; these calls step just outside each bound.
    EXPECT_TRUE(writeBankChunkFile(0, 0, chunk, kTestId, 1).empty());
    EXPECT_TRUE(writeBankChunkFile(0, 129, chunk, kTestId, 1).empty());
    EXPECT_TRUE(writeBankChunkFile(-1, 16, chunk, kTestId, 1).empty());
    EXPECT_TRUE(writeBankChunkFile(16, 16, chunk, kTestId, 1).empty());
    // The chunk alone already fills the limit, so the fields in front of it push the file over.
    const std::vector<std::uint8_t> huge(kMaxPresetFileBytes);
    EXPECT_TRUE(writeBankChunkFile(0, 16, huge, kTestId, 1).empty());
    EXPECT_TRUE(writeProgramChunkFile("", huge, kTestId, 1).empty());
}

TEST(PresetFile, ListWritersLayOutWhatTheBuilderBuilds)
{
    // -0.5 and 14 lie outside 0 to 1 and must be written unclamped. The second program has no
    // values, so programs in one bank may differ in length.
    const ProgramParameterPreset one{"One", {1.0f, -0.5f, 14.0f}}, two{"Two", {}};
    EXPECT_EQ(writeProgramParameterFile(one, kTestId, 1), parameterProgramFile("One", one.values));
    const std::vector<ProgramParameterPreset> programs{one, two};
    // The expected bank has format version 2, the one that stores a current program.
    EXPECT_EQ(writeBankParameterFile(1, programs, kTestId, 1),
              parameterBankFile(2, 1, {parameterProgramFile("One", one.values), parameterProgramFile("Two", {})}));
    const auto contents = readPresetFile(writeBankParameterFile(0, programs, kTestId, 1), kTestId);
    if (const auto* read = formOf<BankParameterPreset>(contents)) {
        ASSERT_EQ(read->programs.size(), 2u);
        EXPECT_EQ(read->programs[0].values, one.values);
        EXPECT_EQ(read->programs[1].name, "Two");
    }
}

TEST(PresetFile, ListWritersGiveNothingTheReaderWouldRefuse)
{
    const ProgramParameterPreset fine{"Fine", {0.5f}};
    const ProgramParameterPreset nan{"NaN", {0.5f, std::numeric_limits<float>::quiet_NaN()}};
    const ProgramParameterPreset infinite{"Inf", {std::numeric_limits<float>::infinity()}};
    // One value more than the limit; the values themselves are valid zeros, so the count is the
    // sole reason to refuse.
    const ProgramParameterPreset tooMany{"Many", std::vector<float>(kMaxPresetFileParameters + 1)};
    for (const auto* program : {&nan, &infinite, &tooMany}) {
        SCOPED_TRACE(program->name);
        EXPECT_TRUE(writeProgramParameterFile(*program, kTestId, 1).empty());
        // The bad program comes after a good one: one unwritable program must withhold the whole
        // bank, not shorten it.
        const std::vector<ProgramParameterPreset> bank{fine, *program};
        EXPECT_TRUE(writeBankParameterFile(0, bank, kTestId, 1).empty());
    }
    const std::vector<ProgramParameterPreset> none, sixteen(16, fine), tooManyPrograms(kMaxPresetFilePrograms + 1);
    EXPECT_TRUE(writeBankParameterFile(0, none, kTestId, 1).empty());
    EXPECT_TRUE(writeBankParameterFile(0, tooManyPrograms, kTestId, 1).empty());
    EXPECT_TRUE(writeBankParameterFile(-1, sixteen, kTestId, 1).empty());
    EXPECT_TRUE(writeBankParameterFile(16, sixteen, kTestId, 1).empty());
    // Program 15 is the last of sixteen, which shows that the two refusals above come from the
    // index and not from the programs.
    EXPECT_FALSE(writeBankParameterFile(15, sixteen, kTestId, 1).empty());
}

// The largest list the writers write is one the reader takes back.
TEST(PresetFile, ListsAtTheLargestCountComeBack)
{
    std::vector<float> values(kMaxPresetFileParameters);
    // Dividing by a power of two is exact in a float, so each value is distinct and can be
    // compared with ==; a dropped or swapped value would be noticed.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i) / 4096.0f;
    const ProgramParameterPreset largest{"Largest", values};
    const auto contents = readPresetFile(writeProgramParameterFile(largest, kTestId, 1), kTestId);
    if (const auto* read = formOf<ProgramParameterPreset>(contents)) {
        EXPECT_EQ(read->values, values);
    }
    // Two full programs, to show that the parameter limit holds for each program and not for the
    // bank's total.
    const std::vector<ProgramParameterPreset> bank{largest, largest};
    const auto bankContents = readPresetFile(writeBankParameterFile(1, bank, kTestId, 1), kTestId);
    if (const auto* read = formOf<BankParameterPreset>(bankContents)) {
        ASSERT_EQ(read->programs.size(), 2u);
        EXPECT_EQ(read->programs[1].values, values);
    }
}

TEST(PresetFile, ReadsParameterListPrograms)
{
    const auto contents = readPresetFile(kListProgram, kTestId);
    if (const auto* read = formOf<ProgramParameterPreset>(contents)) {
        EXPECT_EQ(read->name, "Sweep");
        EXPECT_EQ(read->values, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    }
    // Names stop at their first zero; one without any is cut to 27 characters.
    const std::string full(28, 'n');
    const struct {
        std::string stored, expected;
    } names[] = {{full, full.substr(0, 27)}, {std::string("ab\0cd", 5), "ab"}, {"", ""}};
    for (const auto& name : names) {
        // Built by hand because a name that fills its field with no zero is one the writers do not
        // produce. The count of 0 also makes this the shortest valid program, 56 bytes with no
        // values.
        const auto file = presetRecord(magic("FxCk"), 1, PresetFileBuilder{}.i32(0).name(name.stored).bytes);
        const auto named = readPresetFile(file, kTestId);
        if (const auto* read = formOf<ProgramParameterPreset>(named)) {
            EXPECT_EQ(read->name, name.expected);
            EXPECT_TRUE(read->values.empty());
        }
    }
}

TEST(PresetFile, ReadsParameterListBanksOfBothVersions)
{
    const auto one = parameterProgramFile("One", {1.0f});
    // A different number of values from the first program, so the second cannot be found by a
    // fixed stride; the reader has to follow each program's size.
    const auto two = parameterProgramFile("Two", {0.5f, 0.0f});
    for (const std::int32_t version : {1, 2}) {
        SCOPED_TRACE(version);
        const auto contents = readPresetFile(parameterBankFile(version, 1, {one, two}), kTestId);
        if (const auto* read = formOf<BankParameterPreset>(contents)) {
            // The builder is given 1 both times but stores it for version 2 alone. For version 1
            // the reader must report no current program rather than 0.
            EXPECT_EQ(read->currentProgram, version == 2 ? std::optional<std::int32_t>(1) : std::nullopt);
            ASSERT_EQ(read->programs.size(), 2u);
            EXPECT_EQ(read->programs[0].name, "One");
            EXPECT_EQ(read->programs[0].values, std::vector<float>{1.0f});
            EXPECT_EQ(read->programs[1].name, "Two");
            EXPECT_EQ(read->programs[1].values, (std::vector<float>{0.5f, 0.0f}));
        }
    }
}

TEST(PresetFile, ReadsVersionOneChunkBanksWithoutCurrentProgram)
{
    // The 128 bytes after the count are zeros, so a reader treating them as version 2 would return
    // program 0 where nullopt is expected.
    const auto file = presetRecord(magic("FBCh"), 1, PresetFileBuilder{}.i32(4).zeros(128).i32(2).zeros(2).bytes);
    const auto contents = readPresetFile(file, kTestId);
    if (const auto* read = formOf<BankChunkPreset>(contents)) {
        EXPECT_EQ(read->currentProgram, std::nullopt);
        EXPECT_EQ(read->numPrograms, 4);
        EXPECT_EQ(read->chunk, std::vector<std::uint8_t>(2, 0));
    }
}

// Each case starts from a valid file, mostly with one field changed, and expects the exact
// message, which also fixes which check speaks first. The bank cut to one program has its current
// program set to 0 as well, since the stored 1 would be refused before the 68 surplus bytes were
// noticed.
TEST(PresetFile, RefusesDamagedFilesWithTheirReason)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // As a byteSize it makes the stated length 2147483647 + 8 = 2147483655, which does not fit in
    // 32 bits, so the reader has to add in a wider type.
    constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
    // Offsets: header fields at 0, 4, 8, 12, 16, 20; a program's count at 24,
    // name at 28, values or chunk size at 56; a bank's count at 24, current
    // program at 28, chunk size or first program at 156. kListBank's second
    // program starts at 224.
    const struct {
        const char* what;
        // Offsets in a nested program are added to its start: its second value is at 224 + 56 + 4
        // = 284. A nested byteSize of 59 means 67 bytes, leaving 11 after the 56 of header, count
        // and name where three values need 12.
        std::vector<std::uint8_t> bytes;
        // Compared for equality, so a change of wording in the reader has to be made here too.
        // Messages about a nested program begin with its position, counted from 1.
        std::string message;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"some text", {'a', 'b', 'c'}, "not a VST preset file"},
        {"other magic", withInt32(kListProgram, 0, magic("RIFF")), "not a VST preset file"},
        {"cut header", std::vector<std::uint8_t>(kListProgram.begin(), kListProgram.begin() + 23),
         "truncated: the file ends inside its header"},
        {"byteSize one too many", withInt32(kListProgram, 4, 61), "the file says 69 bytes but holds 68"},
        {"byteSize one too few", withInt32(kListProgram, 4, 59), "the file says 67 bytes but holds 68"},
        {"byteSize negative", withInt32(kListProgram, 4, -100), "the file says -92 bytes but holds 68"},
        {"byteSize huge", withInt32(kListProgram, 4, kMaxInt), "the file says 2147483655 bytes but holds 68"},
        {"trailing garbage", withExtraBytes(kListProgram, 1, false), "the file says 68 bytes but holds 69"},
        {"unknown kind", withInt32(kListProgram, 8, magic("FxXx")), "not a VST program or bank (kind 'FxXx')"},
        {"other plug-in", withInt32(kListProgram, 16, magic("Abcd")), "a preset for another plug-in (id 'Abcd')"},
        {"unprintable id", withInt32(kListProgram, 16, 1), "a preset for another plug-in (id 0x00000001)"},
        {"program version 2", withInt32(kChunkProgram, 12, 2), "a program of format version 2, which is not known"},
        {"program version 0", withInt32(kListProgram, 12, 0), "a program of format version 0, which is not known"},
        {"bank version 3", withInt32(kChunkBank, 12, 3), "a bank of format version 3, which is not known"},

        {"parameters negative", withInt32(kListProgram, 24, -1), "a program of -1 parameters"},
        {"parameters most negative", withInt32(kListProgram, 24, kMinInt), "a program of -2147483648 parameters"},
        {"parameters huge", withInt32(kListProgram, 24, 4097), "a program of 4097 parameters (at most 4096)"},
        {"parameters more than stored", withInt32(kListProgram, 24, 4),
         "truncated: the file ends inside the parameter values"},
        {"parameters fewer than stored", withInt32(kListProgram, 24, 2), "4 bytes of unknown data after the program"},
        {"NaN value", withFloat(kListProgram, 60, kNaN), "value 2 of 3 is not a number"},
        {"infinite value", withFloat(kListProgram, 56, kInf), "value 1 of 3 is infinite"},
        {"negative infinite value", withFloat(kListProgram, 64, -kInf), "value 3 of 3 is infinite"},
        {"program cut in its name", presetRecord(magic("FxCk"), 1, {0, 0, 0, 0, 'a'}),
         "truncated: the file ends inside the program's name"},

        {"chunk past the end", withInt32(kChunkProgram, 56, 6),
         "the chunk says 6 bytes but the file holds 5 after its size"},
        {"chunk short of the end", withInt32(kChunkProgram, 56, 4),
         "the chunk says 4 bytes but the file holds 5 after its size"},
        {"chunk negative", withInt32(kChunkProgram, 56, -1), "a chunk of -1 bytes"},
        {"chunk huge", withInt32(kChunkProgram, 56, kMaxInt),
         "the chunk says 2147483647 bytes but the file holds 5 after its size"},
        {"chunk without size", presetRecord(magic("FPCh"), 1, PresetFileBuilder{}.i32(1).name("x").bytes),
         "truncated: the file ends before the chunk's size"},
        {"bank chunk past the end", withInt32(kChunkBank, 156, 4),
         "the chunk says 4 bytes but the file holds 3 after its size"},
        {"bank of negative count", withInt32(kChunkBank, 24, -3), "a bank of -3 programs"},
        {"bank of none", withInt32(kChunkBank, 24, 0), "a bank of 0 programs"},
        {"bank of too many", withInt32(kChunkBank, 24, 129), "a bank of 129 programs (at most 128)"},
        {"current program negative", withInt32(kChunkBank, 28, -1),
         "the bank's current program -1 is not one of its 16"},
        {"current program past the bank", withInt32(kChunkBank, 28, 16),
         "the bank's current program 16 is not one of its 16"},
        {"bank cut in its header", presetRecord(magic("FBCh"), 2, PresetFileBuilder{}.i32(1).zeros(127).bytes),
         "truncated: the file ends inside the bank's header"},

        {"bank of more programs than stored", withInt32(kListBank, 24, 3),
         "program 3 of 3: truncated: the file ends before it"},
        {"bank of fewer programs than stored", withInt32(withInt32(kListBank, 24, 1), 28, 0),
         "68 bytes of unknown data after the bank's programs"},
        {"bank with garbage after its programs", withExtraBytes(kListBank, 4, true),
         "4 bytes of unknown data after the bank's programs"},
        {"program of other magic", withInt32(kListBank, 224, magic("RIFF")),
         "program 2 of 2: not a VST preset file"},
        {"program past the bank", withInt32(kListBank, 228, 61),
         "program 2 of 2: it says 69 bytes but the file holds 68"},
        {"program of negative size", withInt32(kListBank, 228, -1),
         "program 2 of 2: it says 7 bytes but the file holds 68"},
        {"program short of its values", withInt32(kListBank, 228, 59),
         "program 2 of 2: truncated: the file ends inside the parameter values"},
        {"program too short for a header", withInt32(kListBank, 228, 8),
         "program 2 of 2: truncated: the file ends inside its header"},
        {"chunk program in a list bank", withInt32(kListBank, 232, magic("FPCh")),
         "program 2 of 2: not a parameter-list program (kind 'FPCh')"},
        {"program for another plug-in", withInt32(kListBank, 240, magic("Abcd")),
         "program 2 of 2: a preset for another plug-in (id 'Abcd')"},
        {"program of NaN", withFloat(kListBank, 284, kNaN), "program 2 of 2: value 2 of 3 is not a number"},
        {"program of huge count", withInt32(kListBank, 248, 100000),
         "program 2 of 2: a program of 100000 parameters (at most 4096)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contents = readPresetFile(c.bytes, kTestId);
        const auto* refused = std::get_if<PresetFileRefusal>(&contents);
        // Reading the message needs a refusal, so a file that is accepted ends the test here,
        // while a wrong message lets the remaining cases run.
        ASSERT_NE(refused, nullptr) << describe(contents);
        EXPECT_EQ(refused->message, c.message);
    }
}

TEST(PresetFile, RefusesEveryTruncation)
{
    for (const auto* file : {&kListProgram, &kChunkProgram, &kChunkBank, &kListBank}) {
        // Runs from the empty file to one byte short of the whole. From 24 bytes on the header is
        // complete and still states the full size, so the mismatch with the real length is enough
        // to refuse.
        for (std::size_t length = 0; length < file->size(); ++length) {
            // A copy of exactly the prefix, so that a sanitizer sees any read past it.
            const std::vector<std::uint8_t> prefix(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(length));
            const auto contents = readPresetFile(prefix, kTestId);
            const auto* refused = std::get_if<PresetFileRefusal>(&contents);
            ASSERT_NE(refused, nullptr) << "prefix of " << length << " bytes";
            EXPECT_FALSE(refused->message.empty());
        }
        // The whole file must be accepted, or the refusals above would prove nothing about
        // truncation.
        EXPECT_FALSE(std::holds_alternative<PresetFileRefusal>(readPresetFile(*file, kTestId)));
    }
}

} // namespace
