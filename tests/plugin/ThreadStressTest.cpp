// Two threads hammer parameters, program changes and MIDI while a third
// processes audio. Run under ThreadSanitizer it proves the audio thread never
// reads a half-made engine change; in every build it checks that the output
// stays finite, which a filter caught between a type change and its
// coefficients would not.
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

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
