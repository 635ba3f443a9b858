/*
 * Shows two curves, held as atomic entries, as one vertical line per pixel column, and turns mouse
 * drags into new entries. The setters only store values and mark the control dirty; draw then
 * chooses between the plain background when disabled, a marker move and a full repaint. Drawing
 * the marker a second time at the same column removes it, so the editor has to hold the column
 * where it was last drawn. Painting updates the curve, the editor's program and the screen point
 * by point, without waiting for draw.
 */
#include "CFreeEnvelopeControl.h"

#include "CFrame.h"
#include "MouseButtons.h"
#include "PanelEditor.h"

#include <algorithm>

namespace {

constexpr CColor kBelowColor{100, 100, 0};
constexpr CColor kCurve1AboveColor{200, 0, 0};
constexpr CColor kCurve1BelowColor{0, 200, 0};
constexpr CColor kMarkerColor{200, 0, 0};
constexpr CCoord kInnerInset = 10;

} // namespace

CFreeEnvelopeControl::CFreeEnvelopeControl(const CRect& size, CControlListener* listener, int32_t tag,
                                           CBitmap* background)
    : CControl(size, listener, tag, background), editor(dynamic_cast<PanelEditor*>(listener))
{
    for (int32_t i = 0; i < kCurveLength; ++i) {
        curve1[size_t(i)].store(defaultCurve1Point(i), std::memory_order_relaxed);
        curve2[size_t(i)].store(defaultCurve2Point(i), std::memory_order_relaxed);
    }
    if (editor)
        editor->setMarkerColumn(editor->freeEnvColumn());
}

void CFreeEnvelopeControl::setEnabled(bool state)
{
    enabled.store(state, std::memory_order_relaxed);
    setDirty(true);
}

void CFreeEnvelopeControl::loadCurves(const int32_t* from1, const int32_t* from2)
{
    for (size_t i = 0; i < size_t(kCurveLength); ++i) {
        if (from1)
            curve1[i].store(from1[i], std::memory_order_relaxed);
        if (from2)
            curve2[i].store(from2[i], std::memory_order_relaxed);
    }
    // A marker move still waiting to be drawn would leave the old curves on screen, so the next
    // draw is made a full one.
    markerOnly.store(false, std::memory_order_relaxed);
    setDirty(true);
}

void CFreeEnvelopeControl::moveMarker()
{
    // Setting the flag while a full redraw waits would cut that redraw down to a marker move.
    // Several moves before one draw merge, since draw asks the editor for the latest column.
    if (!isDirty())
        markerOnly.store(true, std::memory_order_relaxed);
    setDirty(true);
}

int32_t CFreeEnvelopeControl::curveValue(int32_t curve, int32_t entry) const
{
    if (entry < 0 || entry >= kCurveLength || (curve != 0 && curve != 1))
        return 0;
    return (curve == 0 ? curve1 : curve2)[size_t(entry)].load(std::memory_order_relaxed);
}

CRect CFreeEnvelopeControl::innerArea() const
{
    return CRect(size).inset(kInnerInset, kInnerInset);
}

CCoord CFreeEnvelopeControl::lastPaintableEntry() const
{
    // Painting reaches the right edge itself (entry = width); a control wider
    // than the curves still never goes past their last entry.
    return std::min<CCoord>(size.width(), kCurveLength - 1);
}

// The index is not checked here, so x must lie on a column that has an entry; draw and mouse both
// limit it. With bottom at 120, a = 30 and b = 50, the line runs up to y 90 in the lower colour,
// on to y 70 in green, and in black from there to the top.
void CFreeEnvelopeControl::drawColumn(CDrawContext* context, CCoord x)
{
    const size_t entry = size_t(x - size.left);
    const int32_t a = curve1[entry].load(std::memory_order_relaxed);
    const int32_t b = curve2[entry].load(std::memory_order_relaxed);
    const int32_t lower = std::min(a, b), upper = std::max(a, b);
    // Curve values come from stored programs and may be anything. Only the
    // inner area is ever shown, which lies strictly between top - 1 and
    // bottom, so ends held to that range light the same pixels there and
    // keep the lines short.
    const auto heightToY = [this](int32_t height) {
        // Worked out in 64 bits because bottom minus an extreme height would overflow. With top 20
        // and bottom 120, a height of 500 gives 19 and one of -5 gives 120.
        return CCoord(std::min(std::max(int64_t(size.bottom) - height, int64_t(size.top) - 1), int64_t(size.bottom)));
    };
    context->moveTo({x, size.bottom});
    context->setFrameColor(kBelowColor);
    context->lineTo({x, heightToY(lower)});
    context->setFrameColor(a > b ? kCurve1AboveColor : kCurve1BelowColor);
    context->lineTo({x, heightToY(upper)});
    context->setFrameColor(kBlackCColor);
    context->lineTo({x, size.top - 1});
}

void CFreeEnvelopeControl::drawMarker(CDrawContext* context, int32_t column)
{
    const CRect remembered = context->getClipRect();
    context->setClipRect(innerArea());
    // A column off the control would be clipped away entirely.
    if (column >= 0 && column <= size.width()) {
        const CCoord x = size.left + column;
        context->setFrameColor(kMarkerColor);
        context->setDrawMode(kNotXorMode);
        context->drawLine({x, size.bottom}, {x, size.top - 1});
        context->setDrawMode(kCopyMode);
    }
    context->setClipRect(remembered);
    // Recorded even if the column was off the control: erasing there later draws nothing either,
    // so drawing and erasing still pair up.
    if (editor)
        editor->setMarkerColumn(column);
}

void CFreeEnvelopeControl::draw(CDrawContext* context)
{
    if (!isEnabled()) {
        if (pBackground)
            pBackground->draw(context, size);
        setDirty(false);
        return;
    }
    if (markerOnly.load(std::memory_order_relaxed)) {
        if (editor) {
            const int32_t sampled = editor->freeEnvColumn();
            drawMarker(context, editor->markerColumn());
            drawMarker(context, sampled);
        }
        markerOnly.store(false, std::memory_order_relaxed);
        return;
    }
    if (pBackground) {
        if (transparent)
            pBackground->drawTransparent(context, size);
        else
            pBackground->draw(context, size);
    }
    context->setClipRect(innerArea());
    const CCoord end = size.left + std::min<CCoord>(size.width(), kCurveLength);
    for (CCoord x = size.left; x < end; ++x)
        drawColumn(context, x);
    // The columns have just been painted over, so no old marker has to be erased first.
    if (editor)
        drawMarker(context, editor->freeEnvColumn());
    context->resetClipRect();
    setDirty(false);
}

void CFreeEnvelopeControl::mouse(CDrawContext* context, CPoint& where)
{
    if (!mouseEnabled || !isEnabled())
        return;
    const int32_t buttons = context->getMouseButtons();
    const int32_t targetCurve = (buttons & kLButton) ? 0 : 1;
    Curve& target = targetCurve == 0 ? curve1 : curve2;
    beginEdit();
    const int64_t lastEntry = lastPaintableEntry();
    const int64_t maxHeight = int64_t(size.bottom) - size.top + 1;
    CCoord previousX = where.x;
    do {
        // Set again on every pass, because the idle call at the end of the last one can lead to
        // drawing that resets the clip, as draw does.
        context->setClipRect(innerArea());
        // Every column of one pass gets the height of that pass.
        const int64_t height = std::min(std::max(int64_t(size.bottom) - where.y, int64_t(0)), maxHeight);
        const int64_t step = where.x > previousX ? 1 : -1;
        // A leftward run leaves out the column it starts from.
        const int64_t first = step > 0 ? previousX : int64_t(previousX) - 1;
        // Moving from 50 to 53 gives 4 columns, 50 to 53; moving back from 53 to 50 gives 3, 52 to
        // 50, since 53 is already painted. An unmoved mouse gives 0, so a press without a drag
        // paints nothing.
        const int64_t count = where.x == previousX ? 0 : (int64_t(where.x) - first) * step + 1;
        for (int64_t i = 0; i < count; ++i) {
            const int64_t entry = first + i * step - size.left;
            if (entry < 0 || entry > lastEntry)
                break;
            target[size_t(entry)].store(int32_t(height), std::memory_order_relaxed);
            if (editor)
                editor->storeCurvePoint(targetCurve, int32_t(entry), int32_t(height));
            drawColumn(context, CCoord(size.left + entry));
            // Redrawing the column has wiped out a marker standing on it, so it is put back.
            if (editor && entry == editor->freeEnvColumn())
                drawMarker(context, int32_t(entry));
        }
        previousX = where.x;
        context->getMouseLocation(where);
        if (frame)
            frame->doIdleStuff();
    } while (context->getMouseButtons() == buttons);
    endEdit();
    context->resetClipRect();
}
