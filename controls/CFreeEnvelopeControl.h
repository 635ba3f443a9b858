// The free envelope's drawing area: shows the current program's two curves as
// coloured columns, one per pixel column, with a marker line where unit 1's
// cutoff samples curve 1, and lets the user paint them (left button curve 1,
// any press without it curve 2). The editor turns it on and off, moves the
// marker and loads the program's curves; those calls may come from the audio
// thread, so they only store atomics and mark the control dirty.
#pragma once

#include "CControl.h"
#include "FreeEnvelopeCurve.h"

#include <array>
#include <atomic>
#include <cstdint>

class PanelEditor;

class CFreeEnvelopeControl : public CControl {
public:
    CFreeEnvelopeControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    void setEnabled(bool state);
    bool isEnabled() const { return enabled.load(std::memory_order_relaxed); }
    // Copies kCurveLength entries of each curve; a null curve is left as it is.
    void loadCurves(const int32_t* curve1, const int32_t* curve2);
    // The editor sampled curve 1 at another column: unless a full redraw is
    // already pending, the next draw only moves the marker.
    void moveMarker();
    // curve 0 or 1, entry 0 to kCurveLength - 1; anything else reads 0.
    int32_t curveValue(int32_t curve, int32_t entry) const;

private:
    using Curve = std::array<std::atomic<int32_t>, kCurveLength>;

    CRect innerArea() const;
    // The last column painting may reach, as an offset from the left edge.
    CCoord lastPaintableEntry() const;
    void drawColumn(CDrawContext* context, CCoord x);
    // Draws the self-inverse marker line at column (from the left edge) and
    // records it as the editor's marker column.
    void drawMarker(CDrawContext* context, int32_t column);

    std::atomic<bool> enabled{false};
    PanelEditor* editor;
    std::atomic<bool> markerOnly{false};
    Curve curve1;
    Curve curve2;
};
