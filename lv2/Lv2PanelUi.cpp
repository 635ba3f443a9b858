/*
 * Builds the panel from what the host lists in its features: the plug-in instance and the parent
 * window are required, touch and resize are optional. create() looks these up, constructs the
 * object and opens the editor in the parent. A failure at any of these steps returns null, and the
 * unique_ptr destroys what was built so far.
 */
#include "Lv2PanelUi.h"

#include "Lv2Effect.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>
#include <new>

namespace {

void* featureData(const LV2_Feature* const* features, const char* uri)
{
    for (; features && *features; ++features)
        if ((*features)->URI && std::strcmp((*features)->URI, uri) == 0)
            return (*features)->data;
    return nullptr;
}

} // namespace

std::unique_ptr<Lv2PanelUi> Lv2PanelUi::create(const LV2_Feature* const* features, LV2UI_Write_Function write,
                                               LV2UI_Controller controller)
{
    // Instance access passes the plug-in's LV2_Handle, which is the Lv2Effect pointer made in
    // Lv2Entry.cpp.
    auto* instance = static_cast<Lv2Effect*>(featureData(features, LV2_INSTANCE_ACCESS_URI));
    void* parent = featureData(features, LV2_UI__parent);
    if (!instance || !parent)
        return nullptr;
    const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
    std::unique_ptr<Lv2PanelUi> ui(new (std::nothrow) Lv2PanelUi(instance->effect(), write, controller, touch));
    if (!ui || !ui->editor || !ui->editor->open(parent) || !ui->editor->isOpen())
        return nullptr;
    if (const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
        resize && resize->ui_resize) {
        ERect* rect = nullptr;
        ui->editor->getRect(&rect);
        resize->ui_resize(resize->handle, rect->right - rect->left, rect->bottom - rect->top);
    }
    return ui;
}

Lv2PanelUi::Lv2PanelUi(PanelEffect& instance, LV2UI_Write_Function write, LV2UI_Controller controller,
                       const LV2UI_Touch* touch)
    : panelEffect(instance, write, controller, touch)
{
    try {
        // No VST 2 host behind it: gestures go through the panel's effect.
        editor = std::make_unique<DualFilterEditor>(nullptr, panelEffect);
    } catch (const std::bad_alloc&) {
        // A constructor cannot return failure, so a null editor reports it; create() tests for
        // that before opening.
        editor.reset();
    }
}

// Members die in reverse order of declaration, so the editor goes before the panelEffect it was
// given.
Lv2PanelUi::~Lv2PanelUi() = default;
