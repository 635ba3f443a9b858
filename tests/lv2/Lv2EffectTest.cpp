/*
 * Runs the LV2 wrapper as a host would and checks that ports, atom events and saved state reach
 * the DualFilter inside it. Host builds the feature list, connects the buffers and keeps an atom
 * sequence open; a test sets controls and forges events, then calls run, which closes the
 * sequence, processes a block and opens the next sequence. Events therefore last one block, while
 * control values stay until a test changes them. StateStore plays the host's side of save and
 * restore, and bankBytes gives the serialized bank for comparison.
 */
#include "Lv2Effect.h"
#include "Lv2Uris.h"
#include "ParameterMapping.h"
#include "PortValues.h"

#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrames = 256;

// A host of one instance: a URID map, a buffer per port, an event sequence.
struct Host {
    // An id is the URI's index here plus one, because 0 is not a valid URID. Members are
    // initialized in declaration order, so this and map must come before options, whose
    // initializer already calls urid.
    std::vector<std::string> uris;
    // The handle is this Host, and the features, the forge and the connected ports also point into
    // it, so a Host has to stay at the address where it was constructed.
    LV2_URID_Map map{this, [](LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
                         auto& known = static_cast<Host*>(handle)->uris;
                         for (size_t i = 0; i < known.size(); ++i)
                             if (known[i] == uri)
                                 return static_cast<LV2_URID>(i + 1);
                         known.emplace_back(uri);
                         return static_cast<LV2_URID>(known.size());
                     }};
    LV2_Feature mapFeature{LV2_URID__map, &map};
    const int32_t blockLength = kFrames;
    // The value is passed by address, so blockLength has to live as long as the array is read. The
    // empty second entry ends the list.
    LV2_Options_Option options[2] = {
        {LV2_OPTIONS_INSTANCE, 0, urid(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), urid(LV2_ATOM__Int),
         &blockLength},
        {}};
    LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
    const LV2_Feature* features[3] = {&mapFeature, &optionsFeature, nullptr};

    // Indexed by port number: 0 and 1 are the inputs, 2 and 3 the outputs.
    std::vector<float> audio[4];
    std::array<float, kNumControlPorts> controls{};
    std::array<float, std::size(kMeterPorts)> meters{};
    // Atoms need 64-bit alignment. All events of one block, headers and padding included, have to
    // fit in these 4096 bytes.
    alignas(8) uint8_t eventBuffer[4096]{};
    LV2_Atom_Forge forge{};
    LV2_Atom_Forge_Frame sequenceFrame{};
    std::unique_ptr<Lv2Effect> instance;

    // The order matters: the forge needs the map before it can write, the controls hold their
    // defaults before the first run can read them, and the ports are connected before activate. It
    // ends with an open sequence, so a test can add events at once.
    Host()
    {
        lv2_atom_forge_init(&forge, &map);
        instance = Lv2Effect::create(features);
        for (int32_t i = 0; i < kNumControlPorts; ++i)
            controls[static_cast<size_t>(i)] = portDefault(kParameters[kControlPortParameters[static_cast<size_t>(i)]]);
        for (uint32_t port = 0; port < 4; ++port) {
            audio[port].assign(kFrames, 0.0f);
            instance->connectPort(port, audio[port].data());
        }
        instance->connectPort(kEventsPort, eventBuffer);
        for (int32_t i = 0; i < kNumControlPorts; ++i)
            instance->connectPort(kFirstControlPort + static_cast<uint32_t>(i), &controls[static_cast<size_t>(i)]);
        for (size_t i = 0; i < meters.size(); ++i)
            instance->connectPort(kFirstMeterPort + static_cast<uint32_t>(i), &meters[i]);
        instance->activate();
        beginEvents();
    }

    LV2_URID urid(const char* uri) { return map.map(map.handle, uri); }
    // controlPortOf gives a port number in the whole layout, hence the subtraction. A reserved
    // parameter has no port and yields -1, which would index far outside the array.
    float& control(int32_t parameter) { return controls[static_cast<size_t>(controlPortOf(parameter)) - kFirstControlPort]; }

    // Rewinds the forge to the start of the buffer and opens a sequence whose time unit, 0, means
    // frames. The sequence stays open until run pops it.
    void beginEvents()
    {
        lv2_atom_forge_set_buffer(&forge, eventBuffer, sizeof eventBuffer);
        lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0);
    }
    // Appends an event in call order, without sorting by frame; a test that wants ordered events
    // has to write them in order.
    void midi(int64_t frame, std::vector<uint8_t> bytes)
    {
        lv2_atom_forge_frame_time(&forge, frame);
        lv2_atom_forge_atom(&forge, static_cast<uint32_t>(bytes.size()), urid(LV2_MIDI__MidiEvent));
        const uint8_t nothing = 0; // an empty event still needs a valid pointer
        lv2_atom_forge_write(&forge, bytes.empty() ? &nothing : bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // Forges a time position with a tempo and a speed of 1, that is, a rolling transport. The
    // object has to be popped before the next event, which would otherwise count as part of it.
    void tempo(int64_t frame, float bpm)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time(&forge, frame);
        lv2_atom_forge_object(&forge, &object, 0, urid(LV2_TIME__Position));
        lv2_atom_forge_key(&forge, urid(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge, bpm);
        lv2_atom_forge_key(&forge, urid(LV2_TIME__speed));
        lv2_atom_forge_float(&forge, 1.0f);
        lv2_atom_forge_pop(&forge, &object);
    }
    // One block; the events written since the last one reach it.
    void run(uint32_t frames = kFrames)
    {
        lv2_atom_forge_pop(&forge, &sequenceFrame);
        // The block must fit behind the connected addresses: kFrames at most, and less once a test
        // has moved the audio ports further into their buffers.
        instance->run(frames);
        // Starting over after the block keeps its events from being delivered a second time.
        beginEvents();
    }
    DualFilter& effect() { return instance->effect(); }
};

// A property store as hosts keep one.
struct StateStore {
    std::map<LV2_URID, std::pair<std::vector<uint8_t>, uint32_t>> properties;

    // Copies the bytes, since the value need only be valid during the call. A second store under
    // the same key replaces the first.
    static LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                                  uint32_t)
    {
        const auto* bytes = static_cast<const uint8_t*>(value);
        static_cast<StateStore*>(handle)->properties[key] = {{bytes, bytes + size}, type};
        return LV2_STATE_SUCCESS;
    }
    // Returns a pointer into the store, valid while the entry is neither changed nor removed. A
    // null result tells the caller that the property is absent, and the output arguments are then
    // left alone.
    static const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        auto& properties = static_cast<StateStore*>(handle)->properties;
        const auto found = properties.find(key);
        if (found == properties.end())
            return nullptr;
        *size = found->second.first.size();
        *type = found->second.second;
        *flags = LV2_STATE_IS_POD;
        return found->second.first.data();
    }
};

// Asks for the whole bank rather than one program, and copies it, so a result stays a snapshot
// while the effect changes.
std::vector<uint8_t> bankBytes(DualFilter& effect)
{
    void* data = nullptr;
    const int32_t size = effect.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + size};
}

} // namespace

TEST(Lv2Effect, WithoutAUridMapOnlyThePortsWork)
{
    const std::unique_ptr<Lv2Effect> instance = Lv2Effect::create(nullptr);
    ASSERT_NE(instance, nullptr);
    std::vector<float> audio(kFrames, 0.25f);
    for (uint32_t port = 0; port < 4; ++port)
        instance->connectPort(port, audio.data());
    alignas(8) uint8_t garbage[64];
    // Read as a sequence, these bytes would claim a size near 4 GB, so any attempt to walk them
    // would leave the 64-byte array.
    std::memset(garbage, 0xFF, sizeof garbage);
    instance->connectPort(kEventsPort, garbage); // unread without URIDs to know its atoms
    float cutoff = 0.5f;
    instance->connectPort(static_cast<uint32_t>(controlPortOf(kCutoff)), &cutoff);
    instance->activate();
    instance->run(kFrames);
    EXPECT_EQ(instance->effect().getParameter(kCutoff), 0.5f);
    StateStore store;
    // The property key and type are URIDs, so without a map neither saving nor restoring can name
    // them.
    EXPECT_EQ(instance->save(StateStore::store, &store), LV2_STATE_ERR_NO_FEATURE);
    EXPECT_EQ(instance->restore(StateStore::retrieve, &store), LV2_STATE_ERR_NO_FEATURE);
}

TEST(Lv2Effect, ControlPortsApplyWhenTheyChange)
{
    Host host;
    host.control(kCutoff) = 0.25f;
    host.control(kFilterType) = 5.0f;
    host.control(kSyncType) = 8.0f; // 1/4
    host.run();
    EXPECT_EQ(host.effect().getParameter(kCutoff), 0.25f);
    // The filter type parameter holds its number as it is, while the sync type has to go through
    // syncIndexOf to become one.
    EXPECT_EQ(host.effect().getParameter(kFilterType), 5.0f);
    EXPECT_EQ(syncIndexOf(host.effect().getParameter(kSyncType)), 8);
    // The program stores what the ports set, as the VST 2 build's setParameter does.
    EXPECT_EQ(loadValue(host.effect().program(0), kParameters[kCutoff]), 0.25f);
}

TEST(Lv2Effect, AProgramChangeHoldsUntilTheHostMovesAControl)
{
    Host host;
    // Lets the wrapper take in the default port values first, so the later runs see only real
    // changes.
    host.run();
    // Written straight into program 3 while program 0 plays: 0.4 and 0.7 can become current only
    // through the program change.
    storeValue(host.effect().program(3), kParameters[kCutoff], 0.4f);
    storeValue(host.effect().program(3), kParameters[kReso], 0.7f);

    // 0x9E is a note-on with channel nibble 14, which is channel 15 counted from 1. Notes count
    // from 36, so note 39 selects program 3.
    host.midi(10, {0x9E, 36 + 3, 100}); // channel 15 selects programs by note
    host.run();
    EXPECT_EQ(host.effect().getProgram(), 3);
    host.run(); // the ports, unchanged, leave the program's values alone
    EXPECT_EQ(host.effect().getParameter(kCutoff), 0.4f);
    EXPECT_EQ(host.effect().getParameter(kReso), 0.7f);

    host.control(kCutoff) = 0.9f;
    host.run();
    EXPECT_EQ(host.effect().getParameter(kCutoff), 0.9f);
    EXPECT_EQ(host.effect().getParameter(kReso), 0.7f);

    // The port has held 0 all along. What counts is a change of the port, not its difference from
    // the current program, so program 3 stays.
    host.control(kPresetSelect) = 0.0f; // unchanged: no selection
    host.run();
    EXPECT_EQ(host.effect().getProgram(), 3);
    host.control(kPresetSelect) = 7.0f;
    host.run();
    EXPECT_EQ(host.effect().getProgram(), 7);
}

TEST(Lv2Effect, TheTransportsTempoIsTakenAtItsFrame)
{
    Host host;
    host.control(kSyncType) = 8.0f; // a quarter note per cycle
    host.run();
    // At 140 beats per minute a quarter note lasts 60/140 = 0.4286 s, or 0.004286 of 100 s. The
    // speed parameter is the fourth root of that, about 0.256.
    host.tempo(100, 140.0f);
    host.run();
    EXPECT_EQ(host.effect().getHostTempo(), 140.0f);
    // 0.005 · 120/140 of 100 s is a quarter note at 140 beats per minute.
    EXPECT_NEAR(host.effect().getParameter(kSpeed), std::pow(0.005 * 120.0 / 140.0, 0.25), 1e-6);
    // Neither a NaN nor a negative tempo may replace the last good one, so 140 remains.
    host.tempo(0, std::nanf(""));
    host.tempo(1, -5.0f);
    host.run();
    EXPECT_EQ(host.effect().getHostTempo(), 140.0f);
}

TEST(Lv2Effect, EventsSplitTheBlockWhereTheyFall)
{
    // A cutoff note at frame 128 sounds as a block cut in two there.
    Host split;
    Host reference;
    // A square wave with a period of 32 frames gives the resonant filter plenty of edges, so a
    // cutoff change at the wrong frame would show in the output.
    for (Host* host : {&split, &reference}) {
        host->control(kReso) = 0.8f;
        for (uint32_t i = 0; i < kFrames; ++i)
            host->audio[0][i] = host->audio[1][i] = (i % 32 < 16) ? 0.5f : -0.5f;
    }
    split.midi(128, {0x90, 40, 100});
    split.run();
    reference.run(128);
    reference.midi(0, {0x90, 40, 100});
    // Moves all four ports on by the 128 frames already processed. Without this the second run
    // would read the first half again and overwrite its output.
    for (uint32_t port : {0u, 1u, 2u, 3u})
        reference.instance->connectPort(port, reference.audio[port].data() + 128);
    reference.run(128);
    // The comparison is exact, so nothing in the effect may depend on where a block ends. The loop
    // stops at the first differing frame.
    for (uint32_t i = 0; i < kFrames; ++i)
        ASSERT_EQ(split.audio[2][i], reference.audio[2][i]) << i;
}

TEST(Lv2Effect, SharedInputAndOutputBuffersSoundAsSeparateOnes)
{
    Host separate;
    Host shared;
    for (Host* host : {&separate, &shared}) {
        host->control(kFilterType) = 3.0f;
        host->control(kReso) = 0.6f;
        host->control(kCutoff) = 0.3f;
        for (uint32_t i = 0; i < kFrames; ++i)
            host->audio[0][i] = host->audio[1][i] = std::sin(0.05f * static_cast<float>(i));
    }
    // Each output now writes over its own input, so a frame's input has to be read before its
    // output is stored, for both channels.
    shared.instance->connectPort(kAudioOutPorts[0], shared.audio[0].data());
    shared.instance->connectPort(kAudioOutPorts[1], shared.audio[1].data());
    separate.run();
    shared.run();
    // The shared input buffers hold output by now, so they are compared with the separate host's
    // ports 2 and 3.
    EXPECT_EQ(shared.audio[0], separate.audio[2]);
    EXPECT_EQ(shared.audio[1], separate.audio[3]);
}

TEST(Lv2Effect, MetersStayBetweenZeroAndOne)
{
    Host host;
    host.control(kGain) = 1.0f;
    for (uint32_t i = 0; i < kFrames; ++i)
        host.audio[0][i] = host.audio[1][i] = 1.0e6f;
    // Twenty blocks are 5120 frames, which gives the meters time to climb if nothing bounds them.
    for (int block = 0; block < 20; ++block)
        host.run();
    for (float level : host.meters) {
        EXPECT_GE(level, 0.0f);
        EXPECT_LE(level, 1.0f);
    }
}

TEST(Lv2Effect, HostileInputChangesNothingItShouldNot)
{
    Host host;
    host.run();
    host.control(kCutoff) = std::nanf("");
    // Far above the last choice, so it is expected to clamp to 14, whereas the NaN above is to be
    // ignored.
    host.control(kFilterType) = 1.0e30f;
    host.midi(0, {});
    host.midi(0, {0x90, 60});            // cut short
    host.midi(0, {0xF0, 1, 2, 3, 0xF7}); // system exclusive
    // Written after events at frame 0, this also puts the sequence out of time order.
    host.midi(-5, {0xB0, 1, 64});        // before the block: at its start
    host.midi(int64_t{1} << 30, {0xB0, 74, 64}); // past it: at its end
    host.run();
    // The factor is about 1/127, so controller value 64 gives roughly 0.504. Controllers 1 and 74
    // each carry it to one of the two cutoffs, which shows that both misplaced events were still
    // applied.
    EXPECT_EQ(host.effect().getParameter(kCutoff), 64.0f * 0.007874016f);
    EXPECT_EQ(host.effect().getParameter(kFilterType), 14.0f);
    EXPECT_EQ(host.effect().getParameter(kCutoff2), 64.0f * 0.007874016f);
    host.instance->connectPort(kEventsPort, nullptr);
    host.instance->connectPort(kAudioOutPorts[1], nullptr);
    host.run(); // unconnected: nothing processed, nothing read
}

TEST(Lv2Effect, StateCarriesTheWholeBankAndRefusesABadOne)
{
    Host saved;
    saved.effect().setProgram(11);
    saved.effect().setProgramName(const_cast<char*>("Kept"));
    saved.control(kFilterType) = 9.0f;
    // Applies the filter type to program 11. The preset port still holds its default, and that
    // must not select program 0.
    saved.run();
    StateStore store;
    ASSERT_EQ(saved.instance->save(StateStore::store, &store), LV2_STATE_SUCCESS);
    const LV2_URID bank = saved.urid(kBankStateUri);
    ASSERT_EQ(store.properties.size(), 1u);
    EXPECT_EQ(store.properties[bank].first, bankBytes(saved.effect()));

    Host restored;
    // The second host maps the URIs in another order: the store goes by URI.
    StateStore moved;
    moved.properties[restored.urid(kBankStateUri)] = {store.properties[bank].first,
                                                      restored.urid(LV2_ATOM__Chunk)};
    ASSERT_EQ(restored.instance->restore(StateStore::retrieve, &moved), LV2_STATE_SUCCESS);
    EXPECT_EQ(restored.effect().getProgram(), 11);
    EXPECT_EQ(bankBytes(restored.effect()), bankBytes(saved.effect()));

    Host refusing;
    // Taken before the three refused restores, so the last check can show that none of them left a
    // partly loaded bank.
    const std::vector<uint8_t> before = bankBytes(refusing.effect());
    StateStore bad = moved;
    // A reference into the store, so the edits below change what restore will read. The key has to
    // equal the one used for the restored host, or this would add an empty entry instead of
    // reaching the copied bank.
    auto& bytes = bad.properties[refusing.urid(kBankStateUri)];
    bytes.first.resize(bytes.first.size() / 2);
    EXPECT_NE(refusing.instance->restore(StateStore::retrieve, &bad), LV2_STATE_SUCCESS);
    // Whole, valid bytes again under a wrong type, so the type alone can cause this refusal.
    bytes = {std::vector<uint8_t>(store.properties[bank].first), refusing.urid(LV2_ATOM__String)};
    EXPECT_EQ(refusing.instance->restore(StateStore::retrieve, &bad), LV2_STATE_ERR_BAD_TYPE);
    StateStore empty;
    EXPECT_EQ(refusing.instance->restore(StateStore::retrieve, &empty), LV2_STATE_ERR_NO_PROPERTY);
    EXPECT_EQ(bankBytes(refusing.effect()), before);
}
