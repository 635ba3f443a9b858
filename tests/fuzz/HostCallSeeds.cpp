// Writes the seed corpus of host_call_fuzzer: realistic host sessions in its
// input's terms. Open, sample rate and block size, resume, parameters,
// blocks, a program change, a chunk got and set back, the editor opened,
// idled and closed, suspend; close follows every input by itself.
#include "AEffect.h"
#include "ParameterIndex.h"
#include "SeedCorpus.h"

#include <vector>

namespace {

// The fuzzer's steps, spelled out: a first byte picks the step, then its
// arguments as the fuzzer reads them.
class SessionBytes {
public:
    // Index and value below 200 are taken as they are, less four.
    SessionBytes& dispatch(int32_t opcode, int index = 0, int value = 0, int optByte = 0)
    {
        add({0, static_cast<uint8_t>(opcode), small(index), small(value), static_cast<uint8_t>(optByte)});
        return *this;
    }
    SessionBytes& sampleRate() { return dispatch(effSetSampleRate, 0, 0, 139); } // 44100 from the float table
    SessionBytes& parameter(int32_t index, int valueByte) // valueByte / 127
    {
        add({3, 0, static_cast<uint8_t>(index), static_cast<uint8_t>(valueByte)});
        return *this;
    }
    SessionBytes& block(int frames, bool replacing) // frames < 160
    {
        add({5, static_cast<uint8_t>(frames), static_cast<uint8_t>(replacing ? 1 : 0), 1}); // a sine
        return *this;
    }
    SessionBytes& getChunk(bool program)
    {
        add({0, effGetChunk, small(program ? 1 : 0), small(0), 0});
        return *this;
    }
    SessionBytes& setSavedChunk() // unchanged: no bit flips, no resize
    {
        add({0, effSetChunk, small(0), small(0), 0, 1, 0, 0, 255});
        return *this;
    }
    SessionBytes& note(int channel, int key)
    {
        add({7, 1, 1, small(0), static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), 100, 0});
        return *this;
    }
    SessionBytes& editor(int32_t opcode)
    {
        if (opcode == effEditOpen)
            add({9, 0});
        else
            add({9, 1, static_cast<uint8_t>(opcode == effEditIdle ? 1 : 0)});
        return *this;
    }
    const std::vector<uint8_t>& data() const { return bytes; }

private:
    static uint8_t small(int v) { return static_cast<uint8_t>(v + 4); }
    void add(std::initializer_list<uint8_t> more) { bytes.insert(bytes.end(), more); }
    std::vector<uint8_t> bytes;
};

SessionBytes opened(int blockSize)
{
    SessionBytes s;
    s.sampleRate().dispatch(effSetBlockSize, 0, blockSize).dispatch(effMainsChanged, 0, 1);
    return s;
}

bool write(const std::filesystem::path& path, const SessionBytes& session)
{
    return writeSeed(path, session.data());
}

} // namespace

bool writeSeeds(const std::filesystem::path& directory)
{

    SessionBytes playback = opened(128);
    playback.parameter(kCutoff, 40).parameter(kReso, 90).parameter(kFilterType, 0).block(128, true).block(128, true);
    playback.dispatch(effSetProgram, 0, 3).block(128, true).parameter(kLfoAmount, 100).block(100, true);
    playback.dispatch(effMainsChanged, 0, 0);

    SessionBytes state = opened(64);
    state.parameter(kCutoff2, 20).block(64, true).getChunk(false).dispatch(effSetProgram, 0, 7).block(64, true);
    state.setSavedChunk().block(64, true).getChunk(true).setSavedChunk().block(64, false);
    state.dispatch(effMainsChanged, 0, 0);

    SessionBytes editing = opened(32);
    editing.editor(effEditOpen).dispatch(effEditGetRect).editor(effEditIdle).parameter(kGain, 60).block(32, true);
    editing.editor(effEditIdle).dispatch(effGetParamDisplay, kCutoff).dispatch(effGetProgramName).editor(effEditClose);
    editing.dispatch(effMainsChanged, 0, 0);

    SessionBytes midi = opened(150);
    midi.note(0, 60).block(150, true).note(1, 72).block(150, true).note(14, 40).block(150, true);
    midi.dispatch(effMainsChanged, 0, 0);

    const bool written = write(directory / "playback", playback) && write(directory / "state", state) &&
                         write(directory / "editing", editing) && write(directory / "midi", midi);
    return written;
}
