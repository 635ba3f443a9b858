// A stand-in for the plug-in's editor: a headless 610 x 260 frame whose mouse
// is scripted, an effect that records the host calls, and a record of every
// report and request the panel's own controls make.
#pragma once

#include "GuiTestSupport.h"
#include "PanelEditor.h"

#include <array>
#include <vector>

class StandInEditor : public AEffGUIEditor, public CControlListener, public PanelEditor {
public:
    explicit StandInEditor(AudioEffect* effect) : AEffGUIEditor(effect) { rect = {0, 0, 260, 610}; }
    bool open(void* window) override
    {
        AEffGUIEditor::open(window);
        frame = new CFrame(CRect(0, 0, 610, 260), window, this);
        return true;
    }

    void valueChanged(CDrawContext*, CControl* control) override
    {
        reports.push_back({control->getTag(), control->getValue()});
    }

    void addPopupView(CView* view) override
    {
        ++popupsAdded;
        frame->addView(view);
    }
    void removePopupView(CView* view) override
    {
        ++popupsRemoved;
        frame->removeView(view, true);
    }
    int32_t freeEnvColumn() const override { return sampledColumn; }
    int32_t markerColumn() const override { return drawnMarkerColumn; }
    void setMarkerColumn(int32_t column) override { drawnMarkerColumn = column; }
    void storeCurvePoint(int32_t curve, int32_t entry, int32_t value) override
    {
        curvePoints.push_back({curve, entry, value});
    }
    void sampleFreeEnvAtKnobs() override { ++samplings; }
    void presetMenuChosen(int32_t slot, PresetMenuEntry entry) override { menuChoices.push_back({slot, entry}); }

    struct CurvePoint {
        int32_t curve, entry, value;
        bool operator==(const CurvePoint&) const = default;
    };
    struct MenuChoice {
        int32_t slot;
        PresetMenuEntry entry;
        bool operator==(const MenuChoice&) const = default;
    };

    std::vector<Report> reports;
    int popupsAdded = 0;
    int popupsRemoved = 0;
    int32_t sampledColumn = 50;
    int32_t drawnMarkerColumn = 50;
    std::vector<CurvePoint> curvePoints;
    int samplings = 0;
    std::vector<MenuChoice> menuChoices;
};

// The stand-in editor opened on a headless frame, and the recorded host calls.
struct PanelFixture {
    std::vector<HostCall> calls;
    TestEffect* effect;
    StandInEditor* editor;

    PanelFixture()
    {
        RecordingHost::calls = &calls;
        effect = new TestEffect;
        editor = new StandInEditor(effect);
        editor->open(nullptr);
    }
    ~PanelFixture()
    {
        delete effect; // deletes the editor and its frame
        RecordingHost::calls = nullptr;
    }
    PanelFixture(const PanelFixture&) = delete;
    PanelFixture& operator=(const PanelFixture&) = delete;

    CFrame& frame() const { return *editor->getFrame(); }
    HeadlessWindow& mouse() const { return *static_cast<HeadlessWindow*>(frame().getPlatformWindow()); }
    CColor pixel(CCoord x, CCoord y) const { return frame().getDrawContext()->getPoint({x, y}); }
    // Adds a view to the frame and hands it back.
    template <class T>
    T* add(T* view)
    {
        frame().addView(view);
        return view;
    }
    std::vector<HostCall> gestures() const
    {
        std::vector<HostCall> g;
        for (const HostCall& c : calls)
            if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit)
                g.push_back(c);
        return g;
    }
};
