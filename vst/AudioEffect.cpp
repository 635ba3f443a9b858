/*
 * Joins the C record that a host calls to a C++ effect object. The constructor fills the record
 * with the entry functions and stores the object's address in it; each entry gets the object back
 * from there and forwards the call, doing nothing or answering 0 if there is none. The dispatcher
 * turns opcodes into method calls, while callHost carries requests the other way. The record lives
 * inside the object, so effClose, which deletes the object, must be the host's last call.
 */
#include "AudioEffect.h"

#include <cstdint>

namespace {

AudioEffect* effectOf(AEffect* e)
{
    return e ? static_cast<AudioEffect*>(e->object) : nullptr;
}

intptr_t VSTCALLBACK dispatchEntry(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    AudioEffect* effect = effectOf(e);
    if (!effect)
        return 0;
    if (opcode == effClose) {
        // The host gives the effect up: it owns the record, so it goes too.
        effect->dispatcher(opcode, index, value, ptr, opt);
        delete effect;
        // The record e points to went with the object, so the answer is a constant and nothing may
        // be read from e any more.
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

void VSTCALLBACK processEntry(AEffect* e, float** inputs, float** outputs, int32_t frames)
{
    if (AudioEffect* effect = effectOf(e))
        effect->process(inputs, outputs, frames);
}

void VSTCALLBACK processReplacingEntry(AEffect* e, float** inputs, float** outputs, int32_t frames)
{
    if (AudioEffect* effect = effectOf(e))
        effect->processReplacing(inputs, outputs, frames);
}

void VSTCALLBACK setParameterEntry(AEffect* e, int32_t index, float value)
{
    if (AudioEffect* effect = effectOf(e))
        effect->setParameter(index, value);
}

float VSTCALLBACK getParameterEntry(AEffect* e, int32_t index)
{
    AudioEffect* effect = effectOf(e);
    return effect ? effect->getParameter(index) : 0.0f;
}

} // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams)
{
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
}

AudioEffect::~AudioEffect()
{
    // The effect owns its editor: one passed to setEditor must come from new and must not be
    // deleted elsewhere.
    delete editor;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    // The flag follows the pointer, so passing null also withdraws the editor from the host's
    // view.
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(int32_t flag, bool state)
{
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    // Without a host callback each request answers 0, so getMasterVersion then returns 0 as well.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(int32_t index, float value)
{
    // The effect takes the value before the host hears of it, so a host that reads the parameter
    // back during the callback finds it already set.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

intptr_t AudioEffect::getMasterVersion()
{
    return callHost(audioMasterVersion);
}

void AudioEffect::masterIdle()
{
    callHost(audioMasterIdle);
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 0;
    case effSetProgram:
        // Checked at full pointer width before the cast: on a 64-bit target 4294967296 would
        // otherwise shrink to program 0. Numbers out of range are ignored.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<int32_t>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text)
            setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text)
            getProgramName(text);
        return 0;
    case effGetParamLabel:
        if (text)
            getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text)
            getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text)
            getParameterName(index, text);
        return 0;
    case effGetVu:
        // Scales the level to an integer and drops the fraction: 1.0 gives 32767 and 0.5 gives
        // 16383.
        return static_cast<intptr_t>(getVu() * 32767.0f);
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<int32_t>(value));
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        if (editor && ptr)
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        return 0;
    case effEditOpen:
        return editor ? (editor->open(ptr) ? 1 : 0) : 0;
    case effEditClose:
        if (editor)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor)
            editor->idle();
        return 0;
    case effGetChunk:
        // Here ptr receives the address of the data and the return value is its size. A non-zero
        // index asks for the current program, zero for the bank.
        return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        // A size the interface's 32 bits cannot hold is no size: cut down, it
        // could claim bytes the host never gave.
        return ptr && value > 0 && value <= INT32_MAX ? setChunk(ptr, static_cast<int32_t>(value), index != 0) : 0;
    default:
        // Zero tells the host that the opcode is not supported. This includes effProcessEvents and
        // effGetVstVersion, unless they are handled before the call gets here.
        return 0;
    }
}
