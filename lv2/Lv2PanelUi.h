// The panel as an LV2 UI: the VST 2 build's editor, opened in the host's
// parent window, changing the plug-in instance through Lv2PanelEffect. It
// needs the instance itself (instance access): the panel reads what the
// effect publishes and works on its programs, which no port carries. A host
// without it shows its own controls for the ports instead.
#pragma once

#include "DualFilterEditor.h"
#include "Lv2PanelEffect.h"

#include <lv2/ui/ui.h>

#include <memory>

class Lv2PanelUi {
public:
    // Null without the instance or the parent window among the features, or
    // if the panel cannot be opened.
    static std::unique_ptr<Lv2PanelUi> create(const LV2_Feature* const* features, LV2UI_Write_Function write,
                                              LV2UI_Controller controller);
    ~Lv2PanelUi();

    // The host's idle: the editor takes in what the effect changed and redraws.
    void idle() { editor->idle(); }
    DualFilterEditor& panelEditor() { return *editor; }

private:
    Lv2PanelUi(PanelEffect& instance, LV2UI_Write_Function write, LV2UI_Controller controller,
               const LV2UI_Touch* touch);

    Lv2PanelEffect panelEffect;
    std::unique_ptr<DualFilterEditor> editor;
};
