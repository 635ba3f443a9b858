// The panel's way into the effect inside an LV2 UI. A parameter edit is
// written to its control port, so the host's port values stay the truth, and
// is applied to the instance at once as well: the plug-in applies only ports
// that change, and a program loaded since may have left the port at the very
// value the user picks. What has no port (programs, names, curves, files, the
// Link offset) goes to the instance the host shares through instance access.
#pragma once

#include "DualFilter.h"

#include <lv2/ui/ui.h>

class Lv2PanelEffect : public PanelEffect {
public:
    // `touch` may be null: the host then hears of no gestures.
    Lv2PanelEffect(PanelEffect& instance, LV2UI_Write_Function write, LV2UI_Controller controller,
                   const LV2UI_Touch* touch)
        : instance(instance), write(write), controller(controller), touch(touch)
    {
    }

    const PanelSnapshot& panelSnapshot() const override { return instance.panelSnapshot(); }
    void beginParameterEdit(int32_t index) override;
    void setParameterFromPanel(int32_t index, float value) override;
    void endParameterEdit(int32_t index) override;
    void setLinkOffset(float offset) override { instance.setLinkOffset(offset); }
    bool copyProgramToBuffer(int32_t slot) override { return instance.copyProgramToBuffer(slot); }
    bool pasteProgramFromBuffer(int32_t slot) override { return instance.pasteProgramFromBuffer(slot); }
    void renameProgram(int32_t slot, const char* name) override { instance.renameProgram(slot, name); }
    void setCurvePoint(int curve, int32_t entry, int32_t value) override
    {
        instance.setCurvePoint(curve, entry, value);
    }
    PresetFileResult loadPresetFile(const std::filesystem::path& path, int32_t slot, BankLoad bankLoad) override
    {
        return instance.loadPresetFile(path, slot, bankLoad);
    }
    PresetFileResult saveProgramFile(const std::filesystem::path& path, int32_t slot) override
    {
        return instance.saveProgramFile(path, slot);
    }

private:
    void touchPort(int32_t index, bool grabbed);

    PanelEffect& instance;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;
};
