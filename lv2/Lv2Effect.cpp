/*
 * Runs the effect behind LV2's ports, events and state calls, and plays the host that its callback
 * talks to. Creation allocates everything, the pre-roll buffer included; activation applies the
 * ports and runs silence through the effect. Each run applies changed ports first, then cuts the
 * block at its events so that MIDI and tempo take effect at their frame, and writes the meters
 * last. Position events fill a time record that the effect reads through the callback. Saving and
 * restoring pass the effect's own chunk to and from the host.
 */
#include "Lv2Effect.h"

#include "Lv2Uris.h"
#include "PortValues.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr double kDefaultTempo = 120.0;
// dualfilter-render's pre-roll: 2 s in whole blocks, never fewer than 8.
constexpr int64_t kPreRollFrames = 2 * 44100;
constexpr int64_t kMinimumPreRollBlocks = 8;
// Bounds the pre-roll buffer at 4 * 65536 floats, 1 MiB.
constexpr int32_t kMaxPreRollBlock = 65536;

// The array ends with a null pointer and may itself be null. A feature that carries no data looks
// the same as one that is absent.
const void* findFeature(const LV2_Feature* const* features, const char* uri)
{
    for (; features && *features; ++features)
        if ((*features)->URI && std::strcmp((*features)->URI, uri) == 0)
            return (*features)->data;
    return nullptr;
}

// The block size the host says it will run: its nominal one, else its
// largest; 1 (lv2apply's) when it says neither.
int32_t hostBlockSize(const LV2_Feature* const* features, const LV2_URID_Map* map)
{
    const auto* options = static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
    if (!options || !map)
        return 1;
    // Option keys and types are numbers the host's map hands out, so they can be compared only
    // after mapping the URIs.
    const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
    const LV2_URID keys[] = {map->map(map->handle, LV2_BUF_SIZE__nominalBlockLength),
                             map->map(map->handle, LV2_BUF_SIZE__maxBlockLength)};
    // The keys form the outer loop, so the nominal size wins wherever it stands in the host's
    // list, which ends at key 0.
    for (const LV2_URID key : keys)
        for (const LV2_Options_Option* option = options; option->key != 0; ++option)
            if (option->key == key && option->type == intType && option->size == sizeof(int32_t) && option->value) {
                const int32_t frames = *static_cast<const int32_t*>(option->value);
                // An unusable size does not end the search: a nominal 0 beside a maximum of 1024
                // gives 1024.
                if (frames >= 1 && frames <= kMaxPreRollBlock)
                    return frames;
            }
    return 1;
}

// Control slots in the order changed ports apply: the program first, so that
// ports changed with it win; then the parameters in the order a program load
// applies them (Link before the cutoffs, each sync type after its speed).
static_assert(kLoadOrder.size() + 1 == kNumControlPorts, "every port but the program's holds a stored parameter");

// Entries are control slots, port numbers less the first control port, so they index the port
// pointers and last-read values directly. The assertion above ensures that the program and the
// load order fill the array exactly.
constexpr std::array<size_t, kNumControlPorts> makeApplyOrder()
{
    std::array<size_t, kNumControlPorts> order{};
    size_t next = 0;
    order[next++] = static_cast<size_t>(controlPortOf(kPresetSelect)) - kFirstControlPort;
    for (int32_t parameter : kLoadOrder)
        order[next++] = static_cast<size_t>(controlPortOf(parameter)) - kFirstControlPort;
    return order;
}

constexpr std::array<size_t, kNumControlPorts> kApplyOrder = makeApplyOrder();

// A number in any of the atom types hosts use for time values.
struct Number {
    // Tells an absent atom, or one of another type, from a real zero.
    bool valid = false;
    double value = 0.0;
};

} // namespace

std::unique_ptr<Lv2Effect> Lv2Effect::create(const LV2_Feature* const* features)
{
    auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    // A map without its function counts as no map: the instance still processes audio, but ignores
    // events, refuses state calls and assumes blocks of 1.
    if (map && !map->map)
        map = nullptr;
    std::unique_ptr<Lv2Effect> instance(new (std::nothrow) Lv2Effect(map));
    // The constructor cannot return an error; it leaves the effect null instead.
    if (!instance || !instance->dualFilter)
        return nullptr;
    try {
        // Two input and two output channels of one block each: 2048 floats for a block of 512.
        // Allocating here spares activate from doing it.
        instance->preRollBuffer.assign(4 * static_cast<size_t>(hostBlockSize(features, map)), 0.0f);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return instance;
}

Lv2Effect::Lv2Effect(const LV2_URID_Map* map)
{
    if (map)
        mapUris(*map);
    timeInfo.sampleRate = 44100.0;
    timeInfo.tempo = kDefaultTempo;
    timeInfo.flags = kVstTempoValid;
    // A port that sits at its default when first read therefore counts as unchanged, and the
    // effect keeps its own value until the port moves.
    for (int32_t i = 0; i < kNumControlPorts; ++i)
        lastRead[static_cast<size_t>(i)] = portDefault(kParameters[kControlPortParameters[static_cast<size_t>(i)]]);

    std::unique_ptr<DualFilter> made(new (std::nothrow) DualFilter(hostCallback));
    if (!made || made->failed())
        return;
    dualFilter = std::move(made);
    // The callback finds this instance through the user field, so it is set before resume gets a
    // chance to ask for the time.
    dualFilter->getAeffect()->user = this;
    dualFilter->resume();
}

void Lv2Effect::mapUris(const LV2_URID_Map& map)
{
    hasUris = true;
    auto urid = [&map](const char* uri) { return map.map(map.handle, uri); };
    // Filled by position: this order must match that of the fields. Mapping once here leaves only
    // integer comparisons for the audio thread.
    uris = {urid(LV2_ATOM__Blank),
            urid(LV2_ATOM__Object),
            urid(LV2_ATOM__Chunk),
            urid(LV2_ATOM__Float),
            urid(LV2_ATOM__Double),
            urid(LV2_ATOM__Int),
            urid(LV2_ATOM__Long),
            urid(LV2_MIDI__MidiEvent),
            urid(LV2_TIME__Position),
            urid(LV2_TIME__beatsPerMinute),
            urid(LV2_TIME__barBeat),
            urid(LV2_TIME__bar),
            urid(LV2_TIME__beatsPerBar),
            urid(LV2_TIME__speed),
            urid(kBankStateUri)};
}

Lv2Effect::~Lv2Effect() = default;

// The effect pointer may be null, in which case there is no time to give; the other answers need
// no instance.
intptr_t VSTCALLBACK Lv2Effect::hostCallback(AEffect* effect, int32_t opcode, int32_t, intptr_t, void*, float)
{
    auto* self = effect ? static_cast<Lv2Effect*>(effect->user) : nullptr;
    switch (opcode) {
    case audioMasterVersion: return 2400;
    case audioMasterWantMidi: return 1;
    // Hands out the member itself, not a copy, so the effect sees what the latest position event
    // left there.
    case audioMasterGetTime: return self ? reinterpret_cast<intptr_t>(&self->timeInfo) : 0;
    default: return 0; // automation and display updates: the host reads no port of ours back
    }
}

// Only stores the address; values are read at activate or run. Subtracting the first port of a
// group gives the index, so each group's port numbers must be consecutive. Unknown ports are
// ignored.
void Lv2Effect::connectPort(uint32_t port, void* data)
{
    if (port == kAudioInPorts[0] || port == kAudioInPorts[1])
        audioIn[port - kAudioInPorts[0]] = static_cast<const float*>(data);
    else if (port == kAudioOutPorts[0] || port == kAudioOutPorts[1])
        audioOut[port - kAudioOutPorts[0]] = static_cast<float*>(data);
    else if (port == kEventsPort)
        events = static_cast<const LV2_Atom_Sequence*>(data);
    else if (port >= kFirstMeterPort && port < kFirstControlPort)
        meters[port - kFirstMeterPort] = static_cast<float*>(data);
    else if (port >= kFirstControlPort && port < kNumPorts)
        controls[port - kFirstControlPort] = static_cast<const float*>(data);
}

void Lv2Effect::activate()
{
    applyChangedPorts(); // those the host has connected and set so far
    // Selecting the program again (which now holds the ports' values) puts
    // them in place at once instead of gliding there, as dualfilter-render does.
    dualFilter->setProgram(dualFilter->getProgram());
    // Smoothed values glide to their targets in steps that depend on the
    // block size: the pre-roll runs the host's blocks, so that its runs
    // continue as dualfilter-render's of the same block size do.
    const int64_t block = static_cast<int64_t>(preRollBuffer.size() / 4);
    // Rounds up to whole blocks: at 512 frames, (88200 + 511) / 512 gives 173 blocks. At 65536 it
    // gives 2, which the minimum raises to 8.
    const int64_t blocks = std::max((kPreRollFrames + block - 1) / block, kMinimumPreRollBlocks);
    // The buffer still holds the output of any earlier activation, and the inputs must be silent.
    std::fill(preRollBuffer.begin(), preRollBuffer.end(), 0.0f);
    float* in[2] = {preRollBuffer.data(), preRollBuffer.data() + block};
    float* out[2] = {preRollBuffer.data() + 2 * block, preRollBuffer.data() + 3 * block};
    for (int64_t i = 0; i < blocks; ++i)
        dualFilter->processReplacing(in, out, static_cast<int32_t>(block));
    // A control change on channel 1, controller 16, value 0. It comes after the silence, since the
    // pre-roll would otherwise run the effect on from that point.
    const uint8_t restartLfos[3] = {0xB0, 16, 0};
    takeMidi(restartLfos, sizeof restartLfos);
}

// Ports hold values without announcing changes, so each is compared with the value last taken from
// it. Ports that stay still are not sent again and so do not overwrite a restored state or a newly
// selected program.
void Lv2Effect::applyChangedPorts()
{
    for (const size_t slot : kApplyOrder) {
        if (!controls[slot] || *controls[slot] == lastRead[slot])
            continue;
        const float portValue = *controls[slot];
        const int32_t parameter = kControlPortParameters[slot];
        const ParameterRecord& record = kParameters[parameter];
        const std::optional<float> value = parameterValueOf(record, portValue);
        // A refused value is not remembered, so the port is tried again at the next call.
        if (!value)
            continue;
        // Keeps the port's own value rather than the converted one, because the next comparison is
        // with the port.
        lastRead[slot] = portValue;
        if (portKindOf(record) == PortKind::program)
            dualFilter->setProgram(static_cast<int32_t>(*value));
        else
            dualFilter->setParameter(parameter, *value);
    }
}

// With 256 frames and events at 64 and 200, audio runs over 0-64, 64-200 and 200-256, each event
// being handled between two stretches.
void Lv2Effect::run(uint32_t frames)
{
    applyChangedPorts();
    uint32_t done = 0;
    if (events && hasUris) {
        LV2_ATOM_SEQUENCE_FOREACH(events, event)
        {
            // Events out of order or past the block take effect where the
            // block already is.
            const int64_t at = event->time.frames;
            // Keeps the frame between done and frames, so the unsigned differences cannot wrap.
            // With done at 100, an event at 64 gives 100 and a stretch of zero frames. The
            // comparison is signed, so negative times land at done too.
            const uint32_t frame = at <= static_cast<int64_t>(done) ? done
                                   : at >= static_cast<int64_t>(frames) ? frames
                                                                        : static_cast<uint32_t>(at);
            processFrames(done, frame - done);
            done = frame;
            handleEvent(*event);
        }
    }
    // The rest of the block, or all of it without events. A run of zero frames still applies ports
    // and refreshes meters.
    processFrames(done, frames - done);
    writeMeters();
}

void Lv2Effect::processFrames(uint32_t offset, uint32_t frames)
{
    // Without all four audio buffers nothing is processed, yet the caller goes on handling events.
    if (frames == 0 || !audioIn[0] || !audioIn[1] || !audioOut[0] || !audioOut[1])
        return;
    // The engine reads each frame of input before it writes that frame's
    // output, so the host may give the same buffers for both.
    float* in[2] = {const_cast<float*>(audioIn[0] + offset), const_cast<float*>(audioIn[1] + offset)};
    float* out[2] = {audioOut[0] + offset, audioOut[1] + offset};
    dualFilter->processReplacing(in, out, static_cast<int32_t>(frames));
}

void Lv2Effect::handleEvent(const LV2_Atom_Event& event)
{
    if (event.body.type == uris.midiEvent) {
        // Blank is an older atom type for objects with the same layout, so both are read alike.
        takeMidi(reinterpret_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&event.body)), event.body.size);
    } else if (event.body.type == uris.atomObject || event.body.type == uris.atomBlank) {
        const auto& object = reinterpret_cast<const LV2_Atom_Object&>(event.body);
        if (object.body.otype == uris.timePosition)
            takePosition(object);
    }
}

void Lv2Effect::takeMidi(const uint8_t* bytes, uint32_t size)
{
    // Channel messages of up to three bytes; the effect ignores the rest.
    if (size == 0 || size > 3 || (bytes[0] & 0x80) == 0)
        return;
    // Zeroed, so the event's offset is 0: run has already processed the audio before it, and it
    // belongs at the start of the next stretch.
    VstMidiEvent midi{};
    midi.type = kVstMidiType;
    midi.byteSize = sizeof(VstMidiEvent);
    // The size check above keeps this copy within the event's small data array.
    std::memcpy(midi.midiData, bytes, size);
    VstEvents list{};
    list.numEvents = 1;
    // The event and its list live on the stack and are gone once this method returns.
    list.events[0] = reinterpret_cast<VstEvent*>(&midi);
    dualFilter->processEvents(&list);
}

void Lv2Effect::takePosition(const LV2_Atom_Object& position)
{
    const LV2_Atom* tempo = nullptr;
    const LV2_Atom* barBeat = nullptr;
    const LV2_Atom* bar = nullptr;
    const LV2_Atom* beatsPerBar = nullptr;
    const LV2_Atom* speed = nullptr;
    // Takes pairs of key and destination up to the closing 0. Properties the event lacks leave
    // their pointer null, and the values they would set stay as they were.
    lv2_atom_object_get(&position, uris.timeBeatsPerMinute, &tempo, uris.timeBarBeat, &barBeat, uris.timeBar, &bar,
                        uris.timeBeatsPerBar, &beatsPerBar, uris.timeSpeed, &speed, 0);
    // Each type is checked together with its size before the body is read, so a truncated atom
    // counts as absent.
    auto number = [this](const LV2_Atom* atom) {
        if (!atom)
            return Number{};
        if (atom->type == uris.atomFloat && atom->size >= sizeof(float))
            return Number{true, reinterpret_cast<const LV2_Atom_Float*>(atom)->body};
        if (atom->type == uris.atomDouble && atom->size >= sizeof(double))
            return Number{true, reinterpret_cast<const LV2_Atom_Double*>(atom)->body};
        if (atom->type == uris.atomInt && atom->size >= sizeof(int32_t))
            return Number{true, static_cast<double>(reinterpret_cast<const LV2_Atom_Int*>(atom)->body)};
        if (atom->type == uris.atomLong && atom->size >= sizeof(int64_t))
            return Number{true, static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(atom)->body)};
        return Number{};
    };
    // The effect checks the tempo itself and ignores one that is no positive number.
    if (const Number bpm = number(tempo); bpm.valid)
        timeInfo.tempo = bpm.value;
    if (const Number moving = number(speed); moving.valid) {
        // Any speed other than zero counts as playing, backwards included.
        if (moving.value != 0.0)
            timeInfo.flags |= kVstTransportPlaying;
        else
            timeInfo.flags &= ~kVstTransportPlaying;
    }
    const Number beat = number(barBeat);
    const Number bars = number(bar);
    const Number perBar = number(beatsPerBar);
    // The position needs all three values from the same event; otherwise the previous one stands.
    // Bar 2 with 4 beats per bar and beat 1.5 gives 2 * 4 + 1.5 = 9.5. The finite check also
    // refuses infinities and overflow.
    if (beat.valid && bars.valid && perBar.valid && std::isfinite(beat.value + bars.value * perBar.value)) {
        timeInfo.ppqPos = bars.value * perBar.value + beat.value;
        timeInfo.flags |= kVstPpqPosValid;
    }
}

void Lv2Effect::writeMeters()
{
    const DualFilterEngine& engine = dualFilter->getEngine();
    for (size_t i = 0; i < meters.size(); ++i) {
        if (!meters[i])
            continue;
        // Not-a-number needs its own test, since clamp would pass it through.
        const float level = engine.meterDisplay(kMeterPorts[i].meter);
        *meters[i] = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    }
}

LV2_State_Status Lv2Effect::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (!hasUris)
        return LV2_STATE_ERR_NO_FEATURE;
    void* bytes = nullptr;
    // The false asks for the whole bank instead of one program; restore must pass the same to
    // setChunk.
    const int32_t size = dualFilter->getChunk(&bytes, false);
    if (size <= 0 || !bytes)
        return LV2_STATE_ERR_UNKNOWN;
    // The bytes belong to the effect, and the host copies them during this call. Key and type are
    // the ones restore looks for.
    return store(handle, uris.bankState, bytes, static_cast<size_t>(size), uris.atomChunk,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2Effect::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (!hasUris)
        return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* bytes = retrieve(handle, uris.bankState, &size, &type, &flags);
    if (!bytes)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != uris.atomChunk)
        return LV2_STATE_ERR_BAD_TYPE;
    // The effect takes a signed 32-bit size, and a larger one would change value in the cast.
    if (size > static_cast<size_t>(INT32_MAX))
        return LV2_STATE_ERR_UNKNOWN;
    // setChunk only reads the bytes.
    const int32_t taken = dualFilter->setChunk(const_cast<void*>(bytes), static_cast<int32_t>(size), false);
    // The last-read port values stay untouched, so the next run does not put unchanged ports over
    // the restored bank.
    return taken ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}
