/*
 * Checks the LV2 port layout and value conversions against the parameter table: which parameters
 * get a control port, what symbols they carry, and how port values become parameter values and
 * back. For choices, the effect's own reading of a value is the reference, so the port tables
 * cannot drift from it unnoticed. The tests work on tables and free functions and create no
 * effect.
 */
#include "ParameterMapping.h"
#include "PortLayout.h"
#include "PortNames.h"
#include "PortValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

TEST(PortLayout, EveryParameterButTheReservedOnesIsOneControlPortWithAUniqueSymbol)
{
    std::set<std::string> symbols;
    for (const ParameterRecord& record : kParameters) {
        const int32_t port = controlPortOf(record.index);
        if (record.application == Application::reserved) {
            EXPECT_EQ(port, -1) << record.index;
            continue;
        }
        ASSERT_GE(port, static_cast<int32_t>(kFirstControlPort)) << record.index;
        ASSERT_LT(port, static_cast<int32_t>(kNumPorts)) << record.index;
        const std::string symbol = portSymbol(record.index);
        ASSERT_FALSE(symbol.empty());
        // LV2 symbols may not begin with a digit. The test is stricter than the standard and
        // admits lower case only.
        EXPECT_TRUE(symbol[0] >= 'a' && symbol[0] <= 'z') << symbol;
        EXPECT_EQ(symbol.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << symbol;
        // insert reports false for a symbol already in the set, which is how a duplicate shows up.
        EXPECT_TRUE(symbols.insert(symbol).second) << symbol;
    }
    EXPECT_EQ(portSymbol(kFxOn), "fx_on_off");
    EXPECT_EQ(portSymbol(kLfoAmount), "lfo_amount");
    EXPECT_EQ(portSymbol(kEnvFollow2TrackSrc), "env_follow2_track_src");
    EXPECT_EQ(portName(kFilterType2), "Filter Type2");
    // Four meter ports sit directly before the controls, and 34 control ports end the layout.
    // Inserting a port would shift the numbers that hosts connect by.
    EXPECT_EQ(kFirstControlPort, kFirstMeterPort + 4);
    EXPECT_EQ(kNumPorts, kFirstControlPort + 34);
}

// What the effect makes of a parameter value, by the parameter's own mapping.
int32_t choiceTheEffectReads(const ParameterRecord& record, float value)
{
    // Everything but sync types and LFO shapes is read as a filter type, so a new kind of choice
    // needs its own case here.
    switch (record.application) {
    case Application::syncType: return syncIndexOf(value);
    case Application::lfoShape: return lfoShapeOf(value);
    default: return filterTypeOf(value);
    }
}

TEST(PortValues, EachNamedChoiceReachesTheEffectAsThatChoiceAndBack)
{
    for (int32_t parameter : {kSyncType, kSyncType2, kLfoShape, kLfoShape2, kFilterType, kFilterType2}) {
        const ParameterRecord& record = kParameters[parameter];
        ASSERT_EQ(portKindOf(record), PortKind::choice) << parameter;
        const ParameterChoices choices = choicesOf(record);
        // Each number makes a round trip: sync choice 8 becomes a parameter value, which the
        // effect must read as 8 and portValueOf must turn back into 8.
        for (int32_t choice = 0; choice < choices.count; ++choice) {
            const std::optional<float> value = parameterValueOf(record, static_cast<float>(choice));
            ASSERT_TRUE(value);
            EXPECT_EQ(choiceTheEffectReads(record, *value), choice) << parameter << " choice " << choice;
            EXPECT_EQ(portValueOf(record, *value), static_cast<float>(choice)) << parameter;
        }
    }
    EXPECT_EQ(choicesOf(kParameters[kSyncType]).count, 15);
    EXPECT_STREQ(choicesOf(kParameters[kSyncType]).name(8), "1/4");
    EXPECT_STREQ(choicesOf(kParameters[kLfoShape]).name(2), "Sine");
    // A stored shape of 1 reads as 4, a saw like 3.
    EXPECT_EQ(portValueOf(kParameters[kLfoShape], 1.0f), 3.0f);
}

TEST(PortValues, ValuesOutsideAPortsRangeAreClampedAndNaNIsIgnored)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int32_t parameter;
        float port;
        std::optional<float> value;
    };
    // Covers each port kind: a switch counts 0.5 as on, a choice of 2.4 becomes 2 and one of 99
    // stops at 14. Infinities clamp like other large values, while a NaN of either sign gives no
    // value.
    const Case cases[] = {
        {kCutoff, 0.25f, 0.25f},   {kCutoff, -3.0f, 0.0f},        {kCutoff, inf, 1.0f},
        {kFxOn, 0.0f, 0.0f},       {kFxOn, 0.5f, 1.0f},           {kFxOn, -inf, 0.0f},
        {kFilterType, 99.0f, 14.0f}, {kFilterType, 2.4f, 2.0f},   {kPresetSelect, 40.0f, 15.0f},
        {kCutoff, std::nanf(""), std::nullopt},                   {kFilterType, -std::nanf(""), std::nullopt},
    };
    // Comparing optionals lets an ignored NaN be checked as nullopt; comparing NaN with itself
    // would fail.
    for (const Case& c : cases)
        EXPECT_EQ(parameterValueOf(kParameters[c.parameter], c.port), c.value) << c.parameter << " " << c.port;
}
