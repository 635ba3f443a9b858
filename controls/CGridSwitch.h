// One of columns x rows choices laid out as a grid of equal cells; pressing
// or dragging over a cell selects it. Cells are numbered down the columns.
// The background is a strip of one grid picture per cell, stacked vertically,
// picture k showing cell k selected.
#pragma once

#include "CControl.h"

class CGridSwitch : public CControl {
public:
    // count and offset are accepted for the usual control signature but not
    // used: the grid's shape alone fixes the cells and the pictures. A shape
    // that makes no grid is taken as the nearest one that does: at least one
    // column and one row, two cells, no negative cell size.
    CGridSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t count, CCoord cellWidth,
                CCoord cellHeight, int32_t columns, int32_t rows, CBitmap* strip, const CPoint& offset);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

private:
    // The picture shown for a value: the cell whose value range holds it.
    int64_t frameForValue(float value) const;
    // The value that selects a cell; a little above the cell's own share so
    // that frameForValue does not fall into the cell before.
    float valueForCell(int64_t cell) const;
    // The cell under a point relative to the grid's top-left corner; points
    // beyond the grid select its edge cells.
    void selectCellAt(int64_t dx, int64_t dy);

    CCoord cellWidth;
    CCoord cellHeight;
    int32_t columns;
    int32_t rows;
    int64_t cells; // columns x rows, at least 2
};
