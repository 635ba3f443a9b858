// The effect object's parameter application, tempo sync, programs and MIDI
// tables, checked on the engine state they produce.
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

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
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.filter(i).getType(), 0);
        EXPECT_NE(e.filter(i).getCoefficients()[0], 0.0f) << "every filter is designed before the first sample";
    }
    EXPECT_EQ(e.lfo(0).getPeriod(), 0.0f); // speed 0 stops the LFO
    EXPECT_EQ(e.smoothed(SmoothedValue::gain1), 0.05f);
    EXPECT_EQ(e.smoothed(SmoothedValue::vol), 0.31622776f);
    EXPECT_FLOAT_EQ(e.follower(0).attackCoef, 0.635391f);
    EXPECT_FLOAT_EQ(e.follower(0).releaseCoef, 0.999947511f);
    EXPECT_EQ(effect->getProgram(), 0);
}

TEST_F(EffectTest, ParameterRowsDeriveEngineSettings)
{
    effect->setParameter(kSpeed, 0.039f);
    EXPECT_EQ(effect->getParameter(kSpeed), 0.0f);
    effect->setParameter(kSpeed2, 0.04f);
    EXPECT_EQ(effect->getParameter(kSpeed2), 0.04f);
    effect->setParameter(kFilterType, 7.9f);
    effect->setParameter(kFilterType2, 0.99f);
    effect->setParameter(kLfoShape, 1.0f);
    effect->setParameter(kLfoShape2, 0.6f);
    effect->setParameter(kLfoAmount, 1.0f);
    effect->setParameter(kLfoAmount2, 0.25f);
    const DualFilterEngine& e = engine();
    EXPECT_EQ(e.filter(0).getType(), 7);
    EXPECT_EQ(e.filter(1).getType(), 7);
    EXPECT_EQ(e.filter(2).getType(), 0);
    EXPECT_EQ(e.lfo(0).getShape(), 4);
    EXPECT_EQ(e.lfo(1).getShape(), 2);
    EXPECT_EQ(e.filter(0).getLfoDepth(), 1.0f);
    EXPECT_EQ(e.filter(3).getLfoDepth(), -0.25f);
    EXPECT_EQ(e.lfo(1).getPeriod(), 0.04f * 0.04f * 0.04f * 0.04f * 100.0f * 44100.0f);
}

TEST_F(EffectTest, ZeroAttackOrReleaseKeepsTheCoefficient)
{
    effect->setParameter(kEnvFollowAtt, 0.5f);
    const float attackAtHalf = engine().follower(0).attackCoef;
    effect->setParameter(kEnvFollowAtt, 0.0f);
    effect->setParameter(kEnvFollow2Rel, 0.0f);
    EXPECT_EQ(effect->getParameter(kEnvFollowAtt), 0.0f);
    EXPECT_EQ(engine().follower(0).attackCoef, attackAtHalf);
    EXPECT_FLOAT_EQ(engine().follower(1).releaseCoef, 0.999947511f);
}

TEST_F(EffectTest, LinkMovesCutoff2WithTheOffsetAndClamps)
{
    effect->setParameter(kLink, 1.0f);
    effect->setLinkOffset(0.3f);
    effect->setParameter(kCutoff, 0.9f);
    EXPECT_EQ(effect->getParameter(kCutoff2), 1.0f);
    effect->setLinkOffset(-0.3f);
    effect->setParameter(kCutoff, 0.2f);
    EXPECT_EQ(effect->getParameter(kCutoff2), 0.0f);
    effect->setParameter(kCutoff, 0.5f);
    EXPECT_FLOAT_EQ(effect->getParameter(kCutoff2), 0.2f);
    EXPECT_FLOAT_EQ(effect->program(0).cutoff2, 0.2f);
    EXPECT_EQ(effect->program(0).linkOffset, -0.3f);
}

TEST_F(EffectTest, SyncIndexEightAt120BpmIsOneBeat)
{
    effect->setParameter(kSyncType, 8.0f / 14.0f + 0.0001f);
    EXPECT_EQ(engine().lfo(0).getPeriod(), 22050.0f);
    EXPECT_NEAR(effect->getParameter(kSpeed), 0.265915f, 1e-6f);
    EXPECT_EQ(effect->program(0).lfoSpeed1, effect->getParameter(kSpeed));
}

TEST_F(EffectTest, SyncIndicesOutsideTheTableSetNoPeriod)
{
    effect->setParameter(kSpeed, 0.5f);
    const float period = engine().lfo(0).getPeriod();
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
    settle(*effect);
    EXPECT_EQ(effect->getHostTempo(), 140.0f);
    EXPECT_NEAR(effect->getEngine().lfo(0).getPeriod(), 44100.0f * 60.0f / 140.0f, 0.01f);
    EXPECT_EQ(effect->getEngine().lfo(1).getPeriod(), freePeriod);
    FakeHost::tempo = 0.0; // a host without time information means 120
    settle(*effect);
    EXPECT_EQ(effect->getHostTempo(), 120.0f);
    EXPECT_EQ(effect->getEngine().lfo(0).getPeriod(), 22050.0f);
    FakeHost::tempo = NAN;
    settle(*effect);
    EXPECT_EQ(effect->getHostTempo(), 120.0f);
}

TEST_F(EffectTest, NoteTableAndCutoffs)
{
    const std::pair<int, float> cases[] = {{0, 0.019255767f}, {60, 0.10892706f}, {69, 0.14126092f}, {127, 0.75424284f}};
    for (const auto& [note, cutoff] : cases)
        EXPECT_EQ(effect->noteCutoff(note), cutoff) << note;
}

TEST_F(EffectTest, ProgramDefaults)
{
    const DualFilterProgram& p = effect->program(9);
    EXPECT_EQ(p.volume, 0.31622776f);
    EXPECT_EQ(p.curve1[0], 10);
    EXPECT_EQ(p.curve1[77], 29);
    EXPECT_EQ(p.curve1[154], 49);
    EXPECT_EQ(p.curve1[199], 61);
    EXPECT_EQ(p.curve2[0], 40);
    EXPECT_EQ(p.curve2[199], -11);
    EXPECT_STREQ(p.name, "Init");
}

TEST_F(EffectTest, CopyAndPasteCarryTheWholeRecord)
{
    effect->pasteProgramFromBuffer(5); // before any copy: nothing changes
    EXPECT_EQ(effect->program(5).cutoff1, 1.0f);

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
    EXPECT_NE(effect->getEngine().smoothed(SmoothedValue::cutoff1), 0.2f);
    effect->setProgram(0);
    EXPECT_EQ(engine().smoothed(SmoothedValue::cutoff1), 0.2f);
}
