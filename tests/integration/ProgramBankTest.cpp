/*
 * Drives the plug-in through its VST 2 dispatcher and parameter calls and checks the bank of 16
 * programs: their names, their selection by opcode or by parameter 4, and the values each one
 * keeps. Program indexes count from 0 while the default names count from 1. The tests rely on the
 * fixture starting at program 0 with default values. Edits go to the current program, so switching
 * away and back shows what was stored.
 */
#include "PluginFixture.h"

#include <cstring>
#include <string>

TEST_F(PluginTest, DefaultProgramNamesAreNumbered)
{
    EXPECT_EQ(plugin().programName(), "Init 1");
    plugin().dispatch(effSetProgram, 0, 15);
    EXPECT_EQ(plugin().programName(), "Init 16");
    // Asked by index, an unrenamed program reads plain "Init"; the number belongs to the current
    // program's name.
    EXPECT_EQ(plugin().programNameIndexed(3), "Init");
    EXPECT_EQ(plugin().dispatch(effGetProgramNameIndexed, 3, 0, std::string(64, ' ').data()), 1);
}

TEST_F(PluginTest, RenamingKeepsTheNameAndInitGetsItsNumberBack)
{
    plugin().dispatch(effSetProgram, 0, 2);
    std::string name = "Acid Sweep";
    plugin().dispatch(effSetProgramName, 0, 0, name.data());
    EXPECT_EQ(plugin().programName(), "Acid Sweep");
    EXPECT_EQ(plugin().programNameIndexed(2), "Acid Sweep");
    // "Init" works as the mark of an unnamed program: at index 2 it reads back with 2 + 1 = 3
    // appended.
    name = "Init";
    plugin().dispatch(effSetProgramName, 0, 0, name.data());
    EXPECT_EQ(plugin().programName(), "Init 3");
}

TEST_F(PluginTest, LongNamesKeepTheirFirst23Characters)
{
    std::string name(300, 'x');
    plugin().dispatch(effSetProgramName, 0, 0, name.data());
    EXPECT_EQ(plugin().programName(), std::string(23, 'x'));
}

TEST_F(PluginTest, IndexedNameOutsideTheBankIsEmpty)
{
    for (int32_t index : {-1, 16, 1 << 30}) {
        // Filled beforehand, so an empty result proves that the call wrote a terminator even
        // though it returned 0.
        char text[64] = "untouched";
        EXPECT_EQ(plugin().dispatch(effGetProgramNameIndexed, index, 0, text), 0);
        EXPECT_STREQ(text, "");
    }
}

TEST_F(PluginTest, PresetSelectParameterPicksPrograms)
{
    plugin().setParameter(4, 0.3f); // 0.3 · 15 + 0.1 = 4.6
    EXPECT_EQ(plugin().dispatch(effGetProgram), 4);
    plugin().setParameter(4, 1.0f);
    EXPECT_EQ(plugin().dispatch(effGetProgram), 15);
    EXPECT_EQ(plugin().getParameter(4), 1.0f);
    plugin().setParameter(4, 0.0f);
    EXPECT_EQ(plugin().getParameter(4), 0.0f);
    // The order matters: -1.0e30 comes last, so the selection ends at program 0. Values this large
    // have to be clamped before they become an integer, as converting them directly is undefined
    // in C++.
    for (float outside : {-5.0f, 2.0f, 1.0e30f, -1.0e30f})
        plugin().setParameter(4, outside);
    EXPECT_EQ(plugin().dispatch(effGetProgram), 0);
}

TEST_F(PluginTest, ProgramsKeepTheirOwnValues)
{
    plugin().setParameter(0, 0.25f);
    plugin().dispatch(effSetProgram, 0, 1);
    // Program 1 still has its default here, so the 0.25 went to program 0 alone.
    EXPECT_EQ(plugin().getParameter(0), 1.0f);
    plugin().setParameter(0, 0.75f);
    plugin().dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(plugin().getParameter(0), 0.25f);
    plugin().dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(plugin().getParameter(0), 0.75f);
}

// With Link on, applying cutoff 1 rewrites cutoff 2; a program saved with
// Link on must still come back with its own cutoff 2.
TEST_F(PluginTest, ProgramSavedWithLinkReloadsItsOwnCutoff2)
{
    plugin().setParameter(31, 1.0f); // Link
    plugin().setParameter(0, 0.3f);
    EXPECT_EQ(plugin().getParameter(16), 0.3f);
    // Cutoff 2 may leave the linked value without pulling cutoff 1 along, so program 0 now holds
    // 0.3 and 0.8.
    plugin().setParameter(16, 0.8f);
    plugin().dispatch(effSetProgram, 0, 1);
    plugin().dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(plugin().getParameter(0), 0.3f);
    EXPECT_EQ(plugin().getParameter(16), 0.8f);
}

TEST_F(PluginTest, LinkedCutoffIsClampedToTheRange)
{
    plugin().setParameter(31, 1.0f);
    plugin().setParameter(0, 0.9f);
    plugin().setParameter(0, 1.3f);
    EXPECT_EQ(plugin().getParameter(16), 1.0f);
    plugin().setParameter(0, -0.2f);
    EXPECT_EQ(plugin().getParameter(16), 0.0f);
}
