// A stand-in for the plug-in's editor: a headless 610 x 260 frame whose mouse
// is scripted, an effect that records the host calls, and a record of every
// report and request the panel's own controls make.
#pragma once

#include "GuiTestSupport.h"
#include "PanelEditor.h"

#include <array>
#include <utility>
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
        bufferWhenPopupRemoved = frame->getFrameBuffer();
        screenWhenPopupRemoved =
            static_cast<HeadlessWindow*>(frame->getPlatformWindow())->getScreen();
        frame->removeView(view, true);
    }
    void doIdleStuff() override
    {
        AEffGUIEditor::doIdleStuff();
        lastLoopBuffer = frame->getFrameBuffer();
    }
    int32_t freeEnvColumn() const override { return sampledColumn; }
    int32_t markerColumn() const override { return drawnMarkerColumn; }
    void setMarkerColumn(int32_t column) override { drawnMarkerColumn = column; }
    void storeCurvePoint(int32_t curve, int32_t entry, int32_t value) override
    {
        curvePoints.push_back({curve, entry, value});
    }
    // Every gesture a control starts or ends, whether or not its tag reaches the host.
    void beginEdit(int32_t tag) override
    {
        controlGestures.push_back({audioMasterBeginEdit, tag});
        AEffGUIEditor::beginEdit(tag);
    }
    void endEdit(int32_t tag) override
    {
        controlGestures.push_back({audioMasterEndEdit, tag});
        AEffGUIEditor::endEdit(tag);
    }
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
    std::vector<HostCall> controlGestures;
    int popupsAdded = 0;
    int popupsRemoved = 0;
    // The frame buffer and what the window showed just before the last
    // pop-up was removed, and the frame buffer after the last idle inside a
    // tracking loop.
    PixelBuffer bufferWhenPopupRemoved;
    PixelBuffer screenWhenPopupRemoved;
    PixelBuffer lastLoopBuffer;
    int32_t sampledColumn = 50;
    int32_t drawnMarkerColumn = 50;
    std::vector<CurvePoint> curvePoints;
    std::vector<MenuChoice> menuChoices;
};

// The stand-in editor opened on a headless frame, and the recorded host calls.
struct PanelFixture : EditorFixtureFor<StandInEditor> {
    CFrame& frame() const { return *editor->getFrame(); }
    CColor pixel(CCoord x, CCoord y) const { return frame().getDrawContext()->getPoint({x, y}); }
    // Paints the panel picture (bitmap 128) behind the views.
    void usePanelBackground() const
    {
        CBitmap* panel = new CBitmap(128);
        frame().setBackground(panel);
        panel->forget();
    }
    // Adds a view to the frame and hands it back.
    template <class T>
    T* add(T* view)
    {
        frame().addView(view);
        return view;
    }
};

// Pixels of area (clipped to the buffers) in which a and b differ, leaving
// out those inside except.
inline int countDifferences(const PixelBuffer& a, const PixelBuffer& b, CRect area, const CRect& except = CRect())
{
    area.bound(a.bounds());
    area.bound(b.bounds());
    int differences = 0;
    for (CCoord y = area.top; y < area.bottom; ++y)
        for (CCoord x = area.left; x < area.right; ++x)
            if (!except.pointInside({x, y}) && a.at(x, y) != b.at(x, y))
                ++differences;
    return differences;
}

// Whether area of the buffer shows the bitmap's pixels from offset on,
// leaving out the pixels inside except.
inline bool showsBitmap(const PixelBuffer& buffer, const CBitmap& bitmap, const CRect& area, const CPoint& offset,
                        const CRect& except = CRect())
{
    const PixelBuffer& picture = bitmap.getPixels();
    for (CCoord y = 0; y < area.height(); ++y)
        for (CCoord x = 0; x < area.width(); ++x) {
            const CPoint at(area.left + x, area.top + y), from(offset.x + x, offset.y + y);
            if (except.pointInside(at))
                continue;
            if (!buffer.bounds().pointInside(at) || !picture.bounds().pointInside(from) ||
                buffer.at(at.x, at.y) != picture.at(from.x, from.y))
                return false;
        }
    return true;
}

// A test's own reference to a bitmap resource, let go at the end of the scope.
struct BitmapRef {
    CBitmap* bitmap;
    explicit BitmapRef(int32_t id) : bitmap(new CBitmap(id)) {}
    explicit BitmapRef(PixelBuffer pixels) : bitmap(new CBitmap(std::move(pixels))) {}
    ~BitmapRef() { bitmap->forget(); }
    BitmapRef(const BitmapRef&) = delete;
    BitmapRef& operator=(const BitmapRef&) = delete;
    operator CBitmap*() const { return bitmap; }
    CBitmap* operator->() const { return bitmap; }
};
