/*
 * Sends raw MIDI messages to a freshly loaded plug-in and checks their effect on parameters 0 and
 * 16, the current program and the automation the host received. Expected values are compared
 * exactly, so a change in the note or controller mapping shows in the last bit.
 */
#include "PluginFixture.h"

namespace {

using Message = std::array<unsigned char, 3>;

} // namespace

TEST_F(PluginTest, NotesOnTheFirstTwoChannelsPlayTheCutoffs)
{
    plugin().sendMidi({Message{0x90, 69, 100}});
    EXPECT_EQ(plugin().getParameter(0), 0.14126092f);
    ASSERT_EQ(plugin().automation().size(), 1u);
    EXPECT_EQ(plugin().automation()[0].index, 0);
    EXPECT_EQ(plugin().automation()[0].value, 0.14126092f);

    // Velocity 1 is the lowest that still counts as a note-on; velocity 0 means note-off.
    plugin().sendMidi({Message{0x91, 60, 1}});
    EXPECT_EQ(plugin().getParameter(16), 0.10892706f);
    plugin().sendMidi({Message{0x90, 0, 64}, Message{0x91, 127, 64}});
    EXPECT_EQ(plugin().getParameter(0), 0.019255767f);
    EXPECT_EQ(plugin().getParameter(16), 0.75424284f);
}

TEST_F(PluginTest, NoteOffsAndSilentNotesChangeNothing)
{
    // Controller 1 at value 0 is among the ignored messages: the cutoff stays at 1.
    plugin().sendMidi({Message{0x90, 69, 0}, Message{0x80, 69, 64}, Message{0x81, 20, 0}, Message{0xC0, 5, 0},
                       Message{0xE0, 0, 64}, Message{0xB0, 7, 100}, Message{0xB0, 1, 0}, Message{0x92, 69, 100}});
    EXPECT_EQ(plugin().getParameter(0), 1.0f);
    EXPECT_EQ(plugin().getParameter(16), 1.0f);
    EXPECT_EQ(plugin().dispatch(effGetProgram), 0);
    EXPECT_TRUE(plugin().automation().empty());
}

TEST_F(PluginTest, Channel15NotesSelectProgramsWithoutAutomation)
{
    // Notes 36 to 51 map to programs 0 to 15 (51 - 36 = 15); 35 and 52 lie just outside.
    plugin().sendMidi({Message{0x9E, 51, 90}});
    EXPECT_EQ(plugin().dispatch(effGetProgram), 15);
    plugin().sendMidi({Message{0x9E, 36, 90}});
    EXPECT_EQ(plugin().dispatch(effGetProgram), 0);
    plugin().sendMidi({Message{0x9E, 35, 90}, Message{0x9E, 52, 90}});
    EXPECT_EQ(plugin().dispatch(effGetProgram), 0);
    EXPECT_TRUE(plugin().automation().empty());
}

TEST_F(PluginTest, ControllersMoveTheCutoffs)
{
    plugin().sendMidi({Message{0xB3, 1, 64}});
    EXPECT_EQ(plugin().getParameter(0), 0.503937f);
    plugin().sendMidi({Message{0xB0, 1, 127}, Message{0xB5, 74, 127}});
    // 16 was at 1 before, so only the count of three automation calls shows that controller 74
    // wrote it.
    EXPECT_EQ(plugin().getParameter(0), 1.0f);
    EXPECT_EQ(plugin().getParameter(16), 1.0f);
    EXPECT_EQ(plugin().automation().size(), 3u);
}

TEST_F(PluginTest, EventListsWithOtherEventTypesAreSkipped)
{
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.midiData[0] = static_cast<char>(0x90);
    note.midiData[1] = 69;
    note.midiData[2] = 100;
    // Room for three event pointers. The note comes last, so its cutoff proves that the
    // system-exclusive event and the null entry do not end the walk.
    struct {
        int32_t numEvents;
        intptr_t reserved;
        VstEvent* events[3];
    } list{3, 0, {&sysex, nullptr, reinterpret_cast<VstEvent*>(&note)}};
    EXPECT_EQ(plugin().dispatch(effProcessEvents, 0, 0, &list), 1);
    EXPECT_EQ(plugin().getParameter(0), 0.14126092f);
}
