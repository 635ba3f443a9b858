// The host's saved state: bank and program chunks through the dispatcher,
// their fixed layout, the refusal of every malformed form and the Ardour
// restore order.
#include "FakeHost.h"

#include "FilterType.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kHeaderBytes = 48 + 4 * 33; // with the value map
constexpr size_t kProgramBytes = 1760;
constexpr size_t kBankBytes = kHeaderBytes + 16 * kProgramBytes;
constexpr size_t kProgramChunkBytes = kHeaderBytes + kProgramBytes;
constexpr size_t kValueMapAt = 48;

enum Kind : int32_t { bank = 0, program = 1 }; // effGetChunk's index

Bytes getChunk(DualFilter& effect, Kind kind)
{
    void* data = nullptr;
    AEffect* record = effect.getAeffect();
    const auto size = record->dispatcher(record, effGetChunk, kind, 0, &data, 0.0f);
    if (size <= 0 || !data)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

intptr_t setChunk(DualFilter& effect, Kind kind, Bytes bytes)
{
    AEffect* record = effect.getAeffect();
    return record->dispatcher(record, effSetChunk, kind, static_cast<intptr_t>(bytes.size()), bytes.data(), 0.0f);
}

// A state where every field of every program differs from its default and
// from the other programs', types above 1 included. No sync and no Link, so
// applying a program leaves its stored values as they are.
void fillDistinctState(DualFilter& effect, int32_t current)
{
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        DualFilterProgram& program = effect.program(p);
        for (const ParameterRecord& record : kParameters) {
            if (!isStored(record))
                continue;
            float value = std::fmod(0.137f * static_cast<float>(record.index + 1) + 0.071f * static_cast<float>(p), 1.0f);
            if (record.range == ValueRange::filterType)
                value = static_cast<float>((p + record.index) % kNumFilterTypes);
            else if (record.range == ValueRange::toggle)
                value = static_cast<float>((p + record.index) % 2);
            if (record.application == Application::syncType || record.index == kLink)
                value = 0.0f;
            storeValue(program, record, value);
        }
        storeLinkOffset(program, -0.25f + 0.03f * static_cast<float>(p));
        for (int i = 0; i < kCurveLength; ++i) {
            storeCurvePoint(program.curve1[i], (i * 7 + p * 13) % 60 - 5);
            storeCurvePoint(program.curve2[i], i == 0 ? INT32_MIN : i == 1 ? INT32_MAX : (i * 3 + p) % 50);
        }
        setProgramNameText(program, ("Program " + std::to_string(p) + (p % 2 ? " long name cut" : "")).c_str());
    }
    effect.setProgram(current);
}

void expectSameProgram(const DualFilterProgram& a, const DualFilterProgram& b, int32_t index)
{
    SCOPED_TRACE("program " + std::to_string(index));
    for (size_t i = 0; i < a.values.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(a.values[i]), std::bit_cast<uint32_t>(b.values[i])) << "slot " << i;
    EXPECT_EQ(std::bit_cast<uint32_t>(a.linkOffset), std::bit_cast<uint32_t>(b.linkOffset));
    EXPECT_EQ(a.curve1, b.curve1);
    EXPECT_EQ(a.curve2, b.curve2);
    EXPECT_STREQ(a.name, b.name);
}

std::vector<float> render(DualFilter& effect, int blocks)
{
    std::vector<float> in(256), left(256), right(256), all;
    uint32_t noise = 7;
    for (int block = 0; block < blocks; ++block) {
        for (float& sample : in) {
            noise = noise * 1664525u + 1013904223u;
            sample = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
        }
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {left.data(), right.data()};
        effect.processReplacing(inputs, outputs, 256);
        all.insert(all.end(), left.begin(), left.end());
        all.insert(all.end(), right.begin(), right.end());
    }
    return all;
}

void expectSameOutput(DualFilter& a, DualFilter& b)
{
    const std::vector<float> outA = render(a, 8), outB = render(b, 8);
    ASSERT_EQ(outA.size(), outB.size());
    EXPECT_EQ(std::memcmp(outA.data(), outB.data(), outA.size() * sizeof(float)), 0);
}

void putU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getU32(const Bytes& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return value;
}

// The checksum over everything after it, as a writer leaves it.
void reseal(Bytes& bytes)
{
    putU32(bytes, 16, static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data() + 20,
                                                  static_cast<uInt>(bytes.size() - 20))));
}

Bytes readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(StateChunk, BankRoundTripRestoresEveryFieldAndTheSound)
{
    auto saved = FakeHost::makeEffect();
    fillDistinctState(*saved, 11);
    const Bytes chunk = getChunk(*saved, bank);
    ASSERT_EQ(chunk.size(), kBankBytes);

    auto restored = FakeHost::makeEffect();
    EXPECT_EQ(setChunk(*restored, bank, chunk), 1);
    EXPECT_EQ(restored->getProgram(), 11);
    for (int32_t p = 0; p < kNumPrograms; ++p)
        expectSameProgram(saved->program(p), restored->program(p), p);
    for (int32_t index = 0; index < kNumParams; ++index)
        EXPECT_EQ(restored->getParameter(index), saved->getParameter(index)) << "parameter " << index;
    EXPECT_EQ(restored->getLinkOffset(), saved->getLinkOffset());
    EXPECT_EQ(getChunk(*restored, bank), chunk);
    expectSameOutput(*saved, *restored);
}

TEST(StateChunk, ProgramRoundTripGoesIntoTheCurrentProgramOnly)
{
    auto saved = FakeHost::makeEffect();
    fillDistinctState(*saved, 6);
    const Bytes chunk = getChunk(*saved, program);
    ASSERT_EQ(chunk.size(), kProgramChunkBytes);

    auto restored = FakeHost::makeEffect();
    restored->setProgram(2);
    const DualFilterProgram untouched = restored->program(3);
    EXPECT_EQ(setChunk(*restored, program, chunk), 1);
    EXPECT_EQ(restored->getProgram(), 2);
    expectSameProgram(saved->program(6), restored->program(2), 2);
    expectSameProgram(untouched, restored->program(3), 3);
    EXPECT_EQ(getChunk(*restored, program), chunk);
    expectSameOutput(*saved, *restored);
}

// The layout is part of every saved project: its header and sizes are fixed,
// and a field's place in the bytes does not move.
TEST(StateChunk, LayoutIsFixed)
{
    auto effect = FakeHost::makeEffect();
    effect->setProgram(4);
    const Bytes bankChunk = getChunk(*effect, bank);
    const Bytes programChunk = getChunk(*effect, program);
    ASSERT_EQ(bankChunk.size(), kBankBytes);
    ASSERT_EQ(programChunk.size(), kProgramChunkBytes);
    // Magic, version, kind, size; the checksum; header size, program count,
    // program size, values per program, curve length, name size, current program.
    const uint32_t bankHeader[] = {0x74734644, 2, 2, 28340, 0, 180, 16, 1760, 33, 200, 24, 4};
    const uint32_t programHeader[] = {0x74734644, 2, 1, 1940, 0, 180, 1, 1760, 33, 200, 24, 0};
    for (size_t i = 0; i < std::size(bankHeader); ++i) {
        if (i == 4)
            continue;
        EXPECT_EQ(getU32(bankChunk, 4 * i), bankHeader[i]) << "bank header at " << 4 * i;
        EXPECT_EQ(getU32(programChunk, 4 * i), programHeader[i]) << "program header at " << 4 * i;
    }
    Bytes resealed = bankChunk;
    reseal(resealed);
    EXPECT_EQ(resealed, bankChunk) << "the checksum covers every byte after it";
    // The value map: each stored value's parameter, in the stored order.
    const uint32_t valueMap[] = {0, 1, 2, 3, 33, 6, 7, 16, 17, 18, 19, 20, 22, 23, 13, 14, 15,
                                 30, 31, 8, 9, 10, 24, 25, 26, 11, 27, 29, 5, 21, 12, 28, 32};
    for (size_t i = 0; i < std::size(valueMap); ++i)
        EXPECT_EQ(getU32(programChunk, kValueMapAt + 4 * i), valueMap[i]) << "map entry " << i;
    // The first value (cutoff 1.0), the link offset, curve 1's first point and the name.
    const Bytes fields[] = {{0x00, 0x00, 0x80, 0x3F}, {0, 0, 0, 0}, {'I', 'n', 'i', 't', 0, 0, 0, 0}};
    const size_t offsets[] = {kHeaderBytes, kHeaderBytes + 132, kHeaderBytes + 1736};
    for (size_t i = 0; i < std::size(offsets); ++i)
        EXPECT_EQ(Bytes(programChunk.begin() + static_cast<long>(offsets[i]),
                        programChunk.begin() + static_cast<long>(offsets[i] + fields[i].size())),
                  fields[i])
            << "at " << offsets[i];
    EXPECT_EQ(Bytes(programChunk.begin() + kHeaderBytes, programChunk.end()),
              Bytes(bankChunk.begin() + kHeaderBytes + 4 * kProgramBytes,
                    bankChunk.begin() + kHeaderBytes + 5 * kProgramBytes));
}

TEST(StateChunk, MalformedChunksAreRefusedWholeAndChangeNothing)
{
    auto source = FakeHost::makeEffect();
    fillDistinctState(*source, 5);
    const Bytes goodBank = getChunk(*source, bank);
    const Bytes goodProgram = getChunk(*source, program);
    constexpr size_t firstValue = kHeaderBytes; // of program 0 in a bank
    constexpr size_t firstName = firstValue + 1736;

    // Each spoilt chunk is resealed (its checksum made right again) unless
    // the checksum is what is spoilt, so every other check is reached.
    struct Case {
        const char* what;
        Kind kind;
        void (*spoil)(Bytes&);
        bool resealed = true;
    };
    const Case cases[] = {
        {"wrong magic", bank, [](Bytes& b) { b[0] = 'X'; }},
        {"newer version", bank, [](Bytes& b) { putU32(b, 4, 3); }},
        {"version 0", bank, [](Bytes& b) { putU32(b, 4, 0); }},
        {"version 1 with a newer layout", bank, [](Bytes& b) { putU32(b, 4, 1); }},
        {"program chunk as bank", bank, [](Bytes& b) { putU32(b, 8, 1); }},
        {"bank chunk as program", program, [](Bytes& b) { putU32(b, 8, 2); }},
        {"a value changed after sealing", bank, [](Bytes& b) { b[firstValue + 5 * kProgramBytes] ^= 1; }, false},
        {"checksum", program, [](Bytes& b) { b[16] ^= 0x80; }, false},
        {"truncated by one byte", bank, [](Bytes& b) { b.pop_back(); }},
        {"header only", bank, [](Bytes& b) { b.resize(kHeaderBytes); }},
        {"trailing byte", bank, [](Bytes& b) { b.push_back(0); }},
        {"trailing byte with its size", bank, [](Bytes& b) { b.push_back(0); putU32(b, 12, static_cast<uint32_t>(b.size())); }},
        {"size field", bank, [](Bytes& b) { putU32(b, 12, 100); }},
        {"header size beyond the chunk", bank, [](Bytes& b) { putU32(b, 20, 0xFFFFFF00); }},
        {"header size short of its map", bank, [](Bytes& b) { putU32(b, 20, 176); }},
        {"program count", bank, [](Bytes& b) { putU32(b, 24, 15); }},
        {"program size short of its fields", program, [](Bytes& b) { putU32(b, 28, 1756); }},
        {"program size huge", bank, [](Bytes& b) { putU32(b, 28, 0x10000000); }},
        {"values count beyond the header", bank, [](Bytes& b) { putU32(b, 32, 34); }},
        {"values count huge", bank, [](Bytes& b) { putU32(b, 32, 0x40000000); }},
        {"curve length", bank, [](Bytes& b) { putU32(b, 36, 199); }},
        {"name size", program, [](Bytes& b) { putU32(b, 40, 23); }},
        {"current program 16", bank, [](Bytes& b) { putU32(b, 44, 16); }},
        {"current program -1", bank, [](Bytes& b) { putU32(b, 44, 0xFFFFFFFF); }},
        {"a parameter mapped twice", bank, [](Bytes& b) { putU32(b, kValueMapAt + 8, 0); }},
        {"NaN value", bank, [](Bytes& b) { putU32(b, firstValue + 15 * kProgramBytes, 0x7FC00000); }},
        {"infinite value", program, [](Bytes& b) { putU32(b, kHeaderBytes + 8, 0x7F800000); }},
        {"infinite link offset", bank, [](Bytes& b) { putU32(b, firstValue + 132, 0xFF800000); }},
        {"name without terminator", bank, [](Bytes& b) { std::memset(&b[firstName + 9 * kProgramBytes], 'A', 24); }},
        {"program name without terminator", program, [](Bytes& b) { std::memset(&b[b.size() - 24], 'A', 24); }},
    };

    auto target = FakeHost::makeEffect();
    fillDistinctState(*target, 9);
    target->program(9).name[20] = 'z'; // bytes after a terminator are state too
    const Bytes before = getChunk(*target, bank);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes spoilt = c.kind == bank ? goodBank : goodProgram;
        c.spoil(spoilt);
        if (c.resealed && spoilt.size() >= kHeaderBytes)
            reseal(spoilt);
        EXPECT_EQ(setChunk(*target, c.kind, spoilt), 0);
        EXPECT_EQ(getChunk(*target, bank), before);
        EXPECT_EQ(target->getProgram(), 9);
    }

    AEffect* record = target->getAeffect();
    Bytes good = goodBank;
    EXPECT_EQ(record->dispatcher(record, effSetChunk, 0, static_cast<intptr_t>(good.size()), nullptr, 0.0f), 0);
    EXPECT_EQ(record->dispatcher(record, effSetChunk, 0, -1, good.data(), 0.0f), 0);
    EXPECT_EQ(record->dispatcher(record, effSetChunk, 0, 0, good.data(), 0.0f), 0);
    EXPECT_EQ(target->setChunk(good.data(), INT32_MAX, false), 0);
    if constexpr (sizeof(intptr_t) == 8) { // a size whose low 32 bits look right
        const auto claimed = static_cast<intptr_t>(INT64_C(-4294967296)) + static_cast<intptr_t>(good.size());
        EXPECT_EQ(record->dispatcher(record, effSetChunk, 0, claimed, good.data(), 0.0f), 0);
    }
    EXPECT_EQ(record->dispatcher(record, effGetChunk, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(getChunk(*target, bank), before);
}

// Ardour restores a session's parameters in index order (kPresetSelect, index
// 4, selects a whole program) and, for an effect with chunks, the chunk. Its
// parameter values stay within 0 to 1, so filter types above 1 only travel in
// the chunk.
TEST(StateChunk, ArdourRestoreComesBackExactly)
{
    auto saved = FakeHost::makeEffect();
    saved->setProgram(3);
    saved->setParameter(kCutoff, 0.3f);
    saved->setParameter(kReso, 0.7f);
    saved->setParameter(kFilterType, 9.0f);
    saved->setParameter(kFilterType2, 12.0f);
    char name[] = "Session sound";
    saved->setProgramName(name);
    setProgramNameText(saved->program(8), "Other program");
    const Bytes chunk = getChunk(*saved, bank);
    std::vector<float> hostValues;
    for (int32_t index = 0; index < kNumParams; ++index)
        hostValues.push_back(std::clamp(saved->getParameter(index), 0.0f, 1.0f));

    auto restored = FakeHost::makeEffect();
    for (int32_t index = 0; index < kNumParams; ++index)
        restored->setParameter(index, hostValues[static_cast<size_t>(index)]);
    ASSERT_EQ(setChunk(*restored, bank, chunk), 1);

    EXPECT_EQ(restored->getProgram(), 3);
    EXPECT_EQ(restored->getParameter(kCutoff), 0.3f);
    EXPECT_EQ(restored->getParameter(kReso), 0.7f);
    EXPECT_EQ(restored->getParameter(kFilterType), 9.0f);
    EXPECT_EQ(restored->getParameter(kFilterType2), 12.0f);
    EXPECT_STREQ(restored->program(3).name, "Session sound");
    EXPECT_STREQ(restored->program(8).name, "Other program");
    EXPECT_EQ(getChunk(*restored, bank), chunk);
    // The saved instance still glides towards its edits; reselected, it plays
    // its program as a load does.
    saved->setProgram(3);
    expectSameOutput(*saved, *restored);
}

// A host that shows parameter values reads them again after any program
// change: selected by the host, by automation, by MIDI or by a chunk.
TEST(StateChunk, ProgramChangesTellTheHost)
{
    auto effect = FakeHost::makeEffect();
    const Bytes chunk = getChunk(*effect, bank);
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.midiData[0] = static_cast<char>(0x9E); // channel 15: programs from note 36
    note.midiData[1] = 40;
    note.midiData[2] = 100;
    VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&note), nullptr}};

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"host", [&] { effect->setProgram(2); }},
        {"automation", [&] { effect->setParameter(kPresetSelect, 0.4f); }},
        {"MIDI", [&] { effect->processEvents(&events); }},
        {"bank chunk", [&] { setChunk(*effect, bank, chunk); }},
        {"program chunk", [&] { setChunk(*effect, program, getChunk(*effect, program)); }},
    };
    for (const Change& change : changes) {
        const int before = FakeHost::displayUpdates.load();
        change.make();
        EXPECT_EQ(FakeHost::displayUpdates.load(), before + 1) << change.what;
    }
    EXPECT_EQ(effect->getProgram(), 0); // the bank chunk's
}

namespace {

// A program chunk as another build would write it: its own value map and
// values, and fields of its own after ours in the header and the program.
Bytes foreignProgramChunk(const std::vector<std::pair<uint32_t, float>>& values, uint32_t extraHeader,
                          uint32_t extraProgram, const char* name)
{
    const auto count = static_cast<uint32_t>(values.size());
    const uint32_t headerSize = 48 + 4 * count + extraHeader;
    const uint32_t programSize = 4 * count + 4 + 1600 + 24 + extraProgram;
    Bytes bytes(headerSize + programSize, 0xEE);
    const uint32_t header[] = {0x74734644, 2, 1, headerSize + programSize, 0, headerSize, 1, programSize, count, 200, 24, 0};
    for (size_t i = 0; i < std::size(header); ++i)
        putU32(bytes, 4 * i, header[i]);
    size_t at = 48;
    for (const auto& [parameter, value] : values)
        putU32(bytes, at, parameter), at += 4;
    at = headerSize;
    for (const auto& [parameter, value] : values)
        putU32(bytes, at, std::bit_cast<uint32_t>(value)), at += 4;
    putU32(bytes, at, std::bit_cast<uint32_t>(0.125f)); // link offset
    at += 4;
    for (int i = 0; i < 400; ++i, at += 4)
        putU32(bytes, at, static_cast<uint32_t>(i % 50));
    std::memset(&bytes[at], 0, 24);
    std::memcpy(&bytes[at], name, std::strlen(name));
    reseal(bytes);
    return bytes;
}

} // namespace

// An older build stored fewer parameters, a later one more and in another
// order: each value goes to its parameter, a missing one takes its default
// and one this build does not know is passed over, as are fields after ours.
TEST(StateChunk, ChunksOfOtherBuildsLoadByTheirValueMap)
{
    const DualFilterProgram defaults;
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, float>> values;
        uint32_t extraHeader, extraProgram;
    } cases[] = {
        {"older: two parameters missing", {{kReso, 0.5f}, {kFilterType, 7.0f}, {kCutoff, 0.25f}}, 0, 0},
        {"later: parameters of its own, fields after ours",
         {{40, 99.0f}, {kFilterType2, 12.0f}, {kCutoff, 0.25f}, {41, NAN}, {kReso, 0.5f}, {kFilterType, 7.0f}},
         12, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto effect = FakeHost::makeEffect();
        effect->setParameter(kVol, 0.9f); // replaced by the default, not kept
        ASSERT_EQ(setChunk(*effect, program, foreignProgramChunk(c.values, c.extraHeader, c.extraProgram, "Other build")), 1);
        const DualFilterProgram& loaded = effect->program(0);
        for (const ParameterRecord& record : kParameters) {
            if (!isStored(record))
                continue;
            float expected = loadValue(defaults, record);
            for (const auto& [parameter, value] : c.values)
                if (parameter == static_cast<uint32_t>(record.index))
                    expected = value;
            EXPECT_EQ(loadValue(loaded, record), expected) << record.name;
            EXPECT_EQ(effect->getParameter(record.index), expected) << record.name;
        }
        EXPECT_EQ(loaded.linkOffset, 0.125f);
        EXPECT_EQ(loaded.curve2[10], 10);
        EXPECT_STREQ(loaded.name, "Other build");
    }
}

// Chunks version 1 wrote (a bank: program 11 current, program 3 renamed with
// type 7, program 11 edited; and program 11 on its own) load in every later
// build, with fields added since at their defaults, and sound as they did.
TEST(StateChunk, Version1ChunksKeepLoading)
{
    const std::string fixtures = DUALFILTER_TEST_FIXTURES;
    const Bytes bankChunk = readFile(fixtures + "/state-v1-bank.bin");
    const Bytes programChunk = readFile(fixtures + "/state-v1-program.bin");
    ASSERT_EQ(bankChunk.size(), 28196u);
    ASSERT_EQ(programChunk.size(), 1792u);

    auto fromBank = FakeHost::makeEffect();
    ASSERT_EQ(setChunk(*fromBank, bank, bankChunk), 1);
    EXPECT_EQ(fromBank->getProgram(), 11);
    EXPECT_STREQ(fromBank->program(3).name, "Zw\xc3\xb6lf \xe2\x80\x94 Gr\xc3\xb6\xc3\x9f" "e");
    EXPECT_STREQ(fromBank->program(11).name, "Warm Drive");
    EXPECT_EQ(loadValue(fromBank->program(3), kParameters[kFilterType]), 7.0f);
    EXPECT_EQ(fromBank->getParameter(kFilterType), 14.0f);
    EXPECT_EQ(fromBank->getParameter(kCutoff), 0.35f);

    auto fromProgram = FakeHost::makeEffect();
    fromProgram->setProgram(2);
    ASSERT_EQ(setChunk(*fromProgram, program, programChunk), 1);
    expectSameProgram(fromBank->program(11), fromProgram->program(2), 2);
    expectSameOutput(*fromBank, *fromProgram);

    // Saved again, in today's version, and loaded: the same state.
    auto resaved = FakeHost::makeEffect();
    ASSERT_EQ(setChunk(*resaved, bank, getChunk(*fromBank, bank)), 1);
    for (int32_t p = 0; p < kNumPrograms; ++p)
        expectSameProgram(fromBank->program(p), resaved->program(p), p);
}
