// MIDI file events reach the effect at their own sample frames: the render
// equals one whose blocks are split at that frame with the event sent there.
#include "RenderSupport.h"

#include <cmath>

namespace {

class MidiTiming : public RenderTest {};

std::vector<unsigned char> tempoEvent(uint32_t microsecondsPerBeat)
{
    return {0xFF, 0x51, 0x03, static_cast<unsigned char>(microsecondsPerBeat >> 16),
            static_cast<unsigned char>(microsecondsPerBeat >> 8), static_cast<unsigned char>(microsecondsPerBeat)};
}

TEST_F(MidiTiming, NoteOnChangesTheCutoffFromItsFrameOn)
{
    struct Case {
        const char* name;
        uint16_t division;
        std::optional<uint32_t> tempo; // microseconds per beat, at tick 0
        uint32_t tick;
        int64_t frame;
    };
    const Case cases[] = {
        {"120 bpm by default", 480, std::nullopt, 96, 4410},         // 0.1 s
        {"60 bpm", 480, 1000000, 96, 8820},                          // 0.2 s
        {"SMPTE 25 fps, 40 ticks per frame", 0xE728, std::nullopt, 100, 4410},
        {"at the start", 96, std::nullopt, 0, 0},
        {"on a block boundary", 441, 1000000, 128, 12800},           // 100 frames a tick
        {"in the last, short block", 0xE728, std::nullopt, 453, 19977}, // 19977.3 rounds down
    };
    const std::vector<float> input = testSignal(20000);
    writeAudio(file("in.wav"), {input});
    const std::vector<float> untouched = renderDirectly(input, {});
    const std::array<unsigned char, 3> noteOn{0x90, 69, 100}; // channel 1: unit 1's cutoff

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<uint32_t, std::vector<unsigned char>>> events;
        if (c.tempo)
            events.push_back({0, tempoEvent(*c.tempo)});
        events.push_back({c.tick, {noteOn[0], noteOn[1], noteOn[2]}});
        writeBytes(file("notes.mid"), midiFile(c.division, events));

        const RunResult run = runRenderer({"-m", "notes.mid", "--bits", "float", "in.wav", "out.wav"}, directory);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const Audio output = readAudio(file("out.wav"));

        std::vector<HostEvent> hostEvents;
        if (c.tempo)
            hostEvents.push_back({0, {}, 60e6 / *c.tempo});
        hostEvents.push_back({c.frame, {noteOn}, std::nullopt});
        EXPECT_EQ(output.samples, renderDirectly(input, {}, hostEvents));

        // Up to the frame the output is the one without the note; right after it, it is not.
        const auto split = static_cast<ptrdiff_t>(2 * c.frame);
        EXPECT_TRUE(std::equal(output.samples.begin(), output.samples.begin() + split, untouched.begin()));
        const auto soon = std::min<ptrdiff_t>(split + 1024, static_cast<ptrdiff_t>(untouched.size()));
        EXPECT_FALSE(std::equal(output.samples.begin() + split, output.samples.begin() + soon,
                                untouched.begin() + split));
    }
}

TEST_F(MidiTiming, HostTempoFollowsTheFileUnlessGiven)
{
    const std::vector<float> input = testSignal(57330);
    writeAudio(file("in.wav"), {input});
    // 100 bpm, then 150 bpm from beat 2 (0.6 s, frame 26460).
    writeBytes(file("tempo.mid"), midiFile(480, {{0, tempoEvent(600000)}, {480, tempoEvent(400000)}}));
    const HostSetup synced{.parameters = {{6, 0.6f}, {3, 0.95f}}}; // one LFO cycle per beat

    RunResult run = runRenderer(
        {"-m", "tempo.mid", "-s", "sync type=0.6", "-s", "lfoamount=0.95", "--bits", "float", "in.wav", "a.wav"},
        directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readAudio(file("a.wav")).samples,
              renderDirectly(input, synced, {{0, {}, 100.0}, {26460, {}, 150.0}}));

    run = runRenderer({"-m", "tempo.mid", "-t", "90", "-s", "sync type=0.6", "-s", "lfoamount=0.95", "--bits",
                       "float", "in.wav", "b.wav"},
                      directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    HostSetup fixed = synced;
    fixed.tempo = 90.0;
    EXPECT_EQ(readAudio(file("b.wav")).samples, renderDirectly(input, fixed));
}

// With --tempo the notes fall where their beats are at that tempo, whatever
// tempo the file was written at, as in a DAW session the file is imported into.
TEST_F(MidiTiming, UserTempoPlacesNotesAtTheirBeats)
{
    const std::vector<float> input = testSignal(40000);
    writeAudio(file("in.wav"), {input});
    // 60 bpm, then 30 bpm from beat 1; notes on beats 0.5 and 1.5.
    writeBytes(file("slow.mid"), midiFile(480, {{0, tempoEvent(1000000)},
                                                {240, {0x90, 60, 100}},
                                                {240, tempoEvent(2000000)},
                                                {240, {0x91, 72, 100}}}));
    const RunResult run = runRenderer({"-m", "slow.mid", "-t", "180", "--bits", "float", "in.wav", "out.wav"}, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // At 180 bpm a beat is 14700 frames.
    EXPECT_EQ(readAudio(file("out.wav")).samples,
              renderDirectly(input, {.tempo = 180.0},
                             {{7350, {{0x90, 60, 100}}, std::nullopt}, {22050, {{0x91, 72, 100}}, std::nullopt}}));
}

// The render's last line says what happened: length, conversion, MIDI
// received, samples beyond full scale (clipped in integer formats), time.
TEST_F(MidiTiming, ReportNamesTheEventsAndTheClipping)
{
    writeAudio(file("in.wav"), {testSignal(4800), 2, 48000});
    // A cutoff note on channel 1, programs 1 and 2 by notes on channel 15 near
    // the end (a program resets the loud settings), and one more note after
    // the end of the audio, which never reaches the effect.
    writeBytes(file("notes.mid"), midiFile(480, {{0, {0x90, 60, 100}},
                                                 {60, {0x9E, 37, 100}},
                                                 {20, {0x9E, 38, 100}},
                                                 {4800, {0x90, 62, 100}}}));
    const std::vector<std::string> loud = {"-m", "notes.mid", "-s", "gain=1", "-s", "vol=1", "-s", "gain2=1", "in.wav"};
    auto withOutput = [&](std::vector<std::string> arguments, const std::string& output) {
        arguments.push_back(output);
        return arguments;
    };
    auto floatRun = withOutput(loud, "float.wav");
    floatRun.insert(floatRun.begin(), {"--bits", "float"});
    RunResult run = runRenderer(floatRun, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Audio output = readAudio(file("float.wav"));
    const auto beyond = std::count_if(output.samples.begin(), output.samples.end(),
                                      [](float sample) { return std::fabs(sample) > 1.0f; });
    ASSERT_GT(beyond, 0);
    EXPECT_NE(run.errors.find("wrote float.wav (32-bit float WAV, 48000 Hz): 4800 frames, 0.10 s; converted to 44100 "
                              "Hz and back; 3 MIDI events, 2 program changes; " +
                              std::to_string(beyond) + " samples beyond full scale (kept: float); took "),
              std::string::npos)
        << run.errors;

    auto fixedRun = withOutput(loud, "fixed.wav");
    fixedRun.insert(fixedRun.begin(), {"--bits", "24"});
    run = runRenderer(fixedRun, directory);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("; " + std::to_string(beyond) + " samples beyond full scale (clipped); took "),
              std::string::npos)
        << run.errors;
}

} // namespace
