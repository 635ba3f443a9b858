// Program names as hosts store them: valid UTF-8 without control characters,
// from every source, with valid names kept byte for byte.
#include "FakeHost.h"
#include "StateChunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct NameCase {
    const char* given;
    const char* stored;
};

// The 23-byte limit, and what a host's name becomes.
const NameCase kNameCases[] = {
    {"Slow Ladder Sweep", "Slow Ladder Sweep"},
    {"Zw\xc3\xb6lf \xe2\x80\x94 Gr\xc3\xb6\xc3\x9f" "e", "Zw\xc3\xb6lf \xe2\x80\x94 Gr\xc3\xb6\xc3\x9f" "e"},
    {"Caf\xe9", "Caf\xc3\xa9"},                                    // Latin-1 / Windows-1252
    {"\x80uro \x93quoted\x94", "\xe2\x82\xac" "uro \xe2\x80\x9cquoted\xe2\x80\x9d"}, // 1252's own characters
    {"ctl\x01" "char\ttab\x7f", "ctl char tab "},                 // control characters become blanks
    {"undefined \x81\x8d", "undefined   "},                       // bytes 1252 leaves undefined
    {"\xc2\x85next line", " next line"},                          // a C1 control, validly encoded
    {"lone \xc3 and \xed\xa0\x80", "lone \xc3\x83 and \xc3\xad\xc2\xa0\xe2\x82\xac"}, // broken and surrogate sequences
    {"\xc0\xaf overlong", "\xc3\x80\xc2\xaf overlong"},
    {"12345678901234567890123", "12345678901234567890123"},       // the longest name
    {"123456789012345678901234567", "12345678901234567890123"},   // a longer one is cut
    {"12345678901234567890\xc3\xa9\xc3\xa9", "12345678901234567890\xc3\xa9"}, // never inside a character
    {"1234567890123456789012\xe9", "1234567890123456789012"},     // a converted one that no longer fits
};

} // namespace

TEST(ProgramName, HostNamesAreStoredAsValidUtf8WithoutControls)
{
    auto effect = FakeHost::makeEffect();
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.given);
        std::string given = c.given;
        effect->setProgramName(given.data());
        char shown[kProgramNameSize + 8] = {};
        effect->getProgramName(shown);
        EXPECT_EQ(std::string(shown), c.stored);
        char indexed[kProgramNameSize + 8] = {};
        ASSERT_TRUE(effect->getProgramNameIndexed(0, effect->getProgram(), indexed));
        EXPECT_EQ(std::string(indexed), c.stored);
    }
}

// A chunk from an older build or another host may hold any bytes before the
// terminator: they are mended on load, the rest of the chunk taken as it is.
TEST(ProgramName, ChunkNamesAreMendedOnLoad)
{
    auto effect = FakeHost::makeEffect();
    DualFilterProgram program;
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.given);
        const std::string given = c.given;
        if (given.size() >= kProgramNameSize)
            continue; // a chunk's name field holds 23 bytes
        std::memset(program.name, 0, sizeof program.name);
        std::memcpy(program.name, given.data(), given.size());
        std::vector<uint8_t> chunk = encodeProgram(program);
        ASSERT_EQ(effect->setChunk(chunk.data(), static_cast<int32_t>(chunk.size()), true), 1);
        char indexed[kProgramNameSize] = {};
        effect->getProgramNameIndexed(0, effect->getProgram(), indexed);
        EXPECT_EQ(std::string(indexed), c.stored);
    }
}
