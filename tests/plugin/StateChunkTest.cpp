// The host's saved state: bank and program chunks through the dispatcher,
// their fixed layout, the refusal of every malformed form and the Ardour
// restore order.
#include "FakeHost.h"

#include "FilterType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kHeaderBytes = 32;
constexpr size_t kProgramBytes = 1760;
constexpr size_t kBankBytes = kHeaderBytes + 4 + 16 * kProgramBytes;
constexpr size_t kProgramChunkBytes = kHeaderBytes + kProgramBytes;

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
    const Bytes bankChunk = getChunk(*effect, bank);
    const Bytes programChunk = getChunk(*effect, program);
    const Bytes bankHeader = {'D', 'F', 's', 't', 1, 0, 0, 0, 2, 0, 0, 0, 0x24, 0x6E, 0, 0, 16, 0, 0, 0,
                              33,  0,   0,   0,   200, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0};
    const Bytes programHeader = {'D', 'F', 's', 't', 1, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x07, 0, 0,
                                 1,   0,   0,   0,   33, 0, 0, 0, 200, 0, 0, 0, 24, 0, 0, 0};
    ASSERT_EQ(bankChunk.size(), kBankBytes);
    ASSERT_EQ(programChunk.size(), kProgramChunkBytes);
    EXPECT_EQ(Bytes(bankChunk.begin(), bankChunk.begin() + 36), bankHeader);
    EXPECT_EQ(Bytes(programChunk.begin(), programChunk.begin() + 32), programHeader);
    // The first value (slot 0, cutoff 1.0), the link offset, curve 1's first
    // point and the name, in the program chunk.
    const Bytes fields[] = {{0x00, 0x00, 0x80, 0x3F}, {0, 0, 0, 0}, {'I', 'n', 'i', 't', 0, 0, 0, 0}};
    const size_t offsets[] = {32, 32 + 132, 32 + 1736};
    for (size_t i = 0; i < std::size(offsets); ++i)
        EXPECT_EQ(Bytes(programChunk.begin() + static_cast<long>(offsets[i]),
                        programChunk.begin() + static_cast<long>(offsets[i] + fields[i].size())),
                  fields[i])
            << "at " << offsets[i];
    EXPECT_EQ(Bytes(programChunk.begin() + 32, programChunk.end()),
              Bytes(bankChunk.begin() + 36, bankChunk.begin() + 36 + static_cast<long>(kProgramBytes)));
}

TEST(StateChunk, MalformedChunksAreRefusedWholeAndChangeNothing)
{
    auto source = FakeHost::makeEffect();
    fillDistinctState(*source, 5);
    const Bytes goodBank = getChunk(*source, bank);
    const Bytes goodProgram = getChunk(*source, program);
    constexpr size_t firstValue = kHeaderBytes + 4; // of program 0 in a bank
    constexpr size_t firstName = firstValue + 1736;

    struct Case {
        const char* what;
        Kind kind;
        void (*spoil)(Bytes&);
    };
    const Case cases[] = {
        {"wrong magic", bank, [](Bytes& b) { b[0] = 'X'; }},
        {"newer version", bank, [](Bytes& b) { putU32(b, 4, 2); }},
        {"version 0", bank, [](Bytes& b) { putU32(b, 4, 0); }},
        {"program chunk as bank", bank, [](Bytes& b) { putU32(b, 8, 1); }},
        {"bank chunk as program", program, [](Bytes& b) { putU32(b, 8, 2); }},
        {"truncated by one byte", bank, [](Bytes& b) { b.pop_back(); }},
        {"header only", bank, [](Bytes& b) { b.resize(kHeaderBytes); }},
        {"trailing byte", bank, [](Bytes& b) { b.push_back(0); }},
        {"trailing byte with its size", bank, [](Bytes& b) { b.push_back(0); putU32(b, 12, static_cast<uint32_t>(b.size())); }},
        {"size field", bank, [](Bytes& b) { putU32(b, 12, 100); }},
        {"program count", bank, [](Bytes& b) { putU32(b, 16, 15); }},
        {"values count", bank, [](Bytes& b) { putU32(b, 20, 32); }},
        {"curve length", bank, [](Bytes& b) { putU32(b, 24, 199); }},
        {"name size", program, [](Bytes& b) { putU32(b, 28, 23); }},
        {"current program 16", bank, [](Bytes& b) { putU32(b, 32, 16); }},
        {"current program -1", bank, [](Bytes& b) { putU32(b, 32, 0xFFFFFFFF); }},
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
