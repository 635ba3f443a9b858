/*
 * Talks to the plugin as a host does, through the fields of its AEffect record and through
 * opcodes, and checks the answers. Most tests use the fixture's loaded instance, and one loads a
 * second to compare their audio. Besides exact answers they cover calls in unusual orders and
 * arguments out of range, where getting through without a crash is often the whole check.
 */
#include "PluginFixture.h"

#include <cmath>
#include <cstring>
#include <vector>

TEST(BinaryInterface, HostWithoutVersionGetsNoEffect)
{
    std::string error;
    // The last argument is the version the host reports. With 0 the load must fail instead of
    // handing back an effect.
    EXPECT_FALSE(HostedEffect::load(DUALFILTER_PLUGIN_PATH, error, 0));
}

TEST_F(PluginTest, RecordDescribesTheEffect)
{
    AEffect& record = plugin().record();
    EXPECT_EQ(record.magic, fourCharCode('V', 's', 't', 'P'));
    // Hosts find a plugin again by this id when they open a saved project, so it must not change.
    EXPECT_EQ(record.uniqueID, fourCharCode('V', 'r', 'e', 'l'));
    EXPECT_EQ(record.version, 1);
    // Valid parameter indices are thus 0 to 42 and programs 0 to 15; the test of bad indices
    // starts just past both ends.
    EXPECT_EQ(record.numParams, 43);
    EXPECT_EQ(record.numPrograms, 16);
    EXPECT_EQ(record.numInputs, 2);
    EXPECT_EQ(record.numOutputs, 2);
    EXPECT_EQ(record.initialDelay, 0);
    const int32_t expectedFlags = effFlagsHasVu | effFlagsCanMono | effFlagsCanReplacing | effFlagsProgramChunks;
    // The editor flag is masked out, so the test holds with or without an editor, while any other
    // extra or absent flag fails.
    EXPECT_EQ(record.flags & ~effFlagsHasEditor, expectedFlags);
    EXPECT_NE(record.processReplacing, nullptr);
    EXPECT_NE(record.process, nullptr);
}

TEST_F(PluginTest, KitAnswers)
{
    struct Case {
        int32_t opcode;
        intptr_t answer;
    };
    const Case cases[] = {
        {effGetVstVersion, 2200},        {effCanBeAutomated, 1}, {effGetNumProgramCategories, 1},
        {effGetPlugCategory, 0},         {effKeysRequired, 1},   {effGetVu, 0},
        {effGetProgram, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plugin().dispatch(c.opcode), c.answer) << "opcode " << c.opcode;
}

TEST_F(PluginTest, EveryResumeAsksForMidi)
{
    plugin().resume();
    plugin().resume();
    plugin().suspend();
    plugin().resume();
    // Three resumes make three requests: the second counts although no suspend came between, and
    // the suspend adds none.
    EXPECT_EQ(plugin().wantMidiRequests(), 3);
}

TEST_F(PluginTest, CapabilitiesAreExact)
{
    for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent", "plugAsChannelInsert", "1in2out", "2in2out",
                            "plugAsSend"})
        EXPECT_EQ(plugin().dispatch(effCanDo, 0, 0, const_cast<char*>(yes)), 1) << yes;
    // Names must match exactly: a trailing space, a capital letter or an empty string already
    // gives -1, which in VST is a definite no.
    for (const char* no : {"receiveVstTimeInfo", "plugAsSend ", "", "ReceiveVstEvents", "sendVstMidiEvent"})
        EXPECT_EQ(plugin().dispatch(effCanDo, 0, 0, const_cast<char*>(no)), -1) << '"' << no << '"';
}

// Hosts differ in what they call when; none of these orders may go wrong.
TEST_F(PluginTest, HostsMayCallInAnyOrder)
{
    std::vector<float> in(64, 0.1f), out(64, 0.0f), outRight(64, 0.0f);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out.data(), outRight.data()};

    plugin().processReplacing(inputs, outputs, 64); // before any resume
    plugin().suspend();
    plugin().suspend();
    plugin().dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    plugin().dispatch(effSetBlockSize, 0, 4096);
    // Announces blocks of 32 frames, yet the calls below pass 64, so the announced size must not
    // be relied on as a limit.
    plugin().dispatch(effSetBlockSizeAndSampleRate, 0, 32, nullptr, 48000.0f);
    ERect* rect = nullptr;
    plugin().dispatch(effEditGetRect, 0, 0, &rect);
    // Closing and idling come without an editor ever having been opened.
    plugin().dispatch(effEditClose);
    plugin().dispatch(effEditIdle);
    plugin().resume();
    plugin().resume();
    plugin().process(inputs, outputs, 64);
    plugin().dispatch(effMainsChanged, 0, 0);
    plugin().processReplacing(inputs, outputs, 64); // after suspend
    for (float sample : out)
        EXPECT_TRUE(std::isfinite(sample));
}

// Null text pointers and indices far outside every range are host bugs the
// effect must survive.
TEST_F(PluginTest, SurvivesBadIndicesAndNullPointers)
{
    // The answers are ignored here; coming back from each call is the check.
    for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName,
                           effSetProgramName, effGetProgramNameIndexed, effCanDo, effProcessEvents, effEditGetRect})
        plugin().dispatch(opcode, 5, 0, nullptr);
    for (int32_t index : {-1, 43, 1000, INT32_MIN, INT32_MAX}) {
        plugin().setParameter(index, 0.5f);
        // A bad index reads as 0, even straight after a write of 0.5 to it, and the text calls
        // leave the host's buffer as it was.
        EXPECT_EQ(plugin().getParameter(index), 0.0f);
        char text[64] = "untouched";
        plugin().dispatch(effGetParamName, index, 0, text);
        plugin().dispatch(effGetParamDisplay, index, 0, text);
        EXPECT_STREQ(text, "untouched");
    }
    // Just below the range, just above it, and a number whose low 32 bits are all zero, which
    // would look like program 0 if cut to 32 bits.
    for (intptr_t program : {intptr_t{-1}, intptr_t{16}, intptr_t{1} << 40})
        plugin().dispatch(effSetProgram, 0, program);
    EXPECT_EQ(plugin().dispatch(effGetProgram), 0);
}

// A key's modifiers come as a float, and hosts may send any float (clang's
// float-cast check watches the conversion).
TEST_F(PluginTest, KeyModifiersMayBeAnyFloat)
{
    // Converting NaN, or a float whose whole part doesn't fit the integer type, is undefined in
    // C++, so such values need handling before the conversion. The answer 0 tells the host that
    // the key wasn't used.
    for (int32_t opcode : {effEditKeyDown, effEditKeyUp})
        for (float modifier : {NAN, INFINITY, -INFINITY, -1.0f, 256.0f, 1e30f})
            EXPECT_EQ(plugin().dispatch(opcode, 'a', 0, nullptr, modifier), 0) << modifier;
}

TEST_F(PluginTest, AnnouncedSampleRateChangesNothing)
{
    auto render = [](HostedEffect& effect) {
        std::vector<float> left(4096), right(4096);
        // A sawtooth with a period of 100 samples, from -1.0 at i = 0 to 0.98 at i = 99.
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = static_cast<float>(i % 100) / 50.0f - 1.0f;
        float* inputs[2] = {left.data(), right.data()};
        std::vector<float> outLeft(4096), outRight(4096);
        float* outputs[2] = {outLeft.data(), outRight.data()};
        // Turns LFO modulation on, so a rate that depended on the announced sample rate would show
        // in the output.
        effect.setParameter(3, 0.8f);
        effect.setParameter(2, 0.3f);
        effect.resume();
        effect.processReplacing(inputs, outputs, 4096);
        return outLeft;
    };
    // A second instance, because a render may leave state behind that would alter the next one.
    // The fixture's plugin is told no rate in this test, and the two results must agree sample for
    // sample.
    auto at48k = loadPlugin();
    ASSERT_TRUE(at48k);
    at48k->dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    at48k->dispatch(effSetBlockSizeAndSampleRate, 0, 512, nullptr, 48000.0f);
    EXPECT_EQ(render(plugin()), render(*at48k));
}
