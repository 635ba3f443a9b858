/*
 * Checks the exact texts and start values a host reads from the plug-in, and how displays follow
 * changed parameters. The text tests go through one helper that marks the buffer first, so a call
 * that writes nothing can be told from one that writes an empty string. Each test starts from a
 * fresh instance, on program 0.
 */
#include "PluginFixture.h"

#include <cmath>
#include <cstring>

namespace {

// One expected set of texts per parameter. Padding spaces belong to the expected bytes and must
// not be trimmed.
struct ParameterRow {
    int32_t index;
    const char* name;
    const char* label;   // null: left untouched
    const char* display; // null: left untouched
};

// What a host sees right after loading: program 0 with its defaults.
const ParameterRow kRows[] = {
    {0, " Cutoff  ", "freq ", "1.000000"},
    {1, "Reso", " amount ", "0.000000"},
    {2, " Speed ", "   amount   ", "  -oo   "},
    {3, " LFOAmount ", " amount ", "-4.43697"},
    {4, "PresetSelect", nullptr, nullptr},
    {5, "FX On/Off", nullptr, nullptr},
    {6, "Sync Type", nullptr, nullptr},
    {7, "Gain", nullptr, nullptr},
    {8, "EnvFollowAmt", nullptr, nullptr},
    {9, "EnvFollowAtt", nullptr, nullptr},
    {10, "EnvFollowRel", nullptr, nullptr},
    {11, "EnvFollowType", nullptr, nullptr},
    {12, "LFOShape", nullptr, nullptr},
    {13, "Drive", nullptr, nullptr},
    {14, "Shape", nullptr, nullptr},
    {15, "Vol", nullptr, nullptr},
    {16, " Cutoff2  ", nullptr, nullptr},
    {17, "Reso2", nullptr, nullptr},
    {18, " Speed2 ", nullptr, nullptr},
    {19, " LFOAmount2 ", nullptr, nullptr},
    {20, "Filter Type2 ", nullptr, nullptr},
    {21, "FX On/Off2", nullptr, nullptr},
    {22, "Sync Type2", nullptr, nullptr},
    {23, "Gain2", nullptr, nullptr},
    {24, "EnvFollow2Amt", nullptr, nullptr},
    {25, "EnvFollow2Att", nullptr, nullptr},
    {26, "EnvFollow2Rel", nullptr, nullptr},
    {27, "EnvFollow2Type", nullptr, nullptr},
    {28, "LFOShape2", nullptr, nullptr},
    {29, "EnvFollow2TrackSrc", nullptr, nullptr},
    {30, "Routing ser/par", nullptr, nullptr},
    {31, "Link", nullptr, nullptr},
    {32, "FreeEnvOn", nullptr, nullptr},
    {33, "Filter Type ", " nr ", "0.000000"},
};

// Asks for one text through the dispatcher. The buffer is larger than the eight characters the VST
// 2 interface sets for these strings, because names such as "EnvFollow2TrackSrc" run past that.
std::string textOf(HostedEffect& plugin, int32_t opcode, int32_t index)
{
    char text[64];
    std::strcpy(text, "untouched");
    plugin.dispatch(opcode, index, 0, text);
    return text;
}

} // namespace

TEST_F(PluginTest, NamesLabelsAndDisplaysAreByteExact)
{
    for (const ParameterRow& row : kRows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(textOf(plugin(), effGetParamName, row.index), row.name);
        EXPECT_EQ(textOf(plugin(), effGetParamLabel, row.index), row.label ? row.label : "untouched");
        EXPECT_EQ(textOf(plugin(), effGetParamDisplay, row.index), row.display ? row.display : "untouched");
    }
    // Indices 34 to 42 have no texts and read as 0, yet asking for them must do no harm to the
    // buffer.
    for (int32_t reserved = 34; reserved < 43; ++reserved) {
        EXPECT_EQ(textOf(plugin(), effGetParamName, reserved), "untouched");
        EXPECT_EQ(textOf(plugin(), effGetParamLabel, reserved), "untouched");
        EXPECT_EQ(textOf(plugin(), effGetParamDisplay, reserved), "untouched");
        EXPECT_EQ(plugin().getParameter(reserved), 0.0f);
    }
}

TEST_F(PluginTest, DisplaysFollowTheWorkingValues)
{
    struct Case {
        int32_t index;
        float value;
        const char* display;
    };
    // Displays are cut to eight characters, not rounded: 0.7f is just below 0.7 and gives
    // 0.699999. Parameter 3 shows decibels, 20 * log10(value), so 0.5 gives -6.02059 and 0 gives
    // minus infinity. A number too large for the width becomes " Huge!  ".
    const Case cases[] = {
        {0, 0.5f, "0.500000"}, {0, 0.7f, "0.699999"}, {1, 1.0f, "1.000000"}, {33, 5.0f, "5.000000"},
        {33, 14.0f, "14.00000"}, {3, 1.0f, "0.000000"}, {3, 0.5f, "-6.02059"}, {3, 0.25f, "-12.0411"},
        {3, 0.0f, "  -oo   "}, {2, 0.039f, "  -oo   "}, {0, -0.5f, "-0.50000"}, {0, 1.0e9f, " Huge!  "},
    };
    for (const Case& c : cases) {
        plugin().setParameter(c.index, c.value);
        EXPECT_EQ(textOf(plugin(), effGetParamDisplay, c.index), c.display) << c.index << " = " << c.value;
    }
}

TEST_F(PluginTest, StartsOnProgramZeroDefaults)
{
    EXPECT_EQ(plugin().getParameter(0), 1.0f);
    // 0.31622776 is 10^(-10/20), a level of -10 dB.
    EXPECT_EQ(plugin().getParameter(15), 0.31622776f);
    EXPECT_EQ(plugin().getParameter(7), 0.05f);
    EXPECT_EQ(plugin().getParameter(3), 0.6f);
    EXPECT_EQ(plugin().getParameter(4), 0.0f);
}

TEST_F(PluginTest, NonFiniteValuesAreRefused)
{
    // Parameter 4 selects the program, so a bad value there is checked through the program number;
    // the other two must keep their defaults.
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        plugin().setParameter(0, bad);
        plugin().setParameter(4, bad);
        plugin().setParameter(33, bad);
    }
    EXPECT_EQ(plugin().getParameter(0), 1.0f);
    EXPECT_EQ(plugin().getParameter(33), 0.0f);
    EXPECT_EQ(plugin().dispatch(effGetProgram), 0);
}
