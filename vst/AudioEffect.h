// The host kit's effect base: owns the AEffect record the host sees, turns
// record calls and dispatcher opcodes into virtual operations, and wraps the
// calls the effect makes to the host.
#pragma once

#include "AEffEditor.h"
#include "AEffect.h"

#include <atomic>

// Hosts hold the address of cEffect, so the setters for IDs, channel counts and flags write
// straight into that member and are visible through the record at once. The virtual methods have
// do-nothing defaults; an effect overrides the ones it supports.
class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
    virtual ~AudioEffect();
    // A copy would carry its own cEffect at another address, while the host would still be calling
    // through the first one.
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &cEffect; }

    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    // The defaults leave the output buffers as they found them, so an effect that declares
    // canProcessReplacing has to override processReplacing.
    virtual void process(float**, float**, int32_t) {}
    virtual void processReplacing(float**, float**, int32_t) {}

    virtual void setParameter(int32_t, float) {}
    virtual float getParameter(int32_t) { return 0.0f; }
    // Applies the value and reports it to the host, which records it as automation.
    virtual void setParameterAutomated(int32_t index, float value);

    // Relaxed ordering keeps the number itself whole across threads but publishes nothing else. An
    // override that also loads the program's values must synchronise those itself. The number is
    // not checked against numPrograms here.
    virtual void setProgram(int32_t program) { curProgram.store(program, std::memory_order_relaxed); }
    virtual int32_t getProgram() { return curProgram.load(std::memory_order_relaxed); }
    virtual void setProgramName(char*) {}
    // Ends the caller's buffer with an empty string; the three parameter text defaults below leave
    // theirs untouched.
    virtual void getProgramName(char* name) { *name = 0; }
    virtual void getParameterLabel(int32_t, char*) {}
    virtual void getParameterDisplay(int32_t, char*) {}
    virtual void getParameterName(int32_t, char*) {}
    virtual float getVu() { return 0.0f; }
    // An override must call this one or store the rate itself, or getSampleRate keeps returning
    // the old rate.
    virtual void setSampleRate(float newRate) { sampleRate = newRate; }
    virtual void setBlockSize(int32_t newSize) { blockSize = newSize; }
    virtual int32_t getChunk(void**, bool) { return 0; }
    virtual int32_t setChunk(void*, int32_t, bool) { return 0; }

    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }
    AEffEditor* getEditor() const { return editor; }

    void setEditor(AEffEditor* newEditor);
    void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
    void setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
    void hasVu(bool state = true) { setFlag(effFlagsHasVu, state); }
    void canMono(bool state = true) { setFlag(effFlagsCanMono, state); }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }

    intptr_t getMasterVersion();
    void masterIdle();

protected:
    void setFlag(int32_t flag, bool state);
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);

    audioMasterCallback audioMaster;
    // Null until setEditor supplies one, so users of the pointer test it first.
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t numPrograms;
    int32_t numParams;
    std::atomic<int32_t> curProgram{0};
    // Zeroed at the start, and alive exactly as long as this object: a pointer from getAeffect
    // must not outlive it.
    AEffect cEffect{};
};
