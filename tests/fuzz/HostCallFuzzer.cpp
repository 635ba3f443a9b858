// Turns arbitrary bytes into a host's session with one new effect, through
// its AEffect record only: any dispatcher opcode with any index, value and
// opt (pointers valid wherever the interface's convention asks for a buffer),
// parameters set and read with any index and float, MIDI lists, blocks of 0
// to 8192 frames in either process call, damaged chunks, the headless editor.
// Besides the sanitizers' checks: no write past a buffer or the frame count,
// output finite while every value the host gave was sound, and finite again
// one block after every parameter is restored.
#include "CreateEffect.h"
#include "DualFilter.h"
#include "FilterType.h"
#include "PanelPixelsRequest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Aborts in any build, whereas assert vanishes under NDEBUG; the abort is how a broken rule
// reaches the fuzzer as a crash.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the input front to back. Past the end it goes on giving zeros, so a step cut short by the
// end of the data still completes with defined values.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool empty() const { return position >= size; }
    uint8_t byte() { return position < size ? data[position++] : 0; }
    uint32_t word()
    {
        // High byte first: with only 01 02 left, the result is 0x01020000.
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | byte();
        return w;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kFloats[] = {0.0f, 1.0f, 0.5f, -0.0f, 0.25f, 0.999999f, 1.0000001f, -1.0f, 2.0f, 12.0f, 1e-40f,
                             std::numeric_limits<float>::min(), std::numeric_limits<float>::quiet_NaN(),
                             kInf, -kInf, 1e30f, -1e30f, std::numeric_limits<float>::max(), -1e-40f, 44100.0f};

// Mostly plain values; now and then an edge of the float range or any bits.
float anyFloat(Bytes& in)
{
    const uint8_t pick = in.byte();
    // 0 to 127 map onto 0 to 1 with both ends included; an exhausted input gives 0.
    if (pick < 128)
        return static_cast<float>(pick) / 127.0f;
    // 122 picks share 20 table entries: 128 gives entry 8, which is 2.0, and 132 gives entry 12,
    // the quiet NaN.
    if (pick < 250)
        return kFloats[pick % std::size(kFloats)];
    return std::bit_cast<float>(in.word());
}

int32_t anyInt(Bytes& in)
{
    const uint8_t pick = in.byte();
    if (pick < 200)
        return static_cast<int32_t>(pick) - 4; // -4 to 195: around every table's ends
    constexpr int32_t kEdges[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1,
                                  kNumParams, kNumPrograms, 8192, 8193, 65536};
    // 40 picks over eight entries, five each: 200 gives the smallest integer, 203 gives
    // kNumParams, the first index past the parameters.
    if (pick < 240)
        return kEdges[pick % std::size(kEdges)];
    return static_cast<int32_t>(in.word());
}

// Tells whether a host value lies in its parameter's own range. The index goes straight into
// kParameters, so the caller must have checked it first.
bool soundValue(int32_t index, float value)
{
    if (!std::isfinite(value))
        return false;
    // A filter type is stored as its number and not scaled to 0 to 1, so the upper end is
    // excluded: the count itself is no type.
    if (kParameters[index].range == ValueRange::filterType)
        return value >= 0.0f && value < static_cast<float>(kNumFilterTypes);
    // Both ends count as sound, and so does -0.0; 1.0000001 from kFloats does not.
    return value >= 0.0f && value <= 1.0f;
}

// What the host answers the effect: a transport whose tempo the input picks.
struct HostState {
    VstTimeInfo time{};
    float sampleRate = 44100.0f;
    int32_t blockSize = 512;
};
// Global because the callback is a plain function that gets no session pointer. The entry point
// resets it for each input, so one run's tempo or rate can't leak into the next.
HostState hostState;

intptr_t VSTCALLBACK host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetTime:
        // Hands out the shared record itself, whatever time fields the effect asked for, so a
        // tempo changed by a step is there at the next query.
        return reinterpret_cast<intptr_t>(&hostState.time);
    case audioMasterGetSampleRate:
        return static_cast<intptr_t>(hostState.sampleRate);
    case audioMasterGetBlockSize:
        return hostState.blockSize;
    default:
        return 0;
    }
}

// A buffer with guard bytes behind its stated size: the effect may write the
// size, never the guard.
constexpr uint8_t kGuardByte = 0xA5;
constexpr size_t kGuardBytes = 64;

// The stated size starts out zeroed and only the tail holds the guard value. The end iterator
// points into this object's own vector, so the vector must not be resized, and a copied object
// would still point into the original.
class GuardedBytes {
public:
    explicit GuardedBytes(size_t size) : bytes(size + kGuardBytes, 0), end(bytes.begin() + static_cast<ptrdiff_t>(size))
    {
        std::fill(bytes.begin() + static_cast<ptrdiff_t>(size), bytes.end(), kGuardByte);
    }
    uint8_t* data() { return bytes.data(); }
    void check() const
    {
        require(std::all_of(end, bytes.cend(), [](uint8_t b) { return b == kGuardByte; }));
    }
    // Looks only inside the stated size. As the buffer starts zeroed, an effect that writes
    // nothing passes; 256 non-zero bytes fail.
    bool terminated() const { return std::find(bytes.cbegin(), end, 0) != end; }

private:
    // Declared before the iterator, because members are initialised in this order and the iterator
    // is taken from the vector.
    std::vector<uint8_t> bytes;
    std::vector<uint8_t>::const_iterator end; // of the stated size
};

constexpr size_t kTextSize = 256;
constexpr size_t kRecordSize = 1024; // past any record of the interface: pin and parameter properties, speakers

// What an opcode's ptr argument must point to; dispatch builds the matching buffer and does the
// checks that go with it.
enum class Pointer { none, textOut, textIn, record, rect, chunkOut, chunkIn, events, speakers, vendor };

// An opcode missing from this list falls to the default and is called with a null pointer, so one
// whose handler needs a buffer must have a case here.
Pointer pointerOf(int32_t opcode)
{
    switch (opcode) {
    case effGetProgramName:
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
    case effGetProgramNameIndexed:
    case 46: // error text
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    case 70: // next shell plug-in's name
        return Pointer::textOut;
    case effSetProgramName:
    case effString2Parameter:
    case effCanDo:
        return Pointer::textIn;
    case 16: // editor draw: a rectangle
    case effGetInputProperties:
    case effGetOutputProperties:
    case 38: // offline notify and tasks
    case 39:
    case 40:
    case 41: // variable i/o
    case effGetParameterProperties:
    case 62: // MIDI program and key names
    case 64:
    case 66:
    case 75: // bank and program load info
    case 76:
        return Pointer::record;
    case effEditGetRect:
        return Pointer::rect;
    case effGetChunk:
        return Pointer::chunkOut;
    case effSetChunk:
        return Pointer::chunkIn;
    case effProcessEvents:
        return Pointer::events;
    case effSetSpeakerArrangement:
    case 69: // get speaker arrangement
        return Pointer::speakers;
    case effVendorSpecific:
        return Pointer::vendor;
    default:
        return Pointer::none;
    }
}

// One effect from creation to deletion. There is no destructor to do the closing: close must be
// called exactly once, as the last call, because aeffect dangles afterwards. The Bytes object is
// held by reference and must outlive the session.
class Session {
public:
    explicit Session(Bytes& in) : in(in)
    {
        // The callback is usable from the constructor on, so hostState has to be set up before a
        // Session is made.
        auto* effect = new DualFilter(&host); // effClose deletes it
        require(!effect->failed() && attachEditor(*effect));
        aeffect = effect->getAeffect();
        call(effOpen, 0, 0, nullptr, 0.0f);
    }

    void step()
    {
        // The doubled labels give dispatcher calls, parameter writes and audio blocks twice the
        // share of the other actions.
        switch (in.byte() % 10) {
        case 0:
        case 1:
            dispatch();
            break;
        case 2:
        case 3: {
            // An odd byte takes any integer as index, an even one a valid index, so that about
            // half the writes are sure to hit a parameter.
            const int32_t index = in.byte() % 2 ? anyInt(in) : in.byte() % kNumParams;
            setParameter(index, anyFloat(in));
            break;
        }
        case 4:
            getParameter(anyInt(in));
            break;
        case 5:
        case 6:
            processBlock();
            break;
        case 7:
            sendEvents();
            break;
        case 8:
            // Plain picks give 0 to 300 beats per minute; the table can make it negative, infinite
            // or NaN. This does not set unsound, so output must stay finite under such a tempo
            // too.
            hostState.time.tempo = static_cast<double>(anyFloat(in)) * 300.0;
            hostState.time.flags = static_cast<int32_t>(in.word());
            break;
        case 9:
            // A byte divisible by three opens; otherwise a second byte picks idle when odd and
            // close when even. Nothing pairs the calls, so opening twice or closing an editor that
            // isn't open can happen.
            call(in.byte() % 3 == 0 ? effEditOpen : (in.byte() % 2 ? effEditIdle : effEditClose), 0, 0, nullptr,
                 0.0f);
            break;
        }
    }

    // Every parameter back to its default and two blocks of quiet input:
    // whatever went before, the second block is finite.
    void recover()
    {
        hostState.time.tempo = 120.0;
        for (int32_t i = 0; i < kNumParams; ++i)
            aeffect->setParameter(aeffect, i, kParameters[i].defaultValue);
        unsound = true; // the first block may still carry what went before
        runBlock(256, true, false, true);
        // Only the finiteness checks were off for the first block; the guard checks ran. The quiet
        // input is finite, so the flag stays clear and the second block is fully checked.
        unsound = false;
        runBlock(256, true, false, true);
    }

    void close() { call(effClose, 0, 0, nullptr, 0.0f); }

private:
    intptr_t call(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
    {
        return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
    }

    void setParameter(int32_t index, float value)
    {
        // The range test comes first to keep soundValue inside its table. A write to an index
        // outside it leaves the flag alone: such a call must not spoil the output.
        if (index >= 0 && index < kNumParams && !soundValue(index, value))
            unsound = true;
        aeffect->setParameter(aeffect, index, value);
    }

    void getParameter(int32_t index)
    {
        const float value = aeffect->getParameter(aeffect, index);
        // Holds for indices outside the table as well: the answer must be finite there too.
        if (!unsound)
            require(std::isfinite(value));
    }

    void dispatch()
    {
        int32_t opcode = in.byte() % 81;
        if (opcode == effClose)
            opcode = effIdle; // closing deletes the effect: only at the end
        // Index, value and opt are read for each opcode, used or not, in separate statements that
        // fix the order in which the bytes are consumed.
        const int32_t index = anyInt(in);
        intptr_t value = anyInt(in);
        const float opt = anyFloat(in);
        switch (pointerOf(opcode)) {
        case Pointer::none:
            // Rate and block size are recorded before the call, so a query the effect makes during
            // it is answered from the new figures.
            if (opcode == effSetSampleRate)
                hostState.sampleRate = opt;
            if (opcode == effSetBlockSize)
                hostState.blockSize = static_cast<int32_t>(value);
            call(opcode, index, value, nullptr, opt);
            break;
        case Pointer::textOut: {
            GuardedBytes text(kTextSize);
            call(opcode, index, value, text.data(), opt);
            text.check();
            require(text.terminated());
            break;
        }
        case Pointer::textIn: {
            GuardedBytes text(kTextSize);
            // At most 255, which leaves room for the terminator in the last byte of the stated
            // size.
            const size_t length = in.byte() % kTextSize;
            for (size_t i = 0; i < length; ++i)
                text.data()[i] = in.byte();
            text.data()[length] = 0;
            call(opcode, index, value, text.data(), opt);
            text.check();
            break;
        }
        case Pointer::record: {
            GuardedBytes record(kRecordSize);
            call(opcode, index, value, record.data(), opt);
            record.check();
            break;
        }
        case Pointer::rect: {
            ERect* rect = nullptr;
            // The effect may decline by returning 0 or leaving the pointer null. An empty
            // rectangle passes, a reversed one doesn't.
            if (call(opcode, index, value, &rect, opt) != 0 && rect) {
                require(rect->right >= rect->left && rect->bottom >= rect->top);
            }
            break;
        }
        case Pointer::chunkOut:
            getChunk(index, value, opt);
            break;
        case Pointer::chunkIn:
            setChunk(index, opt);
            break;
        case Pointer::events:
            sendEvents();
            break;
        case Pointer::speakers: {
            GuardedBytes input(kRecordSize);
            GuardedBytes output(kRecordSize);
            // The value argument carries the input arrangement's address here, so the random value
            // read above is dropped.
            call(opcode, index, reinterpret_cast<intptr_t>(input.data()), output.data(), opt);
            input.check();
            output.check();
            break;
        }
        case Pointer::vendor:
            vendorSpecific(value, opt);
            break;
        }
    }

    void getChunk(int32_t index, intptr_t value, float opt)
    {
        void* data = nullptr;
        const intptr_t size = call(effGetChunk, index, value, &data, opt);
        require(size >= 0);
        // An empty answer keeps the chunk from an earlier call.
        if (size > 0) {
            require(data != nullptr);
            const auto* bytes = static_cast<const uint8_t*>(data);
            // Copied, so setChunk can damage its bytes later whatever the effect does with its own
            // buffer.
            chunk.assign(bytes, bytes + size);
            chunkIsProgram = index != 0;
        }
    }

    // An earlier chunk with bytes changed, cut or grown; or the input's bytes.
    void setChunk(int32_t index, float opt)
    {
        std::vector<uint8_t> bytes;
        if (!chunk.empty() && in.byte() % 4 != 0) {
            bytes = chunk;
            // Half the time the index is made to match the kind of chunk; otherwise the random one
            // stays, and a program's chunk may be offered as a bank.
            if (in.byte() % 2 == 0)
                index = chunkIsProgram ? 1 : 0;
            const int changes = in.byte() % 8;
            // Flips one bit per round. The right side of the assignment is evaluated first, so the
            // bit number is read before the position.
            for (int i = 0; i < changes; ++i)
                bytes[in.word() % bytes.size()] ^= static_cast<uint8_t>(1u << (in.byte() % 8));
            // Below 32 it cuts that many bytes but leaves at least one: 20 on a 10-byte chunk
            // removes 9. From 32 to 47 it appends that many copies of one byte; above that the
            // length stays.
            const uint8_t resize = in.byte();
            if (resize < 32)
                bytes.resize(bytes.size() - std::min<size_t>(bytes.size() - 1, resize));
            else if (resize < 48)
                bytes.resize(bytes.size() + resize, in.byte());
        } else {
            // 1 to 1021 bytes in steps of four, so never an empty chunk.
            const size_t length = 1 + in.byte() * 4u;
            for (size_t i = 0; i < length; ++i)
                bytes.push_back(in.byte());
        }
        // Loading a damaged chunk does not set unsound: the effect has to refuse or repair bad
        // values itself to keep its output finite.
        call(effSetChunk, index, static_cast<intptr_t>(bytes.size()), bytes.data(), opt);
    }

    void sendEvents()
    {
        const uint8_t pick = in.byte();
        // Mostly 0 to 8 events; picks from 240 up give 48 to 63.
        const int32_t count = pick < 240 ? pick % 9 : pick % 64;
        // Sized once up front, since the list keeps pointers to these elements. Both vectors die
        // on return, so the effect must take what it needs during the call.
        std::vector<VstMidiEvent> midi(static_cast<size_t>(count));
        // At least two slots, to cover the record's usual two-entry declaration even when the
        // count is 0 or 1.
        std::vector<uint8_t> list(offsetof(VstEvents, events) + sizeof(VstEvent*) * std::max(count, 2), 0);
        auto* events = reinterpret_cast<VstEvents*>(list.data());
        events->numEvents = count;
        VstEvent** slots = eventSlots(*events);
        for (int32_t i = 0; i < count; ++i) {
            VstMidiEvent& event = midi[static_cast<size_t>(i)];
            event = {};
            event.type = in.byte() % 8 == 0 ? 5 : kVstMidiType; // type 5: an old trigger event, plain data
            event.byteSize = sizeof(VstMidiEvent);
            // May be negative or far past the block.
            event.deltaFrames = anyInt(in);
            for (char& data : event.midiData)
                data = static_cast<char>(in.byte());
            slots[i] = reinterpret_cast<VstEvent*>(&event);
        }
        call(effProcessEvents, 0, 0, events, 0.0f);
    }

    // Our own request: a PanelPixels record with pixels for its stated size.
    void vendorSpecific(intptr_t value, float opt)
    {
        if (in.byte() % 2) {
            call(effVendorSpecific, anyInt(in), value, nullptr, opt);
            return;
        }
        const bool panelSize = in.byte() % 2;
        // Braces evaluate left to right, so the width is read before the height. Small sizes run
        // from 0 to 63 a side; with a zero side any pixel written hits the guard.
        PanelPixels panel{panelSize ? 610 : in.byte() % 64, panelSize ? 260 : in.byte() % 64, nullptr};
        // The guard constant counts pixels here, so the tail is 64 pixels long.
        std::vector<uint32_t> pixels(static_cast<size_t>(panel.width * panel.height) + kGuardBytes, 0xA5A5A5A5u);
        panel.pixels = pixels.data();
        call(effVendorSpecific, kPanelPixelsRequest, value, &panel, opt);
        require(std::all_of(pixels.end() - kGuardBytes, pixels.end(), [](uint32_t p) { return p == 0xA5A5A5A5u; }));
    }

    void processBlock()
    {
        const uint8_t pick = in.byte();
        int32_t frames = 0;
        if (pick < 160) {
            frames = pick;
        } else if (pick < 250) {
            // Read in its own statement because the operands of | have no fixed order; 0x20 then
            // 0x01 makes 8193, which wraps to 0 frames.
            const int32_t high = in.byte();
            frames = (high << 8 | in.byte()) % 8193;
        } else {
            frames = pick == 250 ? -1 : std::numeric_limits<int32_t>::min();
        }
        // Bit 0 picks the replacing call, bit 1 shares the buffers, so 3 does both. The frame
        // count is not tied to the block size the host announced.
        const uint8_t how = in.byte();
        runBlock(frames, how & 1, how & 2, false);
    }

    // Input from the bytes (quiet: a soft sine), sentinels behind every
    // channel; an accumulating call adds to finite output already there.
    void runBlock(int32_t frames, bool replacing, bool inPlace, bool quiet)
    {
        // A negative count reaches the effect unchanged but gives length 0, so the sentinels then
        // start at the first sample and a single write fails.
        const size_t length = static_cast<size_t>(std::max(frames, 0));
        constexpr size_t kGuardSamples = 16;
        // A NaN pattern, which is why it is compared as bits: as a float it would not even equal
        // itself.
        constexpr uint32_t kSentinel = 0x7FC0DEADu;
        std::vector<float> channels[4];
        for (auto& channel : channels)
            channel.assign(length + kGuardSamples, std::bit_cast<float>(kSentinel));
        // Quiet blocks take no bytes from the input. Source 0 is silence, 2 gives -2 to just under
        // 2, and 3 puts arbitrary floats into the first 64 samples.
        const uint8_t source = quiet ? 1 : in.byte() % 4;
        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < length; ++i) {
                float sample = 0.0f;
                if (source == 1)
                    sample = std::sin(static_cast<float>(i) * 0.05f + static_cast<float>(c)) * 0.5f;
                else if (source == 2)
                    sample = static_cast<float>(static_cast<int8_t>(in.byte())) / 64.0f;
                else if (source == 3 && i < 64)
                    sample = anyFloat(in);
                if (!std::isfinite(sample))
                    unsound = true;
                channels[c][i] = sample;
                channels[c + 2][i] = replacing ? 0.0f : 0.25f;
            }
        const std::vector<float> inputCopy[2] = {channels[0], channels[1]};
        // In place, the outputs are the input channels themselves, and channels 2 and 3 are only
        // checked for their sentinels.
        const size_t firstOutput = inPlace ? 0 : 2;
        float* inputs[2] = {channels[0].data(), channels[1].data()};
        float* outputs[2] = {channels[firstOutput].data(), channels[firstOutput + 1].data()};
        (replacing ? aeffect->processReplacing : aeffect->process)(aeffect, inputs, outputs, frames);
        for (const auto& channel : channels)
            for (size_t i = length; i < channel.size(); ++i)
                require(std::bit_cast<uint32_t>(channel[i]) == kSentinel);
        // Separate inputs must come back untouched. Comparing bytes also works for NaN samples and
        // tells 0.0 from -0.0.
        if (!inPlace)
            for (size_t c = 0; c < 2; ++c)
                require(std::memcmp(channels[c].data(), inputCopy[c].data(), length * sizeof(float)) == 0);
        if (!unsound)
            for (size_t c = firstOutput; c < firstOutput + 2; ++c)
                require(std::all_of(channels[c].begin(), channels[c].begin() + static_cast<ptrdiff_t>(length),
                                    [](float s) { return std::isfinite(s); }));
    }

    Bytes& in;
    AEffect* aeffect = nullptr;
    // The last non-empty chunk fetched; while it is empty, setChunk builds its bytes from the
    // input alone.
    std::vector<uint8_t> chunk;
    bool chunkIsProgram = false;
    // Set once the host gave a parameter an unsound value or fed non-finite
    // input: from then on output may be anything but a fault.
    bool unsound = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer calls this many times in one process, so the host's state is rebuilt before the
    // effect exists and can ask for it.
    hostState = {};
    hostState.time.sampleRate = 44100.0;
    hostState.time.tempo = 120.0;
    hostState.time.flags = kVstTempoValid;
    Bytes in(data, size);
    Session session(in);
    // Each step takes at least one byte, so the loop ends with the data; the cap of 200 bounds the
    // time a long input can take.
    for (int steps = 0; !in.empty() && steps < 200; ++steps)
        session.step();
    session.recover();
    session.close();
    return 0;
}
