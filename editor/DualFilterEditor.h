// The plug-in's editor: the 610 x 260 panel of 62 controls, the listener of
// every control, and the binding between controls and parameters both ways.
// It lives as long as the effect; only its window comes and goes.
#pragma once

#include "AEffGUIEditor.h"
#include "CControlListener.h"
#include "FileChooser.h"
#include "PanelEditor.h"
#include "PanelLayout.h"
#include "ParameterIndex.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>

class CControl;
class CFilterTypeDisplay;
class CFreeEnvelopeControl;
class CParamDisplay;
class CPresetGrid;
class CVuMeter;
class DualFilter;
struct PanelPixels;

class DualFilterEditor : public AEffGUIEditor, public CControlListener, public PanelEditor {
public:
    explicit DualFilterEditor(DualFilter* effect);
    ~DualFilterEditor() override;

    bool open(void* systemWindow) override;
    void close() override;
    // Feeds the meters, then redraws what changed.
    void idle() override;
    // The effect reports every parameter change here, from any thread; the
    // controls only take values and are drawn later, on the editor's thread.
    void setParameter(int32_t index, float value) override;
    void valueChanged(CDrawContext* context, CControl* control) override;

    // True while the panel exists.
    bool isOpen() const { return controlsReady.load(std::memory_order_seq_cst); }

    // The gains the free envelope gives units 1 and 2 (the effect samples them).
    float freeEnvGain1() const;
    float freeEnvGain2() const;
    void sampleFreeEnv1(float position);
    void sampleFreeEnv2(float position);

    // What the effect shows on the panel while it is open; any thread.
    void selectProgramEntry(int32_t program);
    void showProgram(int32_t program);
    void showSyncedSpeed(int unit, float cycle);
    // After a paste into the slot: its name, and the program list drawn at once.
    void showPastedProgram(int32_t program);
    // Every program's name, after the whole bank was replaced; any thread.
    void showProgramNames();

    // PanelEditor
    void addPopupView(CView* view) override;
    void removePopupView(CView* view) override;
    int32_t freeEnvColumn() const override;
    int32_t markerColumn() const override { return drawnMarkerColumn; }
    void setMarkerColumn(int32_t column) override { drawnMarkerColumn = column; }
    void storeCurvePoint(int32_t curve, int32_t entry, int32_t value) override;
    void sampleFreeEnvAtKnobs() override;
    void presetMenuChosen(int32_t slot, PresetMenuEntry entry) override;

    // The dialog the Load and Save spots and the slots' file entries use;
    // the platform's unless a test puts another here.
    void setFileChooser(std::unique_ptr<FileChooser> chooser);

    // Copies the panel as it is drawn now into a record of the panel's size;
    // false if closed or the size differs.
    bool copyPanelPixels(PanelPixels& picture);

    // The control made from row `row` of the panel layout while open, else null.
    CView* panelControl(int row) const;

private:
    // Holds the panel open for a caller on another thread than the editor's:
    // close waits until no such caller is inside before it deletes a control.
    class ControlUse;

    // Throws std::bad_alloc if a part cannot be made.
    void buildPanel(void* systemWindow);
    CBitmap* bitmap(int32_t id) const;
    void loadBitmap(int32_t id);
    void releaseBitmap(int32_t id);
    CView* makeControl(const PanelControl& row);
    // A control that changes a parameter: its default, its starting value.
    CControl* bindControl(CControl* control, const PanelControl& row, float value);
    void showParameter(int32_t index, float value);
    void showFilterType(int unit, float value);
    // The grid's entry takes the program's name as it is now.
    void showProgramName(int32_t program);
    void storeLinkOffset();
    void setParameterAutomated(int32_t index, float value);
    // Program files (.fxp) and banks (.fxb), on the editor's thread only.
    FileChooser& chooser();
    void loadPresetFileInto(int32_t slot);
    void saveProgramFile(int32_t slot);
    void tellUser(const std::string& text);

    DualFilter& dualFilter;
    int32_t drawnMarkerColumn = 0;

    static constexpr int32_t kFirstBitmap = 128;
    static constexpr int32_t kLastBitmap = 154;
    std::array<CBitmap*, kLastBitmap - kFirstBitmap + 1> bitmaps{};

    std::array<CView*, kNumPanelControls> controls{};
    // By parameter: the control that changes it and the display that shows it.
    std::array<CControl*, kNumParams> controlOf{};
    std::array<CParamDisplay*, kNumParams> displayOf{};
    std::array<CFilterTypeDisplay*, 2> filterTypeDisplays{};
    std::array<CVuMeter*, 4> meters{};
    CFreeEnvelopeControl* freeEnvelope = nullptr;
    CPresetGrid* presetGrid = nullptr;

    std::unique_ptr<FileChooser> fileChooser;

    std::atomic<bool> controlsReady{false};
    mutable std::atomic<int32_t> controlUsers{0};
};
