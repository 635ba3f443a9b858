// A render starts where a DAW's export starts: on an effect that has long run
// on silence, its glides arrived, its LFOs at phase 0. So it equals, bit for
// bit, the same input rendered after a long silent lead-in that is then cut
// off, with the LFOs restarted there (controller 16 from a MIDI file). That
// holds for these settings:
// - the lead-in is whole blocks of a size divisible by 4, so the
//   quarter-block glide steps fall alike;
// - no LFO runs fast: each frame's coefficients are designed from the LFO
//   value of the frame before, so the first frame's depend on where the LFO
//   stood when the restart came. A square LFO of a 100 s period reads +1 all
//   through the first 50 s, wherever it stands.
#include "RenderSupport.h"

namespace {

struct LeadInCase {
    const char* name;
    std::vector<std::string> options;
    int64_t leadInFrames;
    bool restartLfos;
};

void PrintTo(const LeadInCase& c, std::ostream* out)
{
    *out << c.name;
}

class PreRoll : public RenderTest, public ::testing::WithParamInterface<LeadInCase> {};

TEST_P(PreRoll, RenderEqualsOneAfterASilentLeadIn)
{
    const LeadInCase& c = GetParam();
    const std::vector<float> input = testSignal(22050);
    std::vector<float> leadIn(2 * static_cast<size_t>(c.leadInFrames), 0.0f);
    leadIn.insert(leadIn.end(), input.begin(), input.end());
    writeAudio(file("in.wav"), {input});
    writeAudio(file("lead-in.wav"), {leadIn});

    std::vector<std::string> plain = c.options;
    plain.insert(plain.end(), {"--bits", "float", "in.wav", "plain.wav"});
    std::vector<std::string> afterLeadIn = c.options;
    if (c.restartLfos) {
        // 120 bpm, 441 ticks a beat: 50 frames a tick.
        ASSERT_EQ(c.leadInFrames % 50, 0);
        const auto tick = static_cast<uint32_t>(c.leadInFrames / 50);
        writeBytes(file("restart.mid"), midiFile(441, {{tick, {0xB0, 16, 0}}}));
        afterLeadIn.insert(afterLeadIn.end(), {"-m", "restart.mid"});
    }
    afterLeadIn.insert(afterLeadIn.end(), {"--bits", "float", "lead-in.wav", "after-lead-in.wav"});
    for (const auto* arguments : {&plain, &afterLeadIn}) {
        const RunResult run = runRenderer(*arguments, directory);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }

    const Audio expected = readAudio(file("after-lead-in.wav"));
    const Audio output = readAudio(file("plain.wav"));
    ASSERT_EQ(expected.frames(), c.leadInFrames + 22050);
    ASSERT_EQ(output.frames(), 22050);
    for (size_t i = 0; i < output.samples.size(); ++i)
        ASSERT_EQ(output.samples[i], expected.samples[2 * static_cast<size_t>(c.leadInFrames) + i])
            << "sample " << i / 2 << (i % 2 ? " right" : " left");
}

const LeadInCase kLeadInCases[] = {
    // Every glide moves: cutoff and resonance, gains, drive and volume. Unit 2
    // follows its envelope follower; unit 1's square LFO restarts at index 0,
    // which reads -1 for 67 frames before +1.
    {"GlidesFollowerAndLfoRestart",
     {"-s", "0=0.3", "-s", "1=0.7", "-s", "33=1", "-s", "gain=0.3", "-s", "gain2=0.2", "-s", "vol=0.5", "-s",
      "drive=0.2", "-s", "shape=0.4", "-s", "cutoff2=0.6", "-s", "reso2=0.5", "-s", "envfollow2amt=0.8", "-s",
      "speed=1", "-s", "lfoshape=0.25", "-s", "lfoamount=0.9"},
     350 * 512, true},
    // The slowest glide, toward 0: unit 1's gain, alone in the chain, from
    // 0.05 down to where it flushes, over a quarter second. The effect has
    // then fallen silent.
    {"GainGlidingToZero", {"-s", "fx on/off2=0", "-s", "gain=0"}, 350 * 512, false},
    // Blocks longer than the 2 s: the pre-roll is 8 blocks. LFOs at rest.
    {"LargeBlocks",
     {"-b", "65536", "-s", "cutoff=0.2", "-s", "reso=0.8", "-s", "cutoff2=0.5", "-s", "gain=0.4", "-s", "vol=0.6",
      "-s", "lfoamount=0.5", "-s", "lfoamount2=0.5"},
     3 * 65536, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PreRoll, ::testing::ValuesIn(kLeadInCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
