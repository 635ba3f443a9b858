/*
 * Answers the opcodes that the extended base adds and passes the others on to
 * AudioEffect::dispatcher. Where an opcode has arguments, its case unpacks the untyped index,
 * value, ptr and opt for a virtual method or the editor, and folds the answer into an integer. The
 * request methods at the end go the other way, through callHost.
 */
#include "AudioEffectX.h"

namespace {

// A key's modifier bits come as a float; one that is no byte's value is no
// modifier (converting it would be undefined).
unsigned char modifierOf(float opt)
{
    // A NaN fails both comparisons and gives 0, as do -1 and 256; 255.9 is cut to 255.
    return opt >= 0.0f && opt < 256.0f ? static_cast<unsigned char>(opt) : 0;
}

} // namespace

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode) {
    case effProcessEvents:
        // Null is caught here, so an override of processEvents gets a non-null pointer from this
        // path.
        return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effGetNumProgramCategories:
        return 1;
    case effGetProgramNameIndexed:
        // The method takes value first and index second, the reverse of the dispatcher's own
        // order.
        return ptr ? (getProgramNameIndexed(static_cast<int32_t>(value), index, static_cast<char*>(ptr)) ? 1 : 0)
                   : 0;
    case effGetParameterProperties:
        return ptr ? (getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0) : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBlockSizeAndSampleRate:
        setBlockSizeAndSampleRate(static_cast<int32_t>(value), opt);
        return 0;
    case effCanDo:
        return ptr ? canDo(static_cast<char*>(ptr)) : 0;
    case effKeysRequired:
        return 1;
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
        if (editor) {
            // Only the low byte of value is kept: 257 would arrive as 1.
            VstKeyCode key{index, static_cast<unsigned char>(value), modifierOf(opt)};
            bool handled = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
            return handled ? 1 : 0;
        }
        return 0;
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effSetEditKnobMode:
        return editor ? (editor->setKnobMode(static_cast<int32_t>(value)) ? 1 : 0) : 0;
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

bool AudioEffectX::wantEvents(int32_t filter)
{
    return callHost(audioMasterWantMidi, 0, filter) != 0;
}

VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter)
{
    // The host answers with an address in an integer; 0 becomes a null pointer, which callers must
    // test for.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::beginEdit(int32_t index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(int32_t index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

bool AudioEffectX::updateDisplay()
{
    return callHost(audioMasterUpdateDisplay) != 0;
}
