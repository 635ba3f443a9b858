// The UI library's only export: the descriptor hosts find through lv2ui_descriptor.
#include "Lv2PanelUi.h"
#include "Lv2Uris.h"

#include "platform/x11/X11Window.h"

#include <lv2/ui/ui.h>

#include <cstdint>
#include <cstring>

namespace {

Lv2PanelUi& uiOf(LV2UI_Handle handle)
{
    return *static_cast<Lv2PanelUi*>(handle);
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    // The plug-in URI has to match because create() casts the host's instance handle to Lv2Effect,
    // which holds for this plug-in alone.
    if (!pluginUri || std::strcmp(pluginUri, kPluginUri) != 0 || !widget)
        return nullptr;
    std::unique_ptr<Lv2PanelUi> ui = Lv2PanelUi::create(features, write, controller);
    if (!ui)
        return nullptr;
    CFrame* frame = ui->panelEditor().getFrame();
    // The host embeds the panel by its X11 window id, so another kind of platform window gives
    // null here and the UI is refused; returning then destroys the opened panel.
    auto* window = dynamic_cast<X11Window*>(frame->getPlatformWindow());
    if (!window)
        return nullptr;
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<uintptr_t>(window->getWindow()));
    // From here the host owns the panel, until cleanup() deletes it.
    return ui.release();
}

void cleanup(LV2UI_Handle handle)
{
    delete static_cast<Lv2PanelUi*>(handle);
}

// The panel reads the effect at its idle; the ports' values need no answer.
void portEvent(LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {}

int idle(LV2UI_Handle handle)
{
    uiOf(handle).idle();
    // Zero asks the host to keep calling; a non-zero result would tell it that the UI was closed.
    return 0;
}

const LV2UI_Idle_Interface kIdleInterface = {idle};

const void* extensionData(const char* uri)
{
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface : nullptr;
}

const LV2UI_Descriptor kDescriptor = {kUiUri, instantiate, cleanup, portEvent, extensionData};

} // namespace

// Index 0 is the one UI here; null for any other index ends the host's search.
LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}
