/*
 * Turns the MIDI events a host delivers into parameter automation, program changes and an engine
 * command, and answers the host's capability queries. Notes on the first two channels set one
 * cutoff each through noteCutoff, and a run of notes on channel 15 selects programs. The
 * controllers work on every channel.
 */
#include "DualFilter.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kInverseNyquist = 4.5351473e-05f; // nearest float to 1/22050
constexpr float kControllerScale = 0.007874016f;  // nearest float to 1/127

constexpr int kCutoff1Channel = 0;
constexpr int kCutoff2Channel = 1;
constexpr int kProgramChannel = 14; // MIDI channel 15
constexpr int kFirstProgramNote = 36;
constexpr int kModWheel = 1;
constexpr int kBrightness = 74;
constexpr int kLfoRestart = 16;

constexpr const char* kCapabilities[] = {
    "receiveVstEvents", "receiveVstMidiEvent", "plugAsChannelInsert", "1in2out", "2in2out", "plugAsSend",
};

} // namespace

float DualFilter::noteCutoff(int note) const
{
    // The root of the table entry's share of 22050: an entry of 5512.5 gives 0.5. The mask keeps
    // the index within 0 to 127.
    return std::sqrt(noteFrequencies[static_cast<size_t>(note & 0x7F)] * kInverseNyquist);
}

int32_t DualFilter::processEvents(VstEvents* events)
{
    VstEvent* const* slots = eventSlots(*events);
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = slots[i];
        if (!event || event->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        const auto status = static_cast<unsigned char>(midi->midiData[0]);
        const int data1 = midi->midiData[1] & 0x7F;
        const int data2 = midi->midiData[2] & 0x7F;
        // Zero-based: status 0x9E is a note-on with channel 14 here.
        const int channel = status & 0x0F;

        switch (status & 0xF0) {
        case 0x90:
            if (data2 == 0)
                break; // note-off in disguise
            // Note 36 selects program 0; notes outside the programs' run do nothing.
            if (channel == kCutoff1Channel)
                setParameterAutomated(kCutoff, noteCutoff(data1));
            else if (channel == kCutoff2Channel)
                setParameterAutomated(kCutoff2, noteCutoff(data1));
            else if (channel == kProgramChannel && data1 >= kFirstProgramNote &&
                     data1 < kFirstProgramNote + kNumPrograms)
                setProgram(data1 - kFirstProgramNote);
            break;
        case 0xB0:
            // A value of 0 leaves the cutoffs alone, so about 1/127 is the lowest a controller
            // sets; the LFO restart takes any value.
            if (data1 == kModWheel && data2 != 0)
                setParameterAutomated(kCutoff, static_cast<float>(data2) * kControllerScale);
            else if (data1 == kBrightness && data2 != 0)
                setParameterAutomated(kCutoff2, static_cast<float>(data2) * kControllerScale);
            else if (data1 == kLfoRestart)
                send({EngineCommand::Kind::resetLfoPhases, 0, 0, 0.0f});
            break;
        default:
            break; // note-offs, program changes, pitch bend, aftertouch...
        }
    }
    return 1;
}

int32_t DualFilter::canDo(char* text)
{
    // The match is exact, case included; -1 is VST's definite no, where 0 would mean not known.
    for (const char* capability : kCapabilities)
        if (std::strcmp(text, capability) == 0)
            return 1;
    return -1;
}
