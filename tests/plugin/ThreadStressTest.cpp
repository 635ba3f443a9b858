// Threads hammer parameters, program changes, MIDI and chunk loads while
// another processes audio. Run under ThreadSanitizer it proves the audio
// thread never reads a half-made engine change or a half-loaded bank; in
// every build it checks that the output stays finite, which a filter caught
// between a type change and its coefficients would not.
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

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

// The bank's bytes from its programs on, leaving out the current program index.
std::vector<uint8_t> programsOf(const std::vector<uint8_t>& chunk)
{
    return std::vector<uint8_t>(chunk.begin() + 36, chunk.end());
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
