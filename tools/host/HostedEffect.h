// A VST 2 effect loaded from its binary and driven only through `main` and
// the AEffect record, as a host drives it. Records what the effect asks of
// the host (automation, MIDI requests, time queries).
#pragma once

#include "AEffect.h"
#include "PluginLibrary.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AutomationEvent {
    int32_t index;
    float value;
};

// audioMasterAutomate, audioMasterBeginEdit or audioMasterEndEdit; a value
// only with the first.
struct EditRequest {
    int32_t opcode;
    int32_t index;
    float value;
    bool operator==(const EditRequest&) const = default;
};

class HostedEffect {
public:
    // Null with a reason in `error` when the binary has no usable entry or
    // the entry makes no effect. `hostVersion` is what audioMasterVersion answers.
    static std::unique_ptr<HostedEffect> load(const std::string& path, std::string& error,
                                              intptr_t hostVersion = 2400);
    ~HostedEffect(); // closes the effect (effClose), then the library
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    AEffect& record() { return *effect; }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    void setParameter(int32_t index, float value) { effect->setParameter(effect, index, value); }
    float getParameter(int32_t index) { return effect->getParameter(effect, index); }
    std::string parameterName(int32_t index) { return text(effGetParamName, index); }
    std::string parameterLabel(int32_t index) { return text(effGetParamLabel, index); }
    std::string parameterDisplay(int32_t index) { return text(effGetParamDisplay, index); }
    std::string programName() { return text(effGetProgramName, 0); }
    std::string programNameIndexed(int32_t index);
    bool canDo(const std::string& capability);

    void resume() { dispatch(effMainsChanged, 0, 1); }
    void suspend() { dispatch(effMainsChanged, 0, 0); }
    void processReplacing(float** inputs, float** outputs, int32_t frames);
    void process(float** inputs, float** outputs, int32_t frames);
    // Delivers MIDI messages of up to three bytes each, in order, in one event list.
    void sendMidi(const std::vector<std::array<unsigned char, 3>>& messages, int32_t deltaFrames = 0);

    // Tempo the host reports; a tempo of 0 or less makes it report no time information.
    void setTempo(double bpm) { tempo = bpm; }

    const std::vector<AutomationEvent>& automation() const { return automationEvents; }
    // The automation with the edit gestures around it, in the order they came.
    const std::vector<EditRequest>& edits() const { return editRequests; }
    void clearAutomation()
    {
        automationEvents.clear();
        editRequests.clear();
    }
    // Runs when the effect gives the host time (audioMasterIdle), which an
    // editor does from inside its mouse tracking loops.
    void setIdleHandler(std::function<void()> handler) { idleHandler = std::move(handler); }
    int wantMidiRequests() const { return wantMidiCount; }
    int timeQueries() const { return timeQueryCount; }

private:
    HostedEffect() = default;
    std::string text(int32_t opcode, int32_t index);
    static intptr_t VSTCALLBACK hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                             void* ptr, float opt);
    intptr_t answer(int32_t opcode, int32_t index, intptr_t value, float opt);

    std::unique_ptr<PluginLibrary> library;
    AEffect* effect = nullptr;
    intptr_t hostVersion = 2400;
    double tempo = 120.0;
    VstTimeInfo timeInfo{};
    std::vector<AutomationEvent> automationEvents;
    std::vector<EditRequest> editRequests;
    std::function<void()> idleHandler;
    int wantMidiCount = 0;
    int timeQueryCount = 0;
};
