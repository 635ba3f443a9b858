// The plug-in's editor: the 610 x 260 panel of 62 controls and the listener
// of every control. It shows what the effect publishes (PanelSnapshot), read
// at its idle on the host's UI thread, and changes the effect only through
// PanelEffect. It lives as long as the effect; only its window comes and goes.
#pragma once

#include "AEffGUIEditor.h"
#include "CControlListener.h"
#include "FileChooser.h"
#include "PanelBitmaps.h"
#include "PanelEditor.h"
#include "PanelEffect.h"
#include "PanelLayout.h"
#include "PanelPixelsRequest.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CControl;
class CFilterTypeDisplay;
class CFreeEnvelopeControl;
class CParamDisplay;
class CPresetGrid;
class CVuMeter;

class DualFilterEditor : public AEffGUIEditor,
                         public CControlListener,
                         public PanelEditor,
                         public PanelPictureSource {
public:
    // Becomes `host`'s editor; `effect` is the same effect's panel side.
    DualFilterEditor(AudioEffect* host, PanelEffect& effect);
    ~DualFilterEditor() override;

    bool open(void* systemWindow) override;
    void close() override;
    // Takes in what the effect changed, feeds the meters, then redraws.
    void idle() override;
    void valueChanged(CDrawContext* context, CControl* control) override;
    // Gestures of controls whose tags are parameters go to the effect.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

    bool isOpen() const { return frame != nullptr && controls[0] != nullptr; }

    // PanelEditor
    void addPopupView(CView* view) override;
    void removePopupView(CView* view) override;
    int32_t freeEnvColumn() const override;
    int32_t markerColumn() const override { return drawnMarkerColumn; }
    void setMarkerColumn(int32_t column) override { drawnMarkerColumn = column; }
    void storeCurvePoint(int32_t curve, int32_t entry, int32_t value) override;
    void presetMenuChosen(int32_t slot, PresetMenuEntry entry) override;

    // The dialog the Load and Save spots and the slots' file entries use;
    // the platform's unless a test puts another here.
    void setFileChooser(std::unique_ptr<FileChooser> chooser);

    // Copies the panel as the effect's state shows now into a record of the
    // panel's size; false if closed or the size differs.
    bool copyPanelPixels(PanelPixels& picture) override;

    // The control made from row `row` of the panel layout while open, else null.
    CView* panelControl(int row) const;

private:
    // Panel construction (PanelControls.cpp); throws std::bad_alloc if a part cannot be made.
    void buildPanel(void* systemWindow);
    CView* makeControl(const PanelControl& row);
    CControl* bindControl(CControl* control, const PanelControl& row);

    // The effect's snapshot onto the panel (PanelDisplay.cpp): what changed
    // since the last look, or everything.
    void showSnapshot(bool everything = false);
    void showParameter(int32_t index);
    void showFilterType(int unit, float value);
    void showProgramNames();
    void showCurves();

    // Program files (.fxp) and banks (.fxb), on the editor's thread only (PresetFileActions.cpp).
    FileChooser& chooser();
    void loadPresetFileInto(int32_t slot, BankLoad bankLoad);
    void saveProgramFile(int32_t slot);
    void tellUser(const std::string& text);

    PanelEffect& effect;
    PanelBitmaps bitmaps;
    int32_t drawnMarkerColumn = 0;

    std::array<CView*, kNumPanelControls> controls{};
    // By parameter: the control that changes it and the display that shows it.
    std::array<CControl*, kNumParams> controlOf{};
    std::array<CParamDisplay*, kNumParams> displayOf{};
    std::array<CFilterTypeDisplay*, kNumUnits> filterTypeDisplays{};
    std::array<CVuMeter*, 4> meters{};
    CFreeEnvelopeControl* freeEnvelope = nullptr;
    CPresetGrid* presetGrid = nullptr;

    // What the panel shows: the snapshot's counters and values last taken in.
    uint32_t seenValues = 0;
    uint32_t seenProgram = 0;
    uint32_t seenCurves = 0;
    uint32_t seenNames = 0;
    std::array<float, kNumParams> shownValues{};
    std::array<SyncedSpeed, kNumUnits> shownSyncs{};

    std::unique_ptr<FileChooser> fileChooser;
};
