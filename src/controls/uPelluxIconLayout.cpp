#include "controls/uPelluxIconLayout.h"

#include <algorithm>

namespace {

// How many steps of Step fit into Length; All when a step takes no room.
int FitCount(int Length, int Step, int All) {
    if (Step <= 0) return All;
    return std::max(Length, 0) / Step;
}

int RowCount(const TIconCellMetrics& M, int X0, int Count) {
    const int PerRow = IconCellsPerRow(M, X0);
    return (Count + PerRow - 1) / PerRow;
}

}  // namespace

int IconCellsPerRow(const TIconCellMetrics& M, int X0) {
    // The first cell of a row always stays; each next one must end inside the margin.
    return 1 + FitCount(M.Width - M.Margin - M.ItemWidth - X0, M.ItemWidth + M.Space, 0);
}

TPoint IconCellsOrigin(const TIconCellMetrics& M, int Count) {
    const int S = M.Space, Mg = M.Margin;
    const int StepX = S + M.ItemWidth, StepY = S + M.ItemHeight;
    TPoint P = M.Offset;
    if (M.HAlign != ihaLeft) {
        const int N = std::min(FitCount(M.Width - 2 * Mg, StepX, Count), Count);
        if (StepX + 2 * Mg >= M.Width)
            P.X = 0;
        else
            P.X = M.HAlign == ihaCenter ? (M.Width + S - 2 * Mg - StepX * N) / 2 + Mg
                                        : M.Width + S - Mg - StepX * N;
    }
    if (M.VAlign != ihavTop && Count > 0) {
        // The block is centred by the rows it takes; rows that do not fit scroll from the top.
        const int Rows = RowCount(M, P.X, Count);
        const int N = FitCount(M.Height - 2 * Mg, StepY, Rows);
        if (StepY + 2 * Mg >= M.Height)
            P.Y = 0;
        else if (Rows <= N)
            P.Y = M.VAlign == ihavCenter ? (M.Height + S - 2 * Mg - StepY * Rows) / 2 + Mg
                                         : M.Height + S - Mg - StepY * Rows;
    }
    return P;
}

TIconCellCursor::TIconCellCursor(const TIconCellMetrics& M, int Count)
    : FM(M), FOrigin(IconCellsOrigin(M, Count)), FX(FOrigin.X), FY(FOrigin.Y) {}

TRect TIconCellCursor::Next() {
    // A cell that would end past the right margin starts a new row, except a row's first.
    if (!FFirst && FM.Width - FM.Margin < FX + FM.ItemWidth) {
        FX = FOrigin.X;
        FY += FM.ItemHeight + FM.Space;
    }
    FFirst = false;
    const TRect R = Rect(FX, FY, FX + FM.ItemWidth, FY + FM.ItemHeight);
    FX += FM.ItemWidth + FM.Space;
    return R;
}

std::vector<TRect> LayoutIconCells(const TIconCellMetrics& M, int Count) {
    std::vector<TRect> Cells;
    Cells.reserve(static_cast<size_t>(std::max(Count, 0)));
    TIconCellCursor Cursor(M, Count);
    for (int I = 0; I < Count; ++I) Cells.push_back(Cursor.Next());
    return Cells;
}

int IconContentHeight(const TIconCellMetrics& M, int Count) {
    if (Count <= 0) return 0;
    const int Rows = RowCount(M, IconCellsOrigin(M, Count).X, Count);
    return 2 * M.Margin + Rows * (M.ItemHeight + M.Space) - M.Space;
}
