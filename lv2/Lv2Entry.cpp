// The library's only export: the descriptor hosts find through lv2_descriptor.
#include "Lv2Effect.h"
#include "Lv2Uris.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstring>

namespace {

// The handle is the Lv2Effect pointer that instantiate() gave the host, so the cast must name that
// same type.
Lv2Effect& instanceOf(LV2_Handle handle)
{
    return *static_cast<Lv2Effect*>(handle);
}

// release() hands the instance to the host, which owns it until cleanup(). When create() returns
// null, release() gives null too, which LV2 takes as a failed instantiation.
LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const* features)
{
    // The effect works at 44100 Hz whatever the host's rate, as its VST 2 build does.
    return Lv2Effect::create(features).release();
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    instanceOf(handle).connectPort(port, data);
}

void activate(LV2_Handle handle)
{
    instanceOf(handle).activate();
}

void run(LV2_Handle handle, uint32_t frames)
{
    instanceOf(handle).run(frames);
}

void deactivate(LV2_Handle) {}

// Takes back the ownership that instantiate() gave away; the handle is invalid afterwards.
void cleanup(LV2_Handle handle)
{
    delete static_cast<Lv2Effect*>(handle);
}

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*)
{
    return instanceOf(handle).save(store, state);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*)
{
    return instanceOf(handle).restore(retrieve, state);
}

const LV2_State_Interface kStateInterface = {save, restore};

const void* extensionData(const char* uri)
{
    // The text is compared, not the pointer, as the host passes its own string; null means the
    // extension is not offered.
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &kStateInterface : nullptr;
}

const LV2_Descriptor kDescriptor = {kPluginUri, instantiate, connectPort, activate, run, deactivate, cleanup,
                                    extensionData};

} // namespace

// Hosts count up from 0 until they get null, so index 1 ends the list.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}
