// The host kit's extended effect base: MIDI events, capabilities, time
// information, gestures and the version 2 opcodes.
#pragma once

#include "AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
        : AudioEffect(audioMaster, numPrograms, numParams)
    {
    }

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    virtual int32_t processEvents(VstEvents*) { return 0; }
    virtual bool canParameterBeAutomated(int32_t) { return true; }
    virtual bool getProgramNameIndexed(int32_t, int32_t, char*) { return false; }
    // Fills the host's record (zeroed) when the parameter has properties to tell.
    virtual bool getParameterProperties(int32_t, VstParameterProperties*) { return false; }
    virtual int32_t canDo(char*) { return 0; }
    virtual void setBlockSizeAndSampleRate(int32_t newBlockSize, float newSampleRate)
    {
        blockSize = newBlockSize;
        sampleRate = newSampleRate;
    }
    virtual VstPlugCategory getPlugCategory() { return kPlugCategUnknown; }
    virtual int32_t getVstVersion() { return 2200; }
    // A plug-in's own requests beyond the standard; 0 for any it does not know.
    virtual intptr_t vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }

    // Asks the host for MIDI events.
    bool wantEvents(int32_t filter = 1);
    // The host's transport and tempo, or null if it has none to give.
    VstTimeInfo* getTimeInfo(int32_t filter);
    // Gesture start and end around a run of automation from one control.
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);
    // Tells the host that parameter values or names changed all at once.
    bool updateDisplay();
};
