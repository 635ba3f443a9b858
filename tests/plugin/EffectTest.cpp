// The effect object's parameter application, tempo sync, programs and MIDI
// tables, checked on the engine state they produce.
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <algorithm>

namespace {

// Drives the effect object through its parameter, program and dispatcher calls and checks what
// comes out on both sides. Each fixture test starts on a fresh effect; values kept by the effect
// or its programs are read back directly, while engine state is read through engine(), which first
// runs an empty block so that pending changes arrive. The flood test works differently: it feeds
// two effects the same changes, lets only one take them in small batches, and compares the audio
// they render. The last tests cover the free envelope curves and the parameter properties given to
// a host.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override { effect = FakeHost::makeEffect(); }
    const DualFilterEngine& engine()
    {
        settle(*effect);
        return effect->getEngine();
    }

    std::unique_ptr<DualFilter> effect;
};

} // namespace

TEST_F(EffectTest, DefaultProgramReachesTheEngine)
{
    const DualFilterEngine& e = engine();
    for (int unit = 0; unit < kNumUnits; ++unit)
        for (int channel = 0; channel < 2; ++channel) {
            EXPECT_EQ(e.filter(unit, channel).getType(), 0);
            EXPECT_NE(e.filter(unit, channel).getCoefficients()[0], 0.0f)
                << "every filter is designed before the first sample";
        }
    EXPECT_EQ(e.lfo(0).getPeriod(), 0.0f); // speed 0 stops the LFO
    EXPECT_EQ(e.unitState(0).gain, 0.05f);
    // This is the control value, not the amplitude: squared and multiplied by 10 it gives 0.1 * 10
    // = 1, unity volume.
    EXPECT_EQ(e.smoothedVolume(), 0.31622776f);
    EXPECT_FLOAT_EQ(e.unitState(0).follower.attackCoef, 0.635391f);
    EXPECT_FLOAT_EQ(e.unitState(0).follower.releaseCoef, 0.999947511f);
    EXPECT_EQ(effect->getProgram(), 0);
}

TEST_F(EffectTest, ParameterRowsDeriveEngineSettings)
{
    // Speeds just under 0.04 read back as 0, the stopped LFO, while 0.04 itself is kept.
    effect->setParameter(kSpeed, 0.039f);
    EXPECT_EQ(effect->getParameter(kSpeed), 0.0f);
    effect->setParameter(kSpeed2, 0.04f);
    EXPECT_EQ(effect->getParameter(kSpeed2), 0.04f);
    // Types are truncated, not rounded: 7.9 selects 7 and 0.99 stays at 0. The LFO shapes below
    // fit a scale of 4 with the same truncation, 0.6 * 4 = 2.4 giving 2.
    effect->setParameter(kFilterType, 7.9f);
    effect->setParameter(kFilterType2, 0.99f);
    effect->setParameter(kLfoShape, 1.0f);
    effect->setParameter(kLfoShape2, 0.6f);
    effect->setParameter(kLfoAmount, 1.0f);
    effect->setParameter(kLfoAmount2, 0.25f);
    const DualFilterEngine& e = engine();
    EXPECT_EQ(e.filter(0, 0).getType(), 7);
    EXPECT_EQ(e.filter(0, 1).getType(), 7);
    EXPECT_EQ(e.filter(1, 0).getType(), 0);
    EXPECT_EQ(e.lfo(0).getShape(), 4);
    EXPECT_EQ(e.lfo(1).getShape(), 2);
    EXPECT_EQ(e.filter(0, 0).getLfoDepth(), 1.0f);
    // The depth is 2 * amount - 1, squared with its sign kept: 0.25 gives -0.5 and then -0.25. An
    // amount of 1 gives 1 with or without the squaring, so this case is the one that tells them
    // apart.
    EXPECT_EQ(e.filter(1, 1).getLfoDepth(), -0.25f);
    // The period in samples is speed to the fourth power times 100 seconds: 0.04 gives 0.000256 s,
    // about 11.3 samples. The comparison is exact, so the order of the float multiplications
    // matters.
    EXPECT_EQ(e.lfo(1).getPeriod(), 0.04f * 0.04f * 0.04f * 0.04f * 100.0f * 44100.0f);
}

TEST_F(EffectTest, ZeroAttackOrReleaseKeepsTheCoefficient)
{
    effect->setParameter(kEnvFollowAtt, 0.5f);
    // Settling here brings the coefficient for 0.5 into the engine before the zero arrives. The
    // copy is by value because the engine's state goes on changing.
    const float attackAtHalf = engine().unitState(0).follower.attackCoef;
    effect->setParameter(kEnvFollowAtt, 0.0f);
    effect->setParameter(kEnvFollow2Rel, 0.0f);
    EXPECT_EQ(effect->getParameter(kEnvFollowAtt), 0.0f);
    EXPECT_EQ(engine().unitState(0).follower.attackCoef, attackAtHalf);
    // Unit 2 never had another release set, so what it keeps is the coefficient of the default
    // 0.6.
    EXPECT_FLOAT_EQ(engine().unitState(1).follower.releaseCoef, 0.999947511f);
}

TEST_F(EffectTest, LinkMovesCutoff2WithTheOffsetAndClamps)
{
    effect->setParameter(kLink, 1.0f);
    effect->setLinkOffset(0.3f);
    // Moving cutoff 1 is what applies the offset: 0.9 + 0.3 = 1.2 is held at 1, then 0.2 - 0.3 at
    // 0, and 0.5 - 0.3 = 0.2 passes unchanged.
    effect->setParameter(kCutoff, 0.9f);
    EXPECT_EQ(effect->getParameter(kCutoff2), 1.0f);
    effect->setLinkOffset(-0.3f);
    effect->setParameter(kCutoff, 0.2f);
    EXPECT_EQ(effect->getParameter(kCutoff2), 0.0f);
    effect->setParameter(kCutoff, 0.5f);
    EXPECT_FLOAT_EQ(effect->getParameter(kCutoff2), 0.2f);
    // The linked value must reach the stored program as well as the live parameter, or selecting
    // the program again would bring back an old cutoff 2.
    EXPECT_FLOAT_EQ(loadValue(effect->program(0), kParameters[kCutoff2]), 0.2f);
    EXPECT_EQ(effect->program(0).linkOffset, -0.3f);
}

TEST_F(EffectTest, SyncIndexEightAt120BpmIsOneBeat)
{
    // The index is the value times 14, truncated. The small addition puts it at about 8.0014, so
    // float rounding cannot drop it to 7.
    effect->setParameter(kSyncType, 8.0f / 14.0f + 0.0001f);
    EXPECT_EQ(engine().lfo(0).getPeriod(), 22050.0f);
    // Sync writes the matching speed back: a beat at 120 BPM lasts 0.5 s, and the fourth root of
    // 0.5 / 100 is 0.265915.
    EXPECT_NEAR(effect->getParameter(kSpeed), 0.265915f, 1e-6f);
    EXPECT_EQ(loadValue(effect->program(0), kParameters[kSpeed]), effect->getParameter(kSpeed));
}

TEST_F(EffectTest, SyncIndicesOutsideTheTableSetNoPeriod)
{
    effect->setParameter(kSpeed, 0.5f);
    const float period = engine().lfo(0).getPeriod();
    // Times 14 these give -7, 21 and 1.4e21. The last does not fit an int32_t, and converting such
    // a float is undefined in C++, so the range has to be checked before the conversion.
    for (float value : {-0.5f, 1.5f, 1.0e20f}) {
        effect->setParameter(kSyncType, value);
        EXPECT_EQ(engine().lfo(0).getPeriod(), period) << value;
    }
}

TEST_F(EffectTest, TempoChangeReachesOnlySyncedUnits)
{
    effect->setParameter(kSyncType, 8.0f / 14.0f + 0.0001f);
    effect->setParameter(kSpeed2, 0.5f);
    const float freePeriod = engine().lfo(1).getPeriod();
    FakeHost::tempo = 140.0;
    // The host's tempo is picked up while a block is processed, even an empty one; no parameter
    // call is needed for the synced period to follow.
    settle(*effect);
    EXPECT_EQ(effect->getHostTempo(), 140.0f);
    EXPECT_NEAR(effect->getEngine().lfo(0).getPeriod(), 44100.0f * 60.0f / 140.0f, 0.01f);
    EXPECT_EQ(effect->getEngine().lfo(1).getPeriod(), freePeriod);
    FakeHost::tempo = 0.0; // a host without time information means 120
    settle(*effect);
    EXPECT_EQ(effect->getHostTempo(), 120.0f);
    EXPECT_EQ(effect->getEngine().lfo(0).getPeriod(), 22050.0f);
    // NaN fails the fake host's tempo <= 0 test, so it is delivered with the valid flag set. The
    // effect itself has to reject it and fall back to 120.
    FakeHost::tempo = NAN;
    settle(*effect);
    EXPECT_EQ(effect->getHostTempo(), 120.0f);
}

TEST_F(EffectTest, NoteTableAndCutoffs)
{
    // The values fit the square root of the note's frequency over 22050, half the sample rate:
    // note 69 is 440 Hz, and the root of 0.019955 is 0.14126.
    const std::pair<int, float> cases[] = {{0, 0.019255767f}, {60, 0.10892706f}, {69, 0.14126092f}, {127, 0.75424284f}};
    for (const auto& [note, cutoff] : cases)
        EXPECT_EQ(effect->noteCutoff(note), cutoff) << note;
}

TEST_F(EffectTest, ProgramDefaults)
{
    const DualFilterProgram& p = effect->program(9);
    // The square root of the float 0.1, taken in double: exactly unity volume.
    EXPECT_EQ(loadValue(p, kParameters[kVol]), static_cast<float>(std::sqrt(static_cast<double>(0.1f))));
    // Curve 1 rises and curve 2 mirrors it around 25, so that 10 pairs with 40 and 61 with -11.
    // Points may lie outside 10 to 40, the span that maps to gains 0 to 1.
    EXPECT_EQ(p.curve1[0], 10);
    EXPECT_EQ(p.curve1[77], 29);
    EXPECT_EQ(p.curve1[154], 49);
    EXPECT_EQ(p.curve1[199], 61);
    EXPECT_EQ(p.curve2[0], 40);
    EXPECT_EQ(p.curve2[199], -11);
    EXPECT_STREQ(p.name, "Init");
}

// A program stores its values in the field order of the stored program.
TEST_F(EffectTest, ProgramSlotsFollowTheStoredFieldOrder)
{
    // The position in this list is the expected slot, from kCutoff at 0 to kFreeEnvOn at 32.
    // Reordering or inserting an entry changes what is checked, even if its value is right.
    const std::pair<int32_t, float> fields[] = {
        {kCutoff, 1.0f},          {kReso, 0.0f},           {kSpeed, 0.0f},           {kLfoAmount, 0.6f},
        {kFilterType, 0.0f},      {kSyncType, 0.0f},       {kGain, 0.05f},           {kCutoff2, 1.0f},
        {kReso2, 0.0f},           {kSpeed2, 0.0f},         {kLfoAmount2, 0.6f},      {kFilterType2, 0.0f},
        {kSyncType2, 0.0f},       {kGain2, 0.05f},         {kDrive, 0.05f},          {kShape, 0.0f},
        {kVol, 0.31622776f},      {kRouting, 0.0f},        {kLink, 0.0f},            {kEnvFollowAmt, 0.5f},
        {kEnvFollowAtt, 0.1f},    {kEnvFollowRel, 0.6f},   {kEnvFollow2Amt, 0.5f},   {kEnvFollow2Att, 0.1f},
        {kEnvFollow2Rel, 0.6f},   {kEnvFollowType, 0.0f},  {kEnvFollow2Type, 0.0f},  {kEnvFollow2TrackSrc, 0.0f},
        {kFxOn, 1.0f},            {kFxOn2, 1.0f},          {kLfoShape, 0.0f},        {kLfoShape2, 0.0f},
        {kFreeEnvOn, 0.0f},
    };
    // A fatal assertion, because the loop below indexes the program's values by slot and must not
    // run past them.
    ASSERT_EQ(std::size(fields), static_cast<size_t>(kNumProgramValues));
    const DualFilterProgram defaults;
    for (size_t slot = 0; slot < std::size(fields); ++slot) {
        const auto [index, value] = fields[slot];
        EXPECT_EQ(kParameters[index].programSlot, static_cast<int>(slot)) << index;
        EXPECT_EQ(defaults.values[slot], value) << index;
        EXPECT_EQ(effect->getParameter(index), value) << index;
    }
}

TEST_F(EffectTest, CopyAndPasteCarryTheWholeRecord)
{
    effect->pasteProgramFromBuffer(5); // before any copy: nothing changes
    EXPECT_EQ(loadValue(effect->program(5), kParameters[kCutoff]), 1.0f);

    effect->setProgram(2);
    effect->setParameter(kCutoff, 0.4f);
    effect->setParameter(kFilterType2, 9.0f);
    effect->setLinkOffset(0.125f);
    effect->program(2).curve1[17] = 3;
    char name[] = "Copied";
    effect->setProgramName(name);
    ASSERT_TRUE(effect->copyProgramToBuffer(2));
    ASSERT_TRUE(effect->pasteProgramFromBuffer(5));
    const DualFilterProgram& copy = effect->program(5);
    // Comparing raw bytes covers the values, curves, link offset and name at once, and takes in a
    // field added later. It also compares any padding, so the copy has to be bytewise.
    EXPECT_EQ(std::memcmp(&copy, &effect->program(2), sizeof copy), 0);
    EXPECT_FALSE(effect->copyProgramToBuffer(16));
    EXPECT_FALSE(effect->pasteProgramFromBuffer(-1));
}

TEST_F(EffectTest, ReselectingTheCurrentProgramSnapsTheGlides)
{
    float silence[64] = {};
    float out[2][64];
    float* inputs[2] = {silence, silence};
    float* outputs[2] = {out[0], out[1]};
    effect->setParameter(kCutoff, 0.2f);
    effect->processReplacing(inputs, outputs, 2); // the glide is on its way
    EXPECT_NE(effect->getEngine().unitState(0).cutoff, 0.2f);
    // Program 0 is already current and holds the 0.2 just set. The empty block run by engine() has
    // no samples to glide over, so reaching 0.2 exactly shows a jump and not a finished glide.
    effect->setProgram(0);
    EXPECT_EQ(engine().unitState(0).cutoff, 0.2f);
}

namespace {

// A noise-like stereo signal, the same for every effect.
std::vector<float> renderNoise(DualFilter& effect, int frames)
{
    // The output holds the whole left channel followed by the whole right one, so comparing two
    // results compares both channels.
    std::vector<float> left(static_cast<size_t>(frames)), right(left.size()), out(2 * left.size());
    uint32_t seed = 12345;
    for (size_t i = 0; i < left.size(); ++i) {
        // The unsigned arithmetic wraps by definition, which makes the sequence repeatable. Read
        // as signed and scaled by 2.0e-10, samples stay within about 0.43 either way.
        seed = seed * 1664525u + 1013904223u;
        left[i] = static_cast<float>(static_cast<int32_t>(seed)) * 2.0e-10f;
        // The right channel differs in sign and level, so mixed-up channels or filter states
        // change the result.
        right[i] = -0.7f * left[i];
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {out.data(), out.data() + left.size()};
    for (int done = 0; done < frames; done += 256) {
        float* in[2] = {inputs[0] + done, inputs[1] + done};
        float* o[2] = {outputs[0] + done, outputs[1] + done};
        // The last block may be shorter: 1000 frames make three blocks of 256 and one of 232.
        effect.processReplacing(in, o, std::min(256, frames - done));
    }
    return out;
}

using Flood = void (*)(DualFilter&, int step);

void programFlood(DualFilter& effect, int step)
{
    effect.setProgram(step % kNumPrograms);
}

// Walks 13 parameters and 11 values; as these share no factor, all 143 pairs occur before the
// pattern repeats. The values include 0, and a zero attack or release keeps the coefficient set
// before it, so remembering just the last value of each parameter is not enough to reach the right
// end state.
void parameterFlood(DualFilter& effect, int step)
{
    static constexpr int32_t kTouched[] = {kFilterType, kFilterType2, kLfoShape, kLfoShape2, kLfoAmount,
                                           kLfoAmount2, kSpeed2,      kSyncType2, kEnvFollowAtt, kEnvFollow2Rel,
                                           kCutoff,     kGain2,       kVol};
    const int32_t index = kTouched[static_cast<size_t>(step) % std::size(kTouched)];
    const float value = static_cast<float>(step % 11) / 10.0f;
    effect.setParameter(index, index == kFilterType || index == kFilterType2 ? value * 14.0f : value);
}

// Speeds run from 0.3 to 0.6, all above the 0.04 limit, so the LFO keeps running while its period
// changes.
void speedFlood(DualFilter& effect, int step)
{
    effect.setParameter(kSpeed, 0.3f + static_cast<float>(step % 13) / 40.0f);
}

// Every fifth step selects the next program and the others edit the one selected. Later rounds
// come back to edited programs, so the order of selections and edits affects the result.
void mixedFlood(DualFilter& effect, int step)
{
    if (step % 5 == 0)
        programFlood(effect, step / 5);
    else
        parameterFlood(effect, step);
}

} // namespace

// Far more changes than the command queue holds arrive between two blocks (a
// host building a preset list while stopped): the engine must end exactly as
// if the audio thread had taken every change as it came.
TEST(CommandFlood, EndsWhereEveryChangeTakenInTurnEnds)
{
    const struct {
        const char* name;
        Flood flood;
        int steps;
    } cases[] = {
        {"program changes", programFlood, 3000},
        {"parameter changes", parameterFlood, 40000},
        {"both", mixedFlood, 20000},
        {"speed alone", speedFlood, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool afterAudio : {false, true}) {
            SCOPED_TRACE(afterAudio ? "while audio had run" : "before any audio");
            auto flooded = FakeHost::makeEffect();
            auto takenInTurn = FakeHost::makeEffect();
            flooded->setParameter(kSpeed, 0.5f); // an LFO under way
            takenInTurn->setParameter(kSpeed, 0.5f);
            if (afterAudio) {
                renderNoise(*flooded, 1000);
                renderNoise(*takenInTurn, 1000);
            }
            for (int step = 0; step < c.steps; ++step) {
                c.flood(*flooded, step);
                c.flood(*takenInTurn, step);
                // Settling every 50 steps keeps this effect's backlog short. The step counts are
                // multiples of 50, so its last batch is taken too before the rendering starts.
                if (step % 50 == 49)
                    settle(*takenInTurn);
            }
            // The samples must match exactly. Over 20000 frames a difference in LFO phase, glide
            // or envelope state has time to become audible in the output.
            EXPECT_EQ(renderNoise(*flooded, 20000), renderNoise(*takenInTurn, 20000));
        }
    }
}

TEST_F(EffectTest, FreeEnvelopeSamplesTheCurvesWhetherOrNotTheEditorIsOpen)
{
    DualFilterProgram& program = effect->program(effect->getProgram());
    effect->setParameter(kFreeEnvOn, 1.0f);
    // The column is 10 + 93 * cutoff, truncated: 0.5 gives 56.5 and so 56. The gain is (point -
    // 10) / 30 held to 0 to 1: point 25 gives 0.5, while 45 ends at 1 and 4 at 0.
    const struct {
        int32_t parameter;
        float cutoff;
        int32_t column;
        int point;
        float gain;
    } cases[] = {
        {kCutoff, 1.0f, 103, 25, 0.5f},  {kCutoff, 0.0f, 10, 10, 0.0f},  {kCutoff, 0.5f, 56, 45, 1.0f},
        {kCutoff2, 1.0f, 103, 40, 1.0f}, {kCutoff2, 0.25f, 33, 4, 0.0f},
        {kCutoff, 1.0f, 103, INT32_MIN, 0.0f}, {kCutoff, 1.0f, 103, INT32_MAX, 1.0f}, // points a saved state may hold
        {kCutoff, 7.0f, 103, 31, 0.7f},  {kCutoff, -3.0f, 10, 16, 0.2f}, // beyond 0 to 1: the nearest end
    };
    for (const auto& c : cases) {
        const int unit = c.parameter == kCutoff ? 0 : 1;
        // The point is written straight into the program, which updates no gain, so it has to come
        // before the cutoff call that samples it. The first case shows that setting a cutoff to
        // the value it already has samples too.
        storeCurvePoint((unit == 0 ? program.curve1 : program.curve2)[size_t(c.column)], c.point);
        effect->setParameter(c.parameter, c.cutoff);
        EXPECT_FLOAT_EQ(effect->getEngineSettings().freeEnvGain(unit), c.gain) << c.cutoff;
        if (unit == 0) {
            EXPECT_EQ(effect->getFreeEnvColumn(), c.column);
        }
    }

    // Switching the free envelope on samples both curves at the cutoffs as they are.
    effect->setParameter(kFreeEnvOn, 0.0f);
    effect->setParameter(kCutoff, 1.0f);
    storeCurvePoint(program.curve1[103], 40);
    // 0.2 is left from the last case above, point 16 at column 10.
    EXPECT_FLOAT_EQ(effect->getEngineSettings().freeEnvGain(0), 0.2f) << "off: cutoff moves sample nothing";
    effect->setParameter(kFreeEnvOn, 1.0f);
    EXPECT_FLOAT_EQ(effect->getEngineSettings().freeEnvGain(0), 1.0f);
}

// Link moves cutoff 2 with cutoff 1; its gain moves along, and a curve point
// of either curve is read at once, not at the next cutoff move.
TEST_F(EffectTest, FreeEnvelopeGainsFollowLinkedCutoffsAndCurveEdits)
{
    effect->setParameter(kFreeEnvOn, 1.0f);
    effect->setParameter(kLink, 1.0f);
    float gains[2];
    // Cutoff 2 arrives at 0.3 once from 0.9 and once from 0.3 itself. Equal gains show that the
    // curve is read at the new position, not at the one before the link moved it.
    for (const float before : {0.9f, 0.3f}) {
        effect->setParameter(kCutoff2, before);
        effect->setParameter(kCutoff, 0.3f); // cutoff 2 follows to 0.3
        ASSERT_EQ(effect->getParameter(kCutoff2), 0.3f);
        gains[before == 0.3f] = effect->getEngineSettings().freeEnvGain(1);
    }
    EXPECT_EQ(gains[0], gains[1]);

    const int32_t column = effect->getFreeEnvColumn(); // both cutoffs read this column
    effect->setCurvePoint(1, column, 40);
    EXPECT_FLOAT_EQ(effect->getEngineSettings().freeEnvGain(1), 1.0f);
    effect->setCurvePoint(0, column, 25);
    EXPECT_FLOAT_EQ(effect->getEngineSettings().freeEnvGain(0), 0.5f);
}

// A host's generic controls reach every filter type and show switches as
// switches; the names are the parameters' own.
TEST_F(EffectTest, ParameterPropertiesDescribeTheTable)
{
    AEffect* record = effect->getAeffect();
    const struct {
        int32_t index;
        int32_t flags;
        int32_t maxInteger;
    } cases[] = {
        {kFilterType, kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep, 14},
        {kFilterType2, kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep, 14},
        {kFxOn, kVstParameterIsSwitch, 0},
        {kLink, kVstParameterIsSwitch, 0},
        {kCutoff, 0, 0},
        {kPresetSelect, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        VstParameterProperties properties;
        // The nonzero filling exposes fields the effect leaves unwritten: the zero flags, limits
        // and empty category below must be set by the call.
        std::memset(&properties, 0x5A, sizeof properties);
        ASSERT_EQ(record->dispatcher(record, effGetParameterProperties, c.index, 0, &properties, 0.0f), 1);
        EXPECT_EQ(properties.flags, c.flags);
        EXPECT_EQ(properties.minInteger, 0);
        EXPECT_EQ(properties.maxInteger, c.maxInteger);
        char name[64] = {};
        record->dispatcher(record, effGetParamName, c.index, 0, name, 0.0f);
        EXPECT_STREQ(properties.label, name);
        EXPECT_EQ(properties.categoryLabel[0], 0);
    }
    VstParameterProperties properties{};
    // Indices without properties are answered with 0, at both extremes and also in between, as is
    // a null record below.
    for (const int32_t index : {-1, 34, 42, 43, INT32_MAX})
        EXPECT_EQ(record->dispatcher(record, effGetParameterProperties, index, 0, &properties, 0.0f), 0) << index;
    EXPECT_EQ(record->dispatcher(record, effGetParameterProperties, kFilterType, 0, nullptr, 0.0f), 0);
    // The values stay the types' numbers, as a host sends them.
    effect->setParameter(kFilterType, 12.0f);
    EXPECT_EQ(effect->getParameter(kFilterType), 12.0f);
}
