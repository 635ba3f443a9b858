// Threads hammer parameters, program changes, MIDI and chunk loads, and a
// user works the open editor, while another thread processes audio. Run
// under ThreadSanitizer it proves the audio thread never reads a half-made
// engine change or a half-loaded bank, and no thread a byte another writes
// without an atomic access (program names included); in every build
// it checks that the output stays finite, which a filter caught between a
// type change and its coefficients would not.
#include "DualFilterEditor.h"
#include "FakeHost.h"
#include "MouseButtons.h"
#include "PanelLayout.h"
#include "platform/headless/HeadlessWindow.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// Long enough for a hundred rounds at the panel and a dozen reopenings under
// ThreadSanitizer on a small machine.
constexpr std::chrono::seconds kEditorStressTime{8};
constexpr int kPresetGridRow = 11;

std::vector<uint8_t> bankChunk(DualFilter& effect)
{
    void* data = nullptr;
    const int32_t size = effect.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// A bank whose 16 programs all hold `cutoff`, `type` and `name`.
std::vector<uint8_t> uniformBank(float cutoff, float type, const char* name)
{
    auto effect = FakeHost::makeEffect();
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        storeValue(effect->program(p), kParameters[kCutoff], cutoff);
        storeValue(effect->program(p), kParameters[kFilterType], type);
        setProgramNameText(effect->program(p), name);
    }
    return bankChunk(*effect);
}

// The bank's programs: the bytes after its header (which holds the current
// program index and a checksum).
std::vector<uint8_t> programsOf(const std::vector<uint8_t>& chunk)
{
    const uint32_t headerSize = chunk[20] | chunk[21] << 8 | chunk[22] << 16;
    return std::vector<uint8_t>(chunk.begin() + headerSize, chunk.end());
}

void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// `chunk` as a later build might write it, each program followed by
// `padding` bytes of fields this build passes over: nearly 1 MiB to check
// and copy, so a load takes a while.
std::vector<uint8_t> paddedBank(const std::vector<uint8_t>& chunk, uint32_t padding)
{
    const uint32_t headerSize = chunk[20] | chunk[21] << 8;
    const uint32_t programSize = chunk[28] | chunk[29] << 8;
    std::vector<uint8_t> padded(chunk.begin(), chunk.begin() + headerSize);
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        const auto from = chunk.begin() + headerSize + p * programSize;
        padded.insert(padded.end(), from, from + programSize);
        padded.insert(padded.end(), padding, static_cast<uint8_t>(p));
    }
    putU32(padded, 12, static_cast<uint32_t>(padded.size()));
    putU32(padded, 28, programSize + padding);
    putU32(padded, 16, static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), padded.data() + 20,
                                                    static_cast<uInt>(padded.size() - 20))));
    return padded;
}

} // namespace

TEST(ThreadStress, ParameterProgramAndMidiChangesDuringProcessing)
{
    auto effect = FakeHost::makeEffect();
    effect->resume();
    std::atomic<bool> running{true};
    std::atomic<bool> allFinite{true};

    std::thread audio([&] {
        std::vector<float> inLeft(256), inRight(256), outLeft(256), outRight(256);
        float* inputs[2] = {inLeft.data(), inRight.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        uint32_t noise = 1;
        int blocks = 0;
        while (running.load() || blocks < 200) {
            for (size_t i = 0; i < inLeft.size(); ++i) {
                noise = noise * 1664525u + 1013904223u;
                inLeft[i] = inRight[i] = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
            }
            effect->processReplacing(inputs, outputs, 256);
            for (float s : outLeft)
                if (!std::isfinite(s))
                    allFinite.store(false);
            ++blocks;
        }
    });

    std::thread automation([&] {
        for (int round = 0; round < 4000; ++round) {
            const auto index = static_cast<int32_t>(round % 34);
            float value = static_cast<float>(round % 17) / 16.0f;
            if (index == kFilterType || index == kFilterType2)
                value = static_cast<float>(round % 15);
            effect->setParameter(index, value);
            effect->getParameter(index);
        }
    });

    std::thread programsAndMidi([&] {
        for (int round = 0; round < 1500; ++round) {
            effect->setProgram(round % 16);
            VstMidiEvent note{};
            note.type = kVstMidiType;
            note.midiData[0] = static_cast<char>(round % 3 == 0 ? 0xB0 : 0x90);
            note.midiData[1] = static_cast<char>(round % 3 == 0 ? 16 : round % 128);
            note.midiData[2] = 100;
            VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&note), nullptr}};
            effect->processEvents(&events);
            effect->copyProgramToBuffer(round % 16);
            effect->pasteProgramFromBuffer((round + 5) % 16);
        }
    });

    automation.join();
    programsAndMidi.join();
    running.store(false);
    audio.join();
    EXPECT_TRUE(allFinite.load());
}

// A host loads chunks on its own thread while the audio thread processes and
// takes MIDI program changes and program automation: the audio thread defers
// its changes rather than wait or read a half-copied bank, and the bank ends
// exactly as the last chunk left it.
TEST(ThreadStress, ChunkLoadsDuringProcessingAndProgramChanges)
{
    const std::vector<uint8_t> banks[2] = {uniformBank(0.2f, 3.0f, "First"), uniformBank(0.8f, 11.0f, "Second")};
    auto effect = FakeHost::makeEffect();
    effect->resume();
    std::atomic<bool> running{true};
    std::atomic<bool> allFinite{true};

    std::thread audio([&] {
        std::vector<float> in(128, 0.25f), outLeft(128), outRight(128);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        for (int block = 0; running.load() || block < 200; ++block) {
            VstMidiEvent note{};
            note.type = kVstMidiType;
            note.midiData[0] = static_cast<char>(0x9E); // channel 15: program changes
            note.midiData[1] = static_cast<char>(36 + block % 16);
            note.midiData[2] = 100;
            VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&note), nullptr}};
            effect->processEvents(&events);
            effect->setParameter(kPresetSelect, static_cast<float>(block % 16) / 15.0f);
            effect->processReplacing(inputs, outputs, 128);
            for (float s : outLeft)
                if (!std::isfinite(s))
                    allFinite.store(false);
        }
    });

    std::thread host([&] {
        for (int round = 0; round < 400; ++round) {
            std::vector<uint8_t> chunk = banks[round % 2];
            EXPECT_EQ(effect->setChunk(chunk.data(), static_cast<int32_t>(chunk.size()), false), 1);
        }
    });

    host.join();
    running.store(false);
    audio.join();
    EXPECT_TRUE(allFinite.load());
    EXPECT_EQ(programsOf(bankChunk(*effect)), programsOf(banks[1]));
}

// A program change that comes from another thread while the host loads a
// chunk (a MIDI program change on the audio thread) is applied after the
// load, program 0 included: the chunk's own program does not undo it.
TEST(ThreadStress, ProgramChangeDuringAChunkLoadIsAppliedAfterIt)
{
    auto source = FakeHost::makeEffect();
    source->setProgram(7);
    std::vector<uint8_t> bank = paddedBank(bankChunk(*source), 60000);
    ASSERT_LT(bank.size(), 1u << 20);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto effect = FakeHost::makeEffect();
        effect->setProgram(3);
        std::atomic<bool> loading{false};
        std::thread midi([&] {
            while (!loading.load())
                std::this_thread::yield();
            // Well inside the load, which checks and copies nearly 1 MiB.
            std::this_thread::sleep_for(std::chrono::microseconds(20 + 10 * round));
            effect->setProgram(0);
        });
        loading.store(true);
        EXPECT_EQ(effect->setChunk(bank.data(), static_cast<int32_t>(bank.size()), false), 1);
        midi.join();
        EXPECT_EQ(effect->getProgram(), 0);
    }
}

namespace {

// A block of MIDI: notes for both cutoffs, the mod wheel and brightness, an
// LFO restart and a program change on channel 15.
struct MidiBlock {
    VstMidiEvent messages[6]{};
    struct {
        int32_t numEvents = 6;
        intptr_t reserved = 0;
        VstEvent* events[6];
    } list;

    explicit MidiBlock(int block)
    {
        const unsigned char bytes[6][3] = {
            {0x90, static_cast<unsigned char>(block % 128), 100},
            {0x91, static_cast<unsigned char>((block * 7) % 128), 90},
            {0xB0, 1, static_cast<unsigned char>(block % 127 + 1)},
            {0xB0, 74, static_cast<unsigned char>((block * 3) % 127 + 1)},
            {0xB0, 16, 127},
            {0x9E, static_cast<unsigned char>(36 + (block / 5) % 16), 100},
        };
        for (int i = 0; i < 6; ++i) {
            messages[i].type = kVstMidiType;
            for (int b = 0; b < 3; ++b)
                messages[i].midiData[b] = static_cast<char>(bytes[i][b]);
            list.events[i] = reinterpret_cast<VstEvent*>(&messages[i]);
        }
    }
    VstEvents* events() { return reinterpret_cast<VstEvents*>(&list); }
};

CPoint centreOf(const CView* view)
{
    const CRect& r = view->getViewSize();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// One round of a user at the open panel: drags a knob, clicks a button or a
// sync cell, picks a program on the grid, and lets the editor draw.
void useThePanel(DualFilterEditor& editor, int round)
{
    auto& mouse = *static_cast<HeadlessWindow*>(editor.getFrame()->getPlatformWindow());
    const PanelControl& row = kPanelControls[static_cast<size_t>(round) % std::size(kPanelControls)];
    const CView* control = editor.panelControl(static_cast<int>(&row - kPanelControls));
    const CPoint at = centreOf(control);
    switch (row.kind) {
    case PanelControlKind::knob:
    case PanelControlKind::freeEnvelope:
        mouse.scriptMouse(kLButton, at);
        mouse.scriptMouse(kLButton, {at.x + 3, at.y - (round % 40) + 20});
        mouse.scriptMouse(0, {at.x + 3, at.y - (round % 40) + 20});
        break;
    case PanelControlKind::onOffButton:
    case PanelControlKind::gridSwitch:
    case PanelControlKind::clickArea:
        if (row.tag != kLoadTag && row.tag != kSaveTag)
            mouse.scriptClick(at);
        break;
    default: {
        // A program name on the grid: 4 columns of 4, 135 and 16 pixels apart.
        const CRect& grid = editor.panelControl(kPresetGridRow)->getViewSize();
        const int slot = round % kNumPrograms;
        mouse.scriptClick({grid.left + (slot / 4) * 135 + 50, grid.top + (slot % 4) * 16 + 7});
        break;
    }
    }
    editor.idle();
}

} // namespace

// The editor's thread uses the open panel, loads chunks, renames and pastes
// programs and now and then closes and reopens the editor, while a host
// thread automates every parameter and the audio thread processes with MIDI
// notes, controllers and program changes. Under ThreadSanitizer: no race; in
// every build: the output stays finite.
TEST(ThreadStress, OpenEditorAutomationAndAudioTogether)
{
    const std::vector<uint8_t> banks[2] = {uniformBank(0.3f, 5.0f, "Third"), uniformBank(0.7f, 13.0f, "Fourth")};
    auto effect = FakeHost::makeEffect();
    auto* editor = static_cast<DualFilterEditor*>(effect->getEditor());
    ASSERT_TRUE(editor->open(nullptr));
    effect->resume();
    const auto end = std::chrono::steady_clock::now() + kEditorStressTime;
    std::atomic<bool> running{true};
    std::atomic<bool> allFinite{true};
    std::atomic<int> blocks{0}, automations{0}, guiRounds{0}, reopenings{0};

    std::thread audio([&] {
        std::vector<float> inLeft(256), inRight(256), outLeft(256), outRight(256);
        float* inputs[2] = {inLeft.data(), inRight.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        uint32_t noise = 7;
        for (int block = 0; running.load(); ++block) {
            for (size_t i = 0; i < inLeft.size(); ++i) {
                noise = noise * 1664525u + 1013904223u;
                inLeft[i] = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
                inRight[i] = -inLeft[i];
            }
            MidiBlock midi(block);
            effect->processEvents(midi.events());
            if (block % 2)
                effect->processReplacing(inputs, outputs, 256);
            else
                effect->process(inputs, outputs, 256);
            for (size_t i = 0; i < outLeft.size(); ++i)
                if (!std::isfinite(outLeft[i]) || !std::isfinite(outRight[i]))
                    allFinite.store(false);
            blocks.store(block + 1);
        }
    });

    std::thread automation([&] {
        for (int round = 0; running.load(); ++round) {
            const auto index = static_cast<int32_t>(round % kNumParams);
            float value = static_cast<float>((round * 7) % 23) / 22.0f;
            if (index == kFilterType || index == kFilterType2)
                value = static_cast<float>(round % 15);
            effect->setParameter(index, value);
            effect->getParameter(index);
            automations.store(round + 1);
            // A pass over every parameter, then a breath: flat out, this
            // thread would starve the editor's on a small machine.
            if (index == kNumParams - 1)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    int round = 0;
    while (std::chrono::steady_clock::now() < end) {
        useThePanel(*editor, round);
        if (round % 5 == 1) {
            const std::vector<uint8_t>& bank = banks[(round / 5) % 2];
            std::vector<uint8_t> chunk = bank;
            EXPECT_EQ(effect->setChunk(chunk.data(), static_cast<int32_t>(chunk.size()), false), 1);
            void* data = nullptr;
            effect->getChunk(&data, true);
        }
        if (round % 5 == 3) {
            char name[] = "Renamed";
            effect->setProgramName(name);
            editor->presetMenuChosen(round % kNumPrograms, PresetMenuEntry::copy);
            editor->presetMenuChosen((round + 3) % kNumPrograms, PresetMenuEntry::paste);
        }
        if (round % 8 == 7) {
            editor->close();
            editor->idle();
            ASSERT_TRUE(editor->open(nullptr));
            reopenings.fetch_add(1);
        }
        guiRounds.store(++round);
    }
    running.store(false);
    audio.join();
    automation.join();
    editor->close();
    EXPECT_TRUE(allFinite.load());
    std::printf("3 threads, %lld s: %d audio blocks, %d parameter changes, %d panel rounds, %d reopenings\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kEditorStressTime).count()),
                blocks.load(), automations.load(), guiRounds.load(), reopenings.load());
}
