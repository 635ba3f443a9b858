#include "CGridSwitch.h"

#include "CFrame.h"
#include "MouseButtons.h"

#include <algorithm>

CGridSwitch::CGridSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t /*count*/,
                         CCoord cellWidth, CCoord cellHeight, int32_t columns, int32_t rows, CBitmap* strip,
                         const CPoint& /*offset*/)
    : CControl(size, listener, tag, strip), cellWidth(std::max(cellWidth, 0)), cellHeight(std::max(cellHeight, 0)),
      columns(std::max(columns, 1)), rows(std::max(rows, 1)),
      cells(std::max<int64_t>(int64_t(this->columns) * this->rows, 2))
{
}

float CGridSwitch::valueForCell(int64_t cell) const
{
    return float(cell) / float(cells - 1) + 0.0001f;
}

int64_t CGridSwitch::frameForValue(float value) const
{
    // The first i in 1 ... cells - 1 with value < i / (cells - 1) gives
    // picture i - 1; past them all, the last picture. The bounds only grow
    // with i, so a binary search finds the same i as a walk would.
    int64_t low = 1;     // every i below low has value >= its bound
    int64_t high = cells; // the answer lies in low ... high (cells: none)
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        if (value < float(middle) / float(cells - 1))
            high = middle;
        else
            low = middle + 1;
    }
    return low - 1;
}

void CGridSwitch::draw(CDrawContext* context)
{
    if (pBackground) {
        // A strip shorter than the grid wants shows nothing where it ends.
        const int64_t pictureHeight = int64_t(cellHeight) * rows;
        const int64_t stripHeight = pBackground->getHeight();
        const int64_t frame = frameForValue(getValue());
        const int64_t top = pictureHeight > 0 && frame > stripHeight / pictureHeight ? stripHeight
                                                                                     : frame * pictureHeight;
        const CPoint source(0, CCoord(top));
        if (transparent)
            pBackground->drawTransparent(context, size, source);
        else
            pBackground->draw(context, size, source);
    }
    setDirty(false);
}

void CGridSwitch::selectCellAt(int64_t dx, int64_t dy)
{
    int64_t column = 0;
    for (int64_t i = 1; i <= columns; ++i)
        if (dx < i * cellWidth) {
            column = i - 1;
            break;
        }
    setValue(1.0f);
    for (int64_t j = 1; j <= rows; ++j)
        if (dy < j * cellHeight) {
            setValue(valueForCell(column * rows + j - 1));
            break;
        }
}

void CGridSwitch::mouse(CDrawContext* context, CPoint& where)
{
    if (!mouseEnabled)
        return;
    const int32_t buttons = context->getMouseButtons();
    if (!(buttons & kLButton))
        return;
    if (buttons == (kLButton | kControl)) {
        setValue(getDefaultValue());
        if (isDirty())
            reportValue(context);
        return;
    }
    beginEdit();
    do {
        const int64_t dy = std::min<int64_t>(int64_t(where.y) - size.top, size.height() - 1);
        const int64_t dx = std::min<int64_t>(int64_t(where.x) - size.left, size.width() - 1);
        selectCellAt(dx, dy);
        if (isDirty())
            reportValue(context);
        context->getMouseLocation(where);
        if (frame)
            frame->doIdleStuff();
    } while (context->getMouseButtons() == buttons);
    endEdit();
}
