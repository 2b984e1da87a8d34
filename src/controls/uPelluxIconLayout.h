#pragma once
// Where the cells of an icon button list go: equal cells placed left to right, wrapping
// to a new row when the next one would cross the right margin, the block aligned inside
// the control. Pure functions, so every alignment is checked without pixels.

#include <vector>

#include "platform/uQvGeometry.h"

enum TQvItemHAlign { ihaLeft, ihaCenter, ihaRight };
enum TQvItemVAlign { ihavTop, ihavCenter, ihavBottom };

struct TIconCellMetrics {
    // The area the cells are laid out in.
    int Width = 0;
    int Height = 0;
    int ItemWidth = 0;
    int ItemHeight = 0;
    int Space = 0;
    int Margin = 0;
    TQvItemHAlign HAlign = ihaLeft;
    TQvItemVAlign VAlign = ihavTop;
    // Where left- and top-aligned cells start (the scroll offset).
    TPoint Offset;
};

// How many cells a row starting at X0 holds (at least one).
int IconCellsPerRow(const TIconCellMetrics& M, int X0);
// The top-left corner of the first of Count cells.
TPoint IconCellsOrigin(const TIconCellMetrics& M, int Count);
// The cells of a layout of Count cells, one after another, without storing them.
class TIconCellCursor {
public:
    TIconCellCursor(const TIconCellMetrics& M, int Count);
    // The rectangle of the next cell.
    TRect Next();

private:
    const TIconCellMetrics FM;
    const TPoint FOrigin;
    int FX, FY;
    bool FFirst = true;
};
// The rectangles of Count cells, in order.
std::vector<TRect> LayoutIconCells(const TIconCellMetrics& M, int Count);
// The height Count cells take with both margins, for the scroll range.
int IconContentHeight(const TIconCellMetrics& M, int Count);
