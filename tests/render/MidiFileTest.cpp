/*
 * Builds standard MIDI files byte by byte in memory and checks what parseMidiFile makes of them.
 * Small helpers write the header and track chunks and join them, so a case spells out little more
 * than its event bytes. A whole file becomes timed messages and tempos, a malformed one is refused
 * with a reason in error, and one that breaks off early still plays and describes its loss in
 * damage.
 */
#include "MidiFile.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

// After the length 6 come three 16-bit fields, high byte first. A division with its top bit set,
// such as 0xE408, means SMPTE frames instead of ticks per beat.
Bytes header(uint16_t format, uint16_t tracks, uint16_t division)
{
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, static_cast<unsigned char>(format >> 8), static_cast<unsigned char>(format),
            static_cast<unsigned char>(tracks >> 8), static_cast<unsigned char>(tracks),
            static_cast<unsigned char>(division >> 8), static_cast<unsigned char>(division)};
}

// Declares the true length of events, up to 65535 bytes since the two upper length bytes stay 0.
// It adds no end-of-track event; a case that wants one lists it.
Bytes track(const Bytes& events)
{
    const unsigned char head[] = {'M', 'T', 'r', 'k', 0, 0, static_cast<unsigned char>(events.size() >> 8),
                                  static_cast<unsigned char>(events.size())};
    Bytes chunk(std::begin(head), std::end(head));
    chunk.resize(sizeof head + events.size());
    std::copy(events.begin(), events.end(), chunk.begin() + sizeof head);
    return chunk;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Delta 0x81 0x48 is 128 + 72 = 200 ticks, 0x82 0x2C is 256 + 44 = 300. Tick 400 falls at 200 x 5
// ms + 200 x 10 ms = 3 s, so the first track's tempo change must govern the other tracks too.
TEST(MidiFile, ReadsMessagesOfAllTracksInTimeOrder)
{
    // Division 100 ticks per beat at the default 120 bpm: 200 ticks a second.
    const Bytes file = join({
        header(1, 3, 100),
        track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,          // 500000 µs per beat at tick 0
               0x81, 0x48, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}),  // 1000000 µs per beat at tick 200 (1 s)
        {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 0xAA, 0xBB},                // unknown chunk, skipped
        track({0x00, 0x90, 60, 100,                               // note-on at 0
               0x64, 61, 0,                                       // running status: note 61 velocity 0 at tick 100
               0x00, 0xF0, 0x02, 0x01, 0xF7,                      // system exclusive, skipped
               0x82, 0x2C, 0xC1, 5,                               // program change at tick 400: 1 s + 2 beats at 60 bpm
               0x00, 0xFF, 0x2F, 0x00,                            // end of track
               0x00, 0x90, 99, 99}),                              // after the end: ignored
        track({0x64, 0xB0, 74, 127}),                             // controller at tick 100, from the third track
    });
    std::string error;
    const auto sequence = parseMidiFile(file, error);
    ASSERT_TRUE(sequence) << error;

    struct Expected {
        double seconds;
        std::array<unsigned char, 3> bytes;
    };
    // The two messages at 0.5 s keep the order of their tracks. A program change has one data
    // byte, so its third byte is 0.
    const Expected expected[] = {
        {0.0, {0x90, 60, 100}},
        {0.5, {0x90, 61, 0}},
        {0.5, {0xB0, 74, 127}},
        {3.0, {0xC1, 5, 0}},
    };
    ASSERT_EQ(sequence->messages.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_DOUBLE_EQ(sequence->messages[i].seconds, expected[i].seconds) << i;
        EXPECT_EQ(sequence->messages[i].bytes, expected[i].bytes) << i;
    }
    ASSERT_EQ(sequence->tempos.size(), 2u);
    EXPECT_DOUBLE_EQ(sequence->tempos[1].seconds, 1.0);
    EXPECT_DOUBLE_EQ(sequence->tempos[1].beatsPerMinute, 60.0);
}

TEST(MidiFile, RefusesWhatItCannotPlay)
{
    // track() declares just the bytes it holds, so a message that ends short here is malformed,
    // not cut off. 0xE4 as a signed byte is -28, and SMPTE has no rate of 28; the endless length
    // sets the continuation bit in four bytes, though a length may take no more than four.
    const struct {
        const char* name;
        Bytes file;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a standard MIDI file"},
        {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "not a standard MIDI file"},
        {"format 2", join({header(2, 1, 96), track({0x00, 0xFF, 0x2F, 0x00})}), "format 2"},
        {"no division", join({header(0, 1, 0), track({})}), "time division"},
        {"unknown frame rate", join({header(0, 1, 0xE408), track({})}), "SMPTE frame rate"},
        {"missing track", header(0, 2, 96), "truncated"},
        {"data byte first", join({header(0, 1, 96), track({0x00, 0x40, 0x40})}), "without a status"},
        {"message cut short", join({header(0, 1, 96), track({0x00, 0x90, 0x40})}), "ends inside a message"},
        {"endless length", join({header(0, 1, 96), track({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})}), "ends inside"},
        {"meta longer than the track", join({header(0, 1, 96), track({0x00, 0xFF, 0x01, 0x10, 'a'})}),
         "inside a meta event"},
        {"zero tempo", join({header(0, 1, 96), track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})}), "zero microseconds"},
        {"system message", join({header(0, 1, 96), track({0x00, 0xF2, 0x00, 0x00})}), "system message"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseMidiFile(c.file, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace

namespace {

TEST(MidiFile, CutOffFilePlaysWhatItHoldsAndSaysWhatIsMissing)
{
    // Two chunks are written by hand because track() cannot declare more bytes than it holds. The
    // first declares 12 and has 8; the second declares 0x0100 = 256 and has 6, so its note-on
    // counts and the half note-off is dropped.
    const struct {
        const char* name;
        Bytes file;
        size_t messages;
        const char* damage;
    } cases[] = {
        {"end of track missing",
         join({header(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 0, 12, 0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0}}), 2, "track 1 lacks 4 of its 12 bytes"},
        {"cut inside a message",
         join({header(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x00, 0x90, 60, 100, 0x10, 0x80}}), 1, "track 1 lacks 250 of its 256 bytes"},
        {"second track missing", join({header(1, 2, 96), track({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00})}), 1,
         "it holds 1 of its 2 tracks"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto sequence = parseMidiFile(c.file, error);
        ASSERT_TRUE(sequence) << c.name << ": " << error;
        EXPECT_EQ(sequence->messages.size(), c.messages) << c.name;
        EXPECT_NE(sequence->damage.find(c.damage), std::string::npos) << c.name << ": " << sequence->damage;
    }
}

} // namespace
