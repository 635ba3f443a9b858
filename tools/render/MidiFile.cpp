/*
 * Decodes a MIDI file held in memory into channel messages and tempo changes timed in seconds.
 * parseMidiFile checks the header, walks the chunks and hands each track to readTrack, which
 * stamps events with absolute ticks; tempos from all tracks land in one shared list, because a
 * change in one track governs the others too. Both lists are sorted by tick before TickClock is
 * built, since its segments need ascending ticks. A broken header or a broken complete track fails
 * the parse, while a file cut short yields what was read plus a damage text.
 */
#include "MidiFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kDefaultMicrosecondsPerBeat = 500000; // 120 beats per minute

// A bounds-checked cursor over one chunk of the file.
class ByteReader {
public:
    ByteReader(const unsigned char* begin, const unsigned char* end) : position(begin), end(end) {}

    bool atEnd() const { return position >= end; }
    size_t remaining() const { return static_cast<size_t>(end - position); }

    bool byte(unsigned char& value)
    {
        if (atEnd())
            return false;
        value = *position++;
        return true;
    }
    // Checks for all the bytes first, so a failed read moves nothing and leaves `value` alone. The
    // bytes 01 E0 read with a count of 2 give 1 * 256 + 224 = 480. A count above 4 would push the
    // first bytes out of the 32 bits.
    bool bigEndian(int count, uint32_t& value)
    {
        if (remaining() < static_cast<size_t>(count))
            return false;
        value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | *position++;
        return true;
    }
    // MIDI's variable-length quantity: at most four bytes, seven bits each.
    bool variableLength(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned char b = 0;
            if (!byte(b))
                return false;
            // Each byte adds its low seven bits, and a clear top bit ends the quantity: 81 48
            // gives 1, then 1 * 128 + 72 = 200.
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool skip(size_t count)
    {
        if (remaining() < count)
            return false;
        position += count;
        return true;
    }
    const unsigned char* here() const { return position; }

private:
    const unsigned char* position;
    const unsigned char* end;
};

struct TickedMessage {
    uint64_t tick;
    std::array<unsigned char, 3> bytes;
};

struct TickedTempo {
    uint64_t tick;
    uint32_t microsecondsPerBeat;
};

// Program change (C0) and channel pressure (D0) carry one data byte, the other channel messages
// two. readTrack passes statuses from 80 to EF; the low four bits are the channel and do not
// count, so 93 is treated as 90.
int dataBytesOf(unsigned char status)
{
    const unsigned char kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Takes the reader by value, so the caller's cursor stays put. On failure the messages and tempos
// decoded so far remain in the vectors, and parseMidiFile relies on that to play a track that is
// cut off.
bool readTrack(ByteReader track, std::vector<TickedMessage>& messages, std::vector<TickedTempo>& tempos,
               std::string& error)
{
    uint64_t tick = 0;
    unsigned char runningStatus = 0;
    while (!track.atEnd()) {
        uint32_t delta = 0;
        unsigned char first = 0;
        if (!track.variableLength(delta) || !track.byte(first)) {
            error = "a track ends inside an event";
            return false;
        }
        // Added before the event's kind is known, because skipped meta and system exclusive events
        // also move the time of what follows.
        tick += delta;
        if (first == 0xFF) {
            unsigned char type = 0;
            uint32_t length = 0;
            // Checking the length here is what lets the tempo read and the skip below ignore their
            // results.
            if (!track.byte(type) || !track.variableLength(length) || track.remaining() < length) {
                error = "a track ends inside a meta event";
                return false;
            }
            // A meta event cancels running status, as system exclusive does below: the next
            // channel message must bring its own status byte.
            runningStatus = 0;
            if (type == 0x2F)
                return true; // end of track
            if (type == 0x51 && length == 3) {
                uint32_t microseconds = 0;
                track.bigEndian(3, microseconds);
                if (microseconds == 0) {
                    error = "a tempo of zero microseconds per beat";
                    return false;
                }
                tempos.push_back({tick, microseconds});
            } else {
                track.skip(length);
            }
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            uint32_t length = 0;
            if (!track.variableLength(length) || !track.skip(length)) {
                error = "a track ends inside a system exclusive message";
                return false;
            }
            runningStatus = 0;
            continue;
        }
        TickedMessage message{tick, {0, 0, 0}};
        int index = 1;
        if (first & 0x80) {
            if (first >= 0xF0) {
                error = "a system message that files cannot hold";
                return false;
            }
            runningStatus = first;
        } else {
            if (!runningStatus) {
                error = "a data byte without a status";
                return false;
            }
            // Under running status the byte just read is already the first data byte, so the loop
            // below starts at the second. After 90 3C 64, the bytes 00 40 64 mean delta 0 and the
            // message 90 40 64.
            message.bytes[1] = first;
            index = 2;
        }
        message.bytes[0] = runningStatus;
        for (; index <= dataBytesOf(runningStatus); ++index)
            if (!track.byte(message.bytes[static_cast<size_t>(index)])) {
                error = "a track ends inside a message";
                return false;
            }
        messages.push_back(message);
    }
    return true; // a track without its end marker still plays
}

// Turns ticks into seconds through the tempo map; SMPTE timing ignores tempo.
class TickClock {
public:
    TickClock(uint16_t division, const std::vector<TickedTempo>& tempos)
    {
        // The top bit marks SMPTE timing: the high byte is the negated frame rate, the low byte
        // the ticks per frame. E728 gives 25 frames of 40 ticks, so 0.001 seconds per tick; a rate
        // of 29 stands for 30000/1001.
        if (division & 0x8000) {
            const int framesPerSecond = -static_cast<int8_t>(division >> 8);
            const double rate = framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond;
            smpteSecondsPerTick = 1.0 / (rate * (division & 0xFF));
            return;
        }
        ticksPerBeat = division;
        // Each segment starts where a tempo takes over, with the sum of ticks
        // times microseconds per beat so far: whole numbers, exact while they fit.
        segments.push_back({0, kDefaultMicrosecondsPerBeat, 0.0});
        // `tempos` must come sorted, as the unsigned tick difference would wrap around otherwise.
        // With 480 ticks per beat and a change to 250000 at tick 960, the new segment's sum is 960
        // * 500000 = 480000000.
        for (const TickedTempo& change : tempos) {
            const Segment& last = segments.back();
            const double sum = last.tickMicroseconds + static_cast<double>(change.tick - last.tick) * last.tempo;
            segments.push_back({change.tick, change.microsecondsPerBeat, sum});
        }
    }

    double seconds(uint64_t tick) const
    {
        if (smpteSecondsPerTick > 0.0)
            return static_cast<double>(tick) * smpteSecondsPerTick;
        // The last segment starting at or before the tick; a tempo change at
        // the tick itself does not move it.
        auto after = std::upper_bound(segments.begin(), segments.end(), tick,
                                      [](uint64_t t, const Segment& segment) { return t < segment.tick; });
        // The first segment starts at tick 0, so one precedes `after` for every tick. With the
        // change at tick 960 from the constructor's example, tick 1440 gives 480000000 + 480 *
        // 250000 = 600000000, divided by 480 * 1e6: 1.25 seconds.
        const Segment& segment = *(after - 1);
        const double sum = segment.tickMicroseconds + static_cast<double>(tick - segment.tick) * segment.tempo;
        return sum / (static_cast<double>(ticksPerBeat) * 1e6);
    }

private:
    struct Segment {
        uint64_t tick;
        uint32_t tempo; // microseconds per beat
        double tickMicroseconds;
    };
    std::vector<Segment> segments;
    uint32_t ticksPerBeat = 0;
    double smpteSecondsPerTick = 0.0;
};

} // namespace

std::optional<MidiSequence> parseMidiFile(const std::vector<unsigned char>& bytes, std::string& error)
{
    ByteReader file(bytes.data(), bytes.data() + bytes.size());
    uint32_t id = 0, headerLength = 0, format = 0, trackCount = 0, division = 0;
    // Once this passes, at least six header bytes are present, so the three reads below cannot
    // fail; the extra bytes of a longer header are skipped.
    if (!file.bigEndian(4, id) || id != 0x4D546864 /* MThd */ || !file.bigEndian(4, headerLength) ||
        headerLength < 6 || file.remaining() < headerLength) {
        error = "not a standard MIDI file";
        return std::nullopt;
    }
    file.bigEndian(2, format);
    file.bigEndian(2, trackCount);
    file.bigEndian(2, division);
    file.skip(headerLength - 6);
    if (format > 1) {
        error = "MIDI file format " + std::to_string(format) + " (independent sequences) is not supported";
        return std::nullopt;
    }
    // Either case would make TickClock divide by zero.
    if (division == 0 || ((division & 0x8000) && (division & 0xFF) == 0)) {
        error = "the MIDI file has no valid time division";
        return std::nullopt;
    }
    if (division & 0x8000) {
        const int framesPerSecond = -static_cast<int8_t>(division >> 8);
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30) {
            error = "the MIDI file has an unknown SMPTE frame rate";
            return std::nullopt;
        }
    }

    std::vector<TickedMessage> ticked;
    std::vector<TickedTempo> tempos;
    uint32_t tracksRead = 0;
    std::string damage;
    while (!file.atEnd() && tracksRead < trackCount && damage.empty()) {
        uint32_t chunkId = 0, chunkLength = 0;
        if (!file.bigEndian(4, chunkId) || !file.bigEndian(4, chunkLength)) {
            damage = "it ends inside a chunk header";
            break;
        }
        // A file cut off inside a track still plays what it holds of it.
        const unsigned char* chunk = file.here();
        const auto present = static_cast<uint32_t>(std::min<size_t>(chunkLength, file.remaining()));
        file.skip(present);
        if (chunkId != 0x4D54726B /* MTrk */)
            continue; // unknown chunks are skipped, as the format asks
        ++tracksRead;
        if (present < chunkLength)
            damage = "track " + std::to_string(tracksRead) + " lacks " + std::to_string(chunkLength - present) +
                     " of its " + std::to_string(chunkLength) + " bytes";
        std::vector<TickedMessage> trackMessages;
        // In a track cut off by the end of the file a read error is expected and its messages are
        // kept; `error` may then hold text although a sequence is returned. In a complete track
        // the same error fails the whole file.
        if (!readTrack(ByteReader(chunk, chunk + present), trackMessages, tempos, error) && damage.empty()) {
            error = "track " + std::to_string(tracksRead) + ": " + error;
            return std::nullopt;
        }
        ticked.insert(ticked.end(), trackMessages.begin(), trackMessages.end());
    }
    if (tracksRead == 0 && trackCount > 0) {
        error = "the MIDI file is truncated: it holds no track";
        return std::nullopt;
    }
    if (tracksRead < trackCount && damage.empty())
        damage = "it holds " + std::to_string(tracksRead) + " of its " + std::to_string(trackCount) + " tracks";

    auto byTick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
    // Stable, so messages at one tick keep their order within a track and between tracks. Of
    // tempos that share a tick, the last one read takes effect in TickClock.
    std::stable_sort(ticked.begin(), ticked.end(), byTick);
    std::stable_sort(tempos.begin(), tempos.end(), byTick);
    const TickClock clock(static_cast<uint16_t>(division), tempos);
    MidiSequence sequence;
    sequence.messages.reserve(ticked.size());
    // Without SMPTE timing the division is ticks per quarter note, so tick 720 at a division of
    // 480 is beat 1.5.
    sequence.hasBeats = !(division & 0x8000);
    for (const TickedMessage& message : ticked)
        sequence.messages.push_back({clock.seconds(message.tick), message.bytes,
                                     sequence.hasBeats ? static_cast<double>(message.tick) / division : 0.0});
    for (const TickedTempo& tempo : tempos)
        sequence.tempos.push_back({clock.seconds(tempo.tick), 60e6 / tempo.microsecondsPerBeat});
    if (!damage.empty())
        sequence.damage = "the MIDI file is cut off (" + damage + "): playing the " +
                          std::to_string(sequence.messages.size()) + " events read";
    return sequence;
}

std::optional<MidiSequence> readMidiFile(const std::filesystem::path& path, Failure& failure)
{
    const std::string name = path.string();
    // The error_code overloads keep these checks from throwing; a path whose status cannot be read
    // is reported as missing.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        failure = {ExitCode::inputUnreadable, name + ": no such file"};
        return std::nullopt;
    }
    if (std::filesystem::is_directory(path, ignored)) {
        failure = {ExitCode::inputUnreadable, name + ": is a directory, not a MIDI file"};
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        failure = {ExitCode::inputUnreadable, name + ": cannot read"};
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::string error;
    auto sequence = parseMidiFile(bytes, error);
    if (!sequence)
        failure = {ExitCode::inputUnsupported, name + ": " + error};
    return sequence;
}
