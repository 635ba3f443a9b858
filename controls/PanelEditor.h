// What the panel's own controls ask of the editor that owns them. The editor
// is every control's listener; a control finds this interface through its
// listener, so the controls can be tested with a stand-in editor.
#pragma once

#include <cstdint>

class CView;

// The entries of a preset slot's menu, top to bottom.
enum class PresetMenuEntry : int32_t { copy, paste, loadFile, saveFile };

class PanelEditor {
public:
    // A transient view (a pop-up) over the panel for the length of one press.
    // addPopupView takes the caller's reference; removePopupView takes the
    // view out of the frame and releases it.
    virtual void addPopupView(CView* view) = 0;
    virtual void removePopupView(CView* view) = 0;

    // Free envelope: the column (from the drawing's left edge) at which curve 1
    // was last sampled, and the column at which the drawing last put its marker.
    virtual int32_t freeEnvColumn() const = 0;
    virtual int32_t markerColumn() const = 0;
    virtual void setMarkerColumn(int32_t column) = 0;
    // A painted point (curve 0 or 1, entry 0 to 199) into the current
    // program; the effect samples both curves afresh.
    virtual void storeCurvePoint(int32_t curve, int32_t entry, int32_t value) = 0;

    // A preset slot's menu entry was chosen.
    virtual void presetMenuChosen(int32_t slot, PresetMenuEntry entry) = 0;

protected:
    ~PanelEditor() = default;
};
