#include "FactoryPrograms.h"

namespace {

// Value scales, written out so the table below reads as a musician sets it.
// A speed is the fourth root of the cycle in units of 100 s.
constexpr float kCycle2s = 0.376f, kCycle8s = 0.532f, kCycle16s = 0.632f, kCycle30s = 0.740f;
// Sync choices: the integer part of value · 14 picks the note length.
constexpr float kSyncOneBar = 5.5f / 14, kSyncQuarter = 8.5f / 14, kSyncEighth = 10.5f / 14,
                kSyncSixteenth = 12.5f / 14, kSyncTwoBars = 4.5f / 14;
// LFO shapes: the integer part of value · 4 (0 triangle, 1 square, 2 sine, 3 saw).
constexpr float kTriangle = 0.1f, kSine = 0.6f, kSaw = 0.9f;
// Amounts are bipolar around 0.5; depth grows with the square of the distance.
constexpr float kNeutral = 0.5f;
// Filter types by number.
constexpr float kRbjLp = 0, kMoogLp1 = 1, kMoogLp2 = 2, kMoogLp3 = 3, kResoLp = 4, kBiquadLp = 6, kBiquadHp = 7,
                kZoelzerLp = 8, kRbjBp = 9, kRbjHp = 10, kMoogBp = 11, kSvfBp = 13;

} // namespace

// Each program ends with its "Vol": the level that puts it within a few dB of
// the dry signal on ordinary music, so that choosing a program changes the
// sound, not its loudness. measure-levels.sh (beside this file) measures it:
// the renderer's demo music, dry and through each program, RMS over the whole.
const std::array<FactoryProgram, kFactoryPrograms>& factoryPrograms()
{
    static const std::array<FactoryProgram, kFactoryPrograms> programs{{
        {"Slow Ladder Sweep",
         {{"Filter Type", kMoogLp2}, {"Cutoff", 0.45f}, {"Reso", 0.55f}, {"Speed", kCycle16s},
          {"LFOAmount", 0.85f}, {"LFOShape", kSine}, {"FX On/Off2", 0}, {"Vol", 0.448f}}},
        {"Tidal Band Sweep",
         {{"Filter Type", kRbjBp}, {"Cutoff", 0.5f}, {"Reso", 0.45f}, {"Speed", kCycle30s},
          {"LFOAmount", 0.82f}, {"LFOShape", kTriangle}, {"Gain", 0.1f}, {"FX On/Off2", 0}, {"Vol", 0.694f}}},
        {"Synced Wah 1/4",
         {{"Filter Type", kSvfBp}, {"Cutoff", 0.42f}, {"Reso", 0.7f}, {"Sync Type", kSyncQuarter},
          {"LFOAmount", 0.85f}, {"LFOShape", kSine}, {"Gain", 0.08f}, {"FX On/Off2", 0}, {"Vol", 0.599f}}},
        {"Synced Wah 1/8",
         {{"Filter Type", kSvfBp}, {"Cutoff", 0.4f}, {"Reso", 0.65f}, {"Sync Type", kSyncEighth},
          {"LFOAmount", 0.8f}, {"LFOShape", kTriangle}, {"Gain", 0.08f}, {"FX On/Off2", 0}, {"Vol", 0.61f}}},
        {"Envelope Band-Pass",
         {{"Filter Type", kRbjBp}, {"Cutoff", 0.22f}, {"Reso", 0.55f}, {"EnvFollowAmt", 0.92f},
          {"EnvFollowAtt", 0.15f}, {"EnvFollowRel", 0.5f}, {"Gain", 0.15f}, {"FX On/Off2", 0}, {"Vol", 0.601f}}},
        {"Funk Auto-Wah",
         {{"Filter Type", kMoogBp}, {"Cutoff", 0.2f}, {"Reso", 0.6f}, {"EnvFollowAmt", 0.95f},
          {"EnvFollowAtt", 0.1f}, {"EnvFollowRel", 0.35f}, {"Gain", 0.1f}, {"FX On/Off2", 0}, {"Vol", 0.199f}}},
        {"Resonant Ladder",
         {{"Filter Type", kMoogLp1}, {"Cutoff", 0.35f}, {"Reso", 0.85f}, {"LFOAmount", kNeutral},
          {"FX On/Off2", 0}, {"Vol", 0.627f}}},
        {"Acid Ladder 1/16",
         {{"Filter Type", kMoogLp3}, {"Cutoff", 0.3f}, {"Reso", 0.85f}, {"Sync Type", kSyncSixteenth},
          {"LFOAmount", 0.78f}, {"LFOShape", kSaw}, {"Drive", 0.25f}, {"Shape", 0.3f}, {"Vol", 0.518f},
          {"FX On/Off2", 0}}},
        {"Vowel Pair A-E",
         {{"Routing ser/par", 1}, {"Filter Type", kRbjBp}, {"Cutoff", 0.3f}, {"Reso", 0.75f},
          {"LFOAmount", kNeutral}, {"Gain", 0.15f}, {"Filter Type2", kRbjBp}, {"Cutoff2", 0.55f},
          {"Reso2", 0.75f}, {"LFOAmount2", kNeutral}, {"Gain2", 0.15f}, {"Vol", 0.791f}}},
        {"Vowel Pair O-U",
         {{"Routing ser/par", 1}, {"Filter Type", kSvfBp}, {"Cutoff", 0.2f}, {"Reso", 0.8f},
          {"LFOAmount", kNeutral}, {"Gain", 0.15f}, {"Filter Type2", kSvfBp}, {"Cutoff2", 0.36f},
          {"Reso2", 0.8f}, {"LFOAmount2", kNeutral}, {"Gain2", 0.15f}, {"Vol", 0.415f}}},
        {"Talking Formants",
         {{"Routing ser/par", 1}, {"Filter Type", kRbjBp}, {"Cutoff", 0.27f}, {"Reso", 0.7f},
          {"Sync Type", kSyncOneBar}, {"LFOAmount", 0.68f}, {"LFOShape", kSine}, {"Gain", 0.15f},
          {"Filter Type2", kRbjBp}, {"Cutoff2", 0.5f}, {"Reso2", 0.7f}, {"Sync Type2", kSyncTwoBars},
          {"LFOAmount2", 0.3f}, {"LFOShape2", kTriangle}, {"Gain2", 0.15f}, {"Vol", 0.75f}}},
        {"Warm Drive",
         {{"Filter Type", kRbjLp}, {"Cutoff", 0.6f}, {"Reso", 0.25f}, {"LFOAmount", kNeutral},
          {"Drive", 0.35f}, {"Shape", 0.1f}, {"Vol", 0.344f}, {"FX On/Off2", 0}}},
        {"Hard Clip Crunch",
         {{"Filter Type", kZoelzerLp}, {"Cutoff", 0.55f}, {"Reso", 0.35f}, {"LFOAmount", kNeutral},
          {"Drive", 0.7f}, {"Shape", 0.9f}, {"Filter Type2", kRbjHp}, {"Cutoff2", 0.12f},
          {"LFOAmount2", kNeutral}, {"Vol", 1.0f}}},
        {"Telephone Band",
         {{"Filter Type", kBiquadHp}, {"Cutoff", 0.28f}, {"Reso", 0.3f}, {"LFOAmount", kNeutral},
          {"Filter Type2", kBiquadLp}, {"Cutoff2", 0.5f}, {"Reso2", 0.3f}, {"LFOAmount2", kNeutral},
          {"Drive", 0.2f}, {"Gain2", 0.1f}, {"Vol", 0.48f}}},
        {"Dual Drift HP-LP",
         {{"Filter Type", kRbjHp}, {"Cutoff", 0.18f}, {"Reso", 0.3f}, {"Speed", kCycle8s},
          {"LFOAmount", 0.7f}, {"LFOShape", kTriangle}, {"Filter Type2", kMoogLp2}, {"Cutoff2", 0.6f},
          {"Reso2", 0.4f}, {"Speed2", kCycle2s}, {"LFOAmount2", 0.3f}, {"LFOShape2", kSine}, {"Vol", 0.716f}}},
        {"Ducking Dark LP",
         {{"Filter Type", kResoLp}, {"Cutoff", 0.62f}, {"Reso", 0.45f}, {"LFOAmount", kNeutral},
          {"EnvFollowAmt", 0.3f}, {"EnvFollowAtt", 0.2f}, {"EnvFollowRel", 0.7f}, {"Gain", 0.1f},
          {"FX On/Off2", 0}, {"Vol", 0.231f}}},
    }};
    return programs;
}
