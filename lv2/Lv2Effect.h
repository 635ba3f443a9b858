// The effect as an LV2 plug-in instance: the same DualFilter the VST 2 build
// hosts, driven through ports. The effect sees a VST 2 host of our own here:
// it asks this shell for time information and hands it nothing else.
//
// A host owns its control ports' values. A port is applied when its value
// changes from the one this shell last read, so a program change made by
// MIDI, by the program port or by a state restore holds until the host moves
// a control; a new instance starts from the ports' defaults, which are the
// first program's values.
#pragma once

#include "DualFilter.h"
#include "PortLayout.h"

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Lv2Effect {
public:
    // Null when the effect cannot be made. Without the host's URID map
    // (lv2apply gives none) only the ports work: no events, no state.
    static std::unique_ptr<Lv2Effect> create(const LV2_Feature* const* features);
    ~Lv2Effect();

    void connectPort(uint32_t port, void* data);
    // Applies the ports set so far and runs the effect on 2 s of silence,
    // then restarts its LFOs, as a DAW has done long before it plays and as
    // dualfilter-render does before a render: the first run starts with the
    // settings in place instead of gliding there. Not on the audio thread.
    void activate();
    void run(uint32_t frames);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    // Refuses anything the effect's setChunk refuses, changing nothing.
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    DualFilter& effect() { return *dualFilter; }

private:
    struct Uris {
        LV2_URID atomBlank, atomObject, atomChunk, atomFloat, atomDouble, atomInt, atomLong;
        LV2_URID midiEvent, timePosition, timeBeatsPerMinute, timeBarBeat, timeBar, timeBeatsPerBar, timeSpeed;
        LV2_URID bankState;
    };

    explicit Lv2Effect(const LV2_URID_Map* map);
    void mapUris(const LV2_URID_Map& map);
    static intptr_t VSTCALLBACK hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt);
    void applyChangedPorts();
    void processFrames(uint32_t offset, uint32_t frames);
    void handleEvent(const LV2_Atom_Event& event);
    void takeMidi(const uint8_t* bytes, uint32_t size);
    void takePosition(const LV2_Atom_Object& position);
    void writeMeters();

    Uris uris{};
    bool hasUris = false;
    std::unique_ptr<DualFilter> dualFilter;
    VstTimeInfo timeInfo{};
    const float* audioIn[2] = {};
    float* audioOut[2] = {};
    const LV2_Atom_Sequence* events = nullptr;
    std::array<const float*, kNumControlPorts> controls{};
    std::array<float, kNumControlPorts> lastRead{};
    std::array<float*, std::size(kMeterPorts)> meters{};
    std::vector<float> preRollBuffer; // silence in and out, one host block of each channel
};
