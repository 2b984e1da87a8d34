/*
 * Paints the tree's visible rows into a target canvas one row at a time through an off-screen
 * bitmap, then paints the area below the last row. Run reads the tree's options once, walks the
 * visible nodes starting at the one under the window's top, and for each row runs PaintRow.
 * PaintRow erases the row, paints each visible column's cell in header order, overlays any rubber
 * band, and copies the window's slice to the target at Origin. The bitmap is kept on the tree and
 * resized to each row. Handlers raised along the way may free the tree or the row's node, so each
 * raise is followed by an alive check, and a failed check ends the whole run.
 */
#include "treeview/uQvTreePaint.h"

#include <algorithm>

#include "framework/uQvImgList.h"
#include "framework/uQvPictures.h"
#include "platform/uQvGdiBlit.h"
#include "platform/uQvGdiPrimitives.h"
#include "platform/uQvPixel.h"
#include "treeview/uQvBaseTree.h"
#include "treeview/uQvTreeGlyphs.h"
#include "treeview/uQvTreeInput.h"

namespace {
// What every cell of one row shares: its levels and the vertical alignment offset.
struct TRowInfo {
    PQvNode Node = nullptr;
    int Height = 0;
    int Levels = 0;      // tree levels of the row (slots of Indent pixels in the main column)
    int V = 0;           // alignment offset from the row's top
    bool Selected = false;
};

// A colour mixed over the pixels of R (device coordinates of Buffer) at Alpha / 255.
void BlendRect(TBitmap& Buffer, TRect R, TColor Color, int Alpha) {
    // Clipping to the buffer keeps scanline indexing in range; a rectangle wholly outside leaves
    // Right <= Left, so the loops do nothing.
    R.Left = std::max(R.Left, 0);
    R.Top = std::max(R.Top, 0);
    R.Right = std::min(R.Right, Buffer.Width());
    R.Bottom = std::min(R.Bottom, Buffer.Height());
    const COLORREF C = ColorToRGB(Color);
    // Index K pairs with pixel byte K (shift 8 * K), so the COLORREF's bytes are taken in reverse
    // to match the bitmap's byte order.
    const uint32_t Src[3] = {C >> 16 & 0xFF, C >> 8 & 0xFF, C & 0xFF};  // b, g, r
    // An out-of-range factor such as 300 acts as 255 and -5 as 0.
    const uint32_t A = static_cast<uint32_t>(std::clamp(Alpha, 0, 255));
    for (int Y = R.Top; Y < R.Bottom; ++Y) {
        uint32_t* Row = Buffer.ScanLine(Y);
        for (int X = R.Left; X < R.Right; ++X) {
            // The pixel's top byte is carried over unchanged; only the three colour bytes are
            // mixed.
            uint32_t P = Row[X], Out = P & 0xFF000000u;
            for (int K = 0; K < 3; ++K) Out |= MixDiv255(Src[K], P >> (8 * K) & 0xFF, A) << (8 * K);
            Row[X] = Out;
        }
    }
}
}  // namespace

// One painter is built per paint call, and it holds a snapshot of the options for that run.
class TQvTreePainter {
public:
    // FAlive is taken at construction, so later checks can tell whether the tree was destroyed by
    // a handler.
    TQvTreePainter(TQvBaseTree& Tree, TCanvas* Target, const TRect& Window, TPoint Origin)
        : T(Tree), FTarget(Target), FWindow(Window), FOrigin(Origin), FAlive(Tree.AliveCheck()) {}

    void Run() {
        // An empty window paints nothing and leaves the buffer untouched.
        if (FWindow.Width() <= 0 || FWindow.Height() <= 0) return;
        // The buffer is created on first use and stays on the tree between paints.
        if (!T.FRowBuffer) T.FRowBuffer = std::make_unique<TBitmap>();
        FBuffer = T.FRowBuffer.get();
        FPaint = T.TreeOptions()->PaintOptions();
        const TQvSelectionOptions Sel = T.TreeOptions()->SelectionOptions();
        FMisc = T.TreeOptions()->MiscOptions();
        // Popup mode paints with the focused colours even when the tree lacks focus.
        FFocus = T.Focused() || FPaint.Contains(toPopupMode);
        // toAlwaysHideSelection hides the selection in every case; toHideSelection hides it only
        // while the tree is unfocused.
        FShowSelection =
            !FPaint.Contains(toAlwaysHideSelection) && (T.Focused() || !FPaint.Contains(toHideSelection));
        FFullRow = Sel.Contains(toFullRowSelect);
        FGridExt = FMisc.Contains(toGridExtensions);
        // Rows reach the wider of the scroll range and the client width, so a full-row frame still
        // fills the client when the content is narrower.
        FRowRight = std::max(T.RangeX(), T.ClientWidth());
        const int Columns = T.ColumnCount();
        // A focused column outside 0..Columns-1, such as -1, falls back to the main column.
        FFocusColumn =
            T.FocusedColumn() >= 0 && T.FocusedColumn() < Columns ? T.FocusedColumn() : T.MainColumn();
        // With no columns, a single -1 stands for the whole row: PaintRow then uses Item as the
        // cell, and FillBelow skips the column loop.
        if (Columns > 0)
            FOrder = T.Header()->Columns()->VisibleOrder();
        else
            FOrder = {-1};
        FGrid.SetColors(T.Colors()->GridLineColor(), T.Color());
        FLines.SetColors(T.Colors()->TreeLineColor(), T.Color());
        int Top = 0;
        // This yields the node covering FWindow.Top and stores that node's top in Top. The row can
        // start above the window.
        PQvNode N = T.GetNodeAt(0, FWindow.Top, true, Top);
        for (; N != nullptr && Top < FWindow.Bottom; N = T.GetNextVisible(N)) {
            const int H = N->NodeHeight;
            // Rows of zero height still advance Top, by 0, but are not painted.
            if (H > 0) {
                // FRef points at this stack object, so it is valid only during this iteration's
                // PaintRow call.
                const TQvNodeRef Ref(&T, N);
                FRef = &Ref;
                // False means the tree or the node was freed, so nothing more may be touched.
                if (!PaintRow(N, Top)) return;
            }
            Top += H;
        }
        // With no rows left, Top can lie above the window; for example, an empty tree gives Top 0,
        // and with FWindow.Top 40 the fill starts at 40.
        if (Top < FWindow.Bottom) PaintBelow(std::max(Top, FWindow.Top));
    }

private:
    // ---- Rows ----

    bool PaintRow(PQvNode N, int Top) {
        // InitNode can raise handlers, so the alive check must follow it directly.
        T.InitNode(N);
        if (!FAlive.Alive()) return false;
        TRowInfo Row;
        Row.Node = N;
        Row.Height = N->NodeHeight;
        // toShowRoot adds a slot so top-level nodes get lines and buttons. A top-level node
        // without it has Levels 0, and the marks code skips both.
        Row.Levels = T.GetNodeLevel(N) + (FPaint.Contains(toShowRoot) ? 1 : 0);
        Row.V = AlignOffset(N);
        Row.Selected = T.Selected(N);
        const int W = FWindow.Width(), H = Row.Height;
        // The buffer holds exactly one row at the window's width.
        if (FBuffer->Width() != W || FBuffer->Height() != H) FBuffer->SetSize(W, H);
        TCanvas* C = FBuffer->Canvas();
        const HDC Dc = C->Handle();
        // Shifting the viewport lets cells draw at client x; client x FWindow.Left lands at buffer
        // x 0. Logical y 0 is the row's top.
        SetViewportOrgEx(Dc, -FWindow.Left, 0, nullptr);
        // Setting the brush origin from the client parity keeps pattern brushes in step from row
        // to row.
        SetBrushOrgEx(Dc, FWindow.Left & 1, Top & 1, nullptr);
        // Item spans the whole row in scrolled client x, from OffsetX to OffsetX + FRowRight.
        const TRect Item = Rect(T.OffsetX(), 0, T.OffsetX() + FRowRight, H);
        bool Custom = false;
        if (T.OnBeforeItemPaint) {
            // A handler that sets Custom takes over the row: erasing and cells are skipped, but
            // the after-paint handler and the band still run.
            QvRaise(T.OnBeforeItemPaint, &T, C, N, Item, Custom);
            if (!Alive(N)) return false;
        }
        if (!Custom) {
            Erase(C, Row, Item);
            if (!Alive(N)) return false;
            // The break below relies on the visible order running left to right; once a cell
            // starts past the window, no later cell can be seen.
            for (int Column : FOrder) {
                TRect Cell = Item;
                if (Column >= 0) {
                    int L, R;
                    // ColumnSpan's bounds are unscrolled, so OffsetX is added.
                    T.ColumnSpan(Column, L, R);
                    Cell.Left = L + T.OffsetX();
                    Cell.Right = R + T.OffsetX();
                }
                if (Cell.Left >= FWindow.Right) break;
                if (Cell.Right <= FWindow.Left) continue;
                // The saved state is restored after the cell, so the next cell is not clipped to
                // this one.
                const int Saved = SaveDC(Dc);
                IntersectClipRect(Dc, std::max(Cell.Left, FWindow.Left), 0,
                                  std::min(Cell.Right, FWindow.Right), H);
                if (!PaintCell(C, Row, Column, Cell)) return false;
                RestoreDC(Dc, Saved);
            }
        }
        if (T.OnAfterItemPaint) {
            QvRaise(T.OnAfterItemPaint, &T, C, N, Item);
            if (!Alive(N)) return false;
        }
        // The band is drawn over the finished row, before the copy.
        PaintBand(C, Top);
        // Copy the part of the row inside the window.
        SetViewportOrgEx(Dc, 0, 0, nullptr);
        // Only the rows inside the window are copied. For example, Top 30 and H 20 in a window of
        // 40..100 give From 40 and To 50, so 10 lines are copied from buffer y 10 to target y
        // Origin.Y.
        const int From = std::max(Top, FWindow.Top), To = std::min(Top + H, FWindow.Bottom);
        BitBlt(FTarget->Handle(), FOrigin.X, FOrigin.Y + From - FWindow.Top, W, To - From, Dc, 0, From - Top,
               SRCCOPY);
        return true;
    }

    // The tree and the row's node still live (a handler may free either).
    bool Alive(PQvNode) const { return FAlive.Alive() && FRef->Node() != nullptr; }

    // naFromTop and naFromBottom treat Align as pixels. Any other alignment treats it as a
    // percentage that places the centre of an image or button. For example, H 20, A 50 and an
    // image height of 16 give MulDiv(4, 50, 100) + 8 = 10.
    int AlignOffset(PQvNode N) const {
        const int H = N->NodeHeight, A = N->Align;
        switch (T.NodeAlignment()) {
            case naFromBottom:
                return H - A;
            case naFromTop:
                return A;
            default:
                break;
        }
        TCustomImageList* List = T.Images() != nullptr ? T.Images() : T.StateImages();
        // Without any image list, the expand button's size is used, or 0 when buttons are hidden.
        const int Size = List != nullptr ? List->Height() : FPaint.Contains(toShowButtons) ? QvButtonSize : 0;
        // With nothing to centre, the offset is a plain percentage: H 20 and A 50 give 10.
        if (Size == 0) return MulDiv(H, A, 100);
        return MulDiv(H - Size, A, 100) + Size / 2;
    }

    // The fill and border colours follow FFocus, which also counts popup mode as focused.
    void SelectionColors(TCanvas* C) const {
        const TQvTreeColors* K = T.Colors();
        C->Brush()->SetColor(FFocus ? K->FocusedSelectionColor() : K->UnfocusedSelectionColor());
        C->Pen()->SetColor(FFocus ? K->FocusedSelectionBorderColor() : K->UnfocusedSelectionBorderColor());
        C->Pen()->SetStyle(psSolid);
        C->Pen()->SetWidth(1);
    }

    void Frame(TCanvas* C, const TRect& R) const {
        const int Radius = T.SelectionCurveRadius();
        if (Radius > 0)
            C->RoundRect(R, Radius, Radius);
        else
            C->Rectangle(R);
    }

    // A handler may change the colour and the action. eaColor fills with the handler's colour, and
    // eaDefault fills with the tree's colour and frames a full-row selection. Any other action
    // leaves the row unfilled for the handler to draw. Only the part inside the window is filled.
    void Erase(TCanvas* C, const TRowInfo& Row, const TRect& Item) {
        TColor Color = T.Color();
        TQvItemEraseAction Action = eaDefault;
        if (T.OnBeforeItemErase) {
            QvRaise(T.OnBeforeItemErase, &T, C, Row.Node, Item, Color, Action);
            if (!Alive(Row.Node)) return;
        }
        const TRect Visible = Rect(FWindow.Left, 0, FWindow.Right, Row.Height);
        if (Action == eaColor) {
            C->Brush()->SetColor(Color);
            C->FillRect(Visible);
        } else if (Action == eaDefault) {
            C->Brush()->SetColor(T.Color());
            C->FillRect(Visible);
            // Blended selection is skipped here because PaintCell blends it per cell, and an
            // opaque frame here would hide the blend.
            if (Row.Selected && FShowSelection && FFullRow && !FPaint.Contains(toUseBlendedSelection)) {
                TRect R = Item;
                // The bottom pixel row is left for the horizontal grid line that PaintCell draws.
                if (FPaint.Contains(toShowHorzGridLines)) --R.Bottom;
                SelectionColors(C);
                Frame(C, R);
            }
        }
        // No alive check follows here; PaintRow checks right after Erase returns.
        if (T.OnAfterItemErase) QvRaise(T.OnAfterItemErase, &T, C, Row.Node, Item);
    }

    // ---- Cells ----

    // The part of R that NodeWidth takes by the alignment, when it is narrower.
    static TRect Narrowed(TRect R, int NodeWidth, TAlignment A) {
        // Example: R 0..100, NodeWidth 40 and taCenter give 30..70; taRightJustify gives 60..100.
        if (NodeWidth >= R.Width()) return R;
        if (A == taRightJustify) {
            R.Left = R.Right - NodeWidth;
        } else if (A == taCenter) {
            R.Left = (R.Left + R.Right - NodeWidth) / 2;
            R.Right = R.Left + NodeWidth;
        } else {
            R.Right = R.Left + NodeWidth;
        }
        return R;
    }

    // Returns -1 when there is no list for Kind or no handler. A selected node asks first for its
    // selected image and falls back to the normal one. The handler may set Ghosted.
    int ImageIndex(PQvNode N, int Column, TQvImageInfoIndex Kind, bool& Ghosted) {
        if (T.ImageList(Kind) == nullptr || !T.OnGetImageIndex) return -1;
        int Index = -1;
        if (Kind == iiNormal && T.Selected(N)) Index = T.DoGetImageIndex(N, ikSelected, Column, Ghosted);
        if (Index < 0) Index = T.DoGetImageIndex(N, Kind == iiNormal ? ikNormal : ikState, Column, Ghosted);
        return Index;
    }

    // False when painting must stop (the tree or the row went).
    bool PaintCell(TCanvas* C, const TRowInfo& Row, int Column, TRect Cell) {
        PQvNode N = Row.Node;
        const int H = Row.Height;
        // Column -1, the row without columns, has no column object, so Col is null.
        TQvTreeColumn* Col = Column >= 0 ? T.Header()->Columns()->Items(Column) : nullptr;
        const bool Main = Column == T.MainColumn();
        // The cell being edited gets no selection, and DoPaintNode is not called for it.
        const bool Editing = T.IsEditing() && T.FEditor->Node() == N && T.FEditor->Column() == Column;
        TQvPaintInfo Info;
        Info.Canvas = C;
        Info.Node = N;
        Info.Column = Column;
        Info.Position = Col != nullptr ? Col->Position() : 0;
        Info.Alignment = T.ColumnAlignment(Column);
        Info.CaptionAlignment = Col != nullptr ? Col->CaptionAlignment() : taLeftJustify;
        Info.BrushOrigin = TPoint{FWindow.Left & 1, 0};
        // Full-row select marks every cell; otherwise only the focus column's cell is marked.
        if (FShowSelection && Row.Selected && (FFullRow || Column == FFocusColumn) && !Editing)
            Info.PaintOptions.Include(poDrawSelection);
        if (!FPaint.Contains(toHideFocusRect) && FFocus && N == T.FocusedNode() && Column == FFocusColumn)
            Info.PaintOptions.Include(poDrawFocusRect);
        if (FPaint.Contains(toShowHorzGridLines) || FPaint.Contains(toShowVertGridLines))
            Info.PaintOptions.Include(poGridLines);
        // The column colour is skipped where a full-row selection covers the row anyway.
        if (Col != nullptr && !Col->Options().Contains(coParentColor) &&
            !(Row.Selected && FShowSelection && FFullRow))
            Info.PaintOptions.Include(poColumnColor);

        // Both calls can raise handlers, hence the checks after each one.
        Info.NodeWidth = T.DoGetNodeWidth(N, Column, C);
        if (!Alive(N)) return false;
        const TQvCellGeometry G = T.CellGeometry(N, Column);
        if (!Alive(N)) return false;
        Info.ContentRect = Rect(Cell.Left + G.TextLeft(), 0, Cell.Right, H);
        bool Ghosted = false;
        const int CheckX = Cell.Left + G.CheckLeft();
        // Images are looked up only when the geometry reserves width for them. Both lookups write
        // the same Ghosted flag.
        const int StateIndex = G.StateWidth > 0 ? ImageIndex(N, Column, iiState, Ghosted) : -1;
        const int NormalIndex = G.NormalWidth > 0 ? ImageIndex(N, Column, iiNormal, Ghosted) : -1;
        if (!Alive(N)) return false;
        // The check slot's index is the node's check state, or -1 when the cell has no check
        // width; its y is centred on the row's offset V.
        Info.ImageInfo[iiCheck] = {G.CheckWidth > 0 ? int(N->CheckState) : -1, CheckX,
                                   Row.V - T.CheckImageSize() / 2};
        Info.ImageInfo[iiState] = {StateIndex, Cell.Left + G.StateLeft(), 0};
        Info.ImageInfo[iiNormal] = {NormalIndex, Cell.Left + G.NormalLeft(), 0, Ghosted};

        // Grid lines take the cell's last row and column.
        if (FPaint.Contains(toShowHorzGridLines)) {
            // Cell and content shrink by one after the line is drawn, so later fills cannot cover
            // it.
            FGrid.Line(C, Cell.Left, H - 1, Cell.Right, H - 1);
            --Cell.Bottom;
            --Info.ContentRect.Bottom;
        }
        // The last visible column of an auto-resizing header gets no vertical line at its right
        // edge.
        const bool LastAuto = T.Header()->Options().Contains(hoAutoResize) &&
                              Column == T.Header()->Columns()->LastVisibleColumn();
        if (FPaint.Contains(toShowVertGridLines) && !LastAuto) {
            FGrid.Line(C, Cell.Right - 1, 0, Cell.Right - 1, Cell.Bottom);
            --Cell.Right;
            --Info.ContentRect.Right;
        }
        Info.CellRect = Cell;

        if (Info.PaintOptions.Contains(poColumnColor)) {
            // Col is non-null here, because poColumnColor is set only when Col exists.
            C->Brush()->SetColor(Col->Color());
            C->FillRect(Cell);
        }
        if (T.OnBeforeCellPaint) {
            QvRaise(T.OnBeforeCellPaint, &T, C, N, Column, cpmPaint, Cell, Info.ContentRect);
            if (!Alive(N)) return false;
        }
        if (Info.PaintOptions.Contains(poDrawSelection)) {
            // Full-row select and grid extensions select the whole cell; otherwise only the node's
            // width within the content is selected, placed by the column's alignment.
            const TRect R =
                FFullRow || FGridExt ? Cell : Narrowed(Info.ContentRect, Info.NodeWidth, Info.Alignment);
            SelectionColors(C);
            if (FPaint.Contains(toUseBlendedSelection))
                BlendRect(*FBuffer, Rect(R.Left - FWindow.Left, R.Top, R.Right - FWindow.Left, R.Bottom),
                          C->Brush()->Color(), T.SelectionBlendFactor());
            else
                Frame(C, R);
        }
        if (Info.PaintOptions.Contains(poDrawFocusRect)) {
            // Grid extensions put the focus rectangle around the whole cell; otherwise it wraps
            // only the node's aligned width.
            const RECT R = FGridExt ? Cell : Narrowed(Info.ContentRect, Info.NodeWidth, Info.Alignment);
            DrawFocusRect(C->Handle(), &R);
        }

        // Lines, the button and the check box are drawn after the selection, so they show on top
        // of it.
        if (Main) PaintMainColumnMarks(C, Row, Cell, G);
        const bool Enabled = T.Enabled() && !T.IsDisabled(N);
        if (StateIndex >= 0) {
            TCustomImageList* L = T.StateImages();
            // The images are centred vertically on V.
            L->Draw(C, Info.ImageInfo[iiState].XPos, Row.V - L->Height() / 2, StateIndex, Enabled);
        }
        if (NormalIndex >= 0) {
            TCustomImageList* L = T.Images();
            // Ghosted images are drawn in their disabled form.
            L->Draw(C, Info.ImageInfo[iiNormal].XPos, Row.V - L->Height() / 2, NormalIndex,
                    Enabled && !Ghosted);
        }
        if (!Editing) {
            T.DoPaintNode(Info);
            if (!Alive(N)) return false;
        }
        if (T.OnAfterCellPaint) {
            QvRaise(T.OnAfterCellPaint, &T, C, N, Column, Cell);
            if (!Alive(N)) return false;
        }
        return true;
    }

    // Tree lines, the expand button and the check box of the main column.
    void PaintMainColumnMarks(TCanvas* C, const TRowInfo& Row, const TRect& Cell, const TQvCellGeometry& G) {
        PQvNode N = Row.Node;
        const int Indent = T.Indent();
        if (Row.Levels > 0 && FPaint.Contains(toShowTreeLines)) PaintTreeLines(C, Row, Cell);
        // True when the node has children but none of them is visible.
        const bool AllHidden = T.Nodes().GetFirstVisibleChild(N) == nullptr && N->ChildCount > 0;
        if (Row.Levels > 0 && G.HasButton &&
            !(AllHidden && T.TreeOptions()->AutoOptions().Contains(toAutoHideButtons))) {
            // The button is centred in the node's own indent slot. For example, Indent 18 with a
            // button size of 9 gives RoundHalfEven(4.5) = 4, plus 1, plus (Levels - 1) * 18 unless
            // toFixedIndent is set.
            const int X = Cell.Left + RoundHalfEven((Indent - QvButtonSize) / 2.0) + 1 +
                          (FPaint.Contains(toFixedIndent) ? 0 : (Row.Levels - 1) * Indent);
            // An odd size moves the button up one more pixel, so a size of 9 starts 5 pixels above
            // V.
            const int Y = Row.V - QvButtonSize / 2 - QvButtonSize % 2;
            TColor Fill = clNone;
            switch (T.ButtonFillMode()) {
                case fmTreeColor:
                    Fill = T.Color();
                    break;
                case fmWindowColor:
                    Fill = clWindow;
                    break;
                case fmShaded:
                    Fill = clBtnFace;
                    break;
                case fmTransparent:
                    break;
            }
            // The hot button is drawn with highlight colours.
            const bool Hot = FPaint.Contains(toHotTrack) && T.FInput->HotButtonNode() == N;
            QvDrawExpandButton(C, X, Y, T.ButtonStyle(), T.Expanded(N), Hot ? clHighlight : clBtnShadow, Fill,
                               Hot ? clHighlight : clWindowText);
        }
        // The box is drawn hot only for the hot node and only with toCheckSupport set.
        if (G.CheckWidth > 0)
            QvDrawCheckImage(C, Cell.Left + G.CheckLeft(), Row.V - T.CheckImageSize() / 2, N->CheckType,
                             N->CheckState,
                             N == T.HotNode() && T.TreeOptions()->MiscOptions().Contains(toCheckSupport),
                             !T.Enabled() || T.IsDisabled(N), T.CheckImageSize());
    }

    void PaintTreeLines(TCanvas* C, const TRowInfo& Row, const TRect& Cell) {
        PQvNode N = Row.Node;
        const int Indent = T.Indent(), H = Row.Height, Half = RoundHalfEven(Indent / 2.0);
        // The horizontal line lies one pixel above the alignment offset V.
        const int HY = Row.V - 1;
        const auto VLine = [&](int Slot, int Y1, int Y2) {
            // Vertical lines run down the middle of the given indent slot.
            const int X = Cell.Left + Slot * Indent + Half;
            Line(C, X, Y1, X, Y2);
        };
        const int Own = FPaint.Contains(toFixedIndent) ? 0 : Row.Levels - 1;
        const bool Next = T.GetNextVisibleSibling(N) != nullptr;
        // Top-level rows: the first with later siblings draws downward from the horizontal line,
        // the last draws from the top down to it, and a middle row draws full height. A lone
        // top-level row gets no vertical line.
        if (N->Parent == T.RootNode()) {
            // The top level with the root shown: its first and last rows close the line.
            const bool First = T.GetPreviousVisibleSibling(N) == nullptr;
            if (First && Next)
                VLine(Own, HY, H - 1);
            else if (!First && !Next)
                VLine(Own, 0, HY);
            else if (!First)
                VLine(Own, 0, H - 1);
        } else {
            // A deeper row draws full height while a visible sibling follows; otherwise it stops
            // at the horizontal line.
            VLine(Own, 0, Next ? H - 1 : HY);
        }
        // The horizontal line runs from the middle of the node's own slot to that slot's last
        // pixel.
        Line(C, Cell.Left + Own * Indent + Half, HY, Cell.Left + (Own + 1) * Indent - 1, HY);
        // Fixed indent draws only the node's own slot, so ancestor lines are skipped.
        if (FPaint.Contains(toFixedIndent)) return;
        PQvNode A = N->Parent;
        // Each ancestor that has a later visible sibling carries its line through this row, in the
        // slot one step to the left per level.
        for (int Slot = Own - 1; Slot >= 0 && A != T.RootNode(); --Slot, A = A->Parent)
            if (T.GetNextVisibleSibling(A) != nullptr) VLine(Slot, 0, H - 1);
    }

    void Line(TCanvas* C, int X1, int Y1, int X2, int Y2) {
        // Non-solid styles go through the dotted brush.
        if (T.LineStyle() != lsSolid) {
            FLines.Line(C, X1, Y1, X2, Y2);
            return;
        }
        C->Brush()->SetColor(T.Colors()->TreeLineColor());
        // A solid line is a one-pixel-wide fill that includes both end points.
        C->FillRect(Rect(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2) + 1, std::max(Y1, Y2) + 1));
    }

    // ---- Below the rows ----

    void PaintBelow(int Top) {
        // The buffer is reused at the height of the strip below the rows.
        const int W = FWindow.Width(), H = FWindow.Bottom - Top;
        if (FBuffer->Width() != W || FBuffer->Height() != H) FBuffer->SetSize(W, H);
        TCanvas* C = FBuffer->Canvas();
        const HDC Dc = C->Handle();
        // Client coordinates for a background handler, row-like ones for the rest.
        SetViewportOrgEx(Dc, -FWindow.Left, -Top, nullptr);
        bool Handled = false;
        if (T.OnPaintBackground) {
            QvRaise(T.OnPaintBackground, &T, C, Rect(FWindow.Left, Top, FWindow.Right, FWindow.Bottom), Handled);
            // If the tree was freed, the run ends without copying.
            if (!FAlive.Alive()) return;
        }
        // Logical y 0 is now the strip's top again, as in a row, which FillBelow and
        // PaintBand(Top) expect.
        SetViewportOrgEx(Dc, -FWindow.Left, 0, nullptr);
        if (!Handled) FillBelow(C, H);
        PaintBand(C, Top);
        SetViewportOrgEx(Dc, 0, 0, nullptr);
        // The whole strip is copied under the rows.
        BitBlt(FTarget->Handle(), FOrigin.X, FOrigin.Y + Top - FWindow.Top, W, H, Dc, 0, 0, SRCCOPY);
    }

    // Each column's colour below the rows (the tree's colour elsewhere).
    void FillBelow(TCanvas* C, int H) {
        C->Brush()->SetColor(T.Color());
        C->FillRect(Rect(FWindow.Left, 0, FWindow.Right, H));
        // A first entry of -1 means there are no columns, so only the tree's colour applies.
        if (FOrder.front() >= 0) {
            TQvTreeColumns* Cols = T.Header()->Columns();
            for (int Column : FOrder) {
                const TQvTreeColumn* Col = Cols->Items(Column);
                // Columns that take the tree's colour keep the fill already made.
                if (Col->Options().Contains(coParentColor)) continue;
                int L, R;
                Cols->GetColumnBounds(Column, L, R);
                C->Brush()->SetColor(Col->Color());
                C->FillRect(Rect(std::max(L, FWindow.Left), 0, std::min(R, FWindow.Right), H));
            }
        }
    }

    // The part of a rubber band in progress on the buffer, whose logical y 0 is client Top.
    void PaintBand(TCanvas* C, int Top) {
        if (!T.FInput->Banding()) return;
        TRect B = T.FInput->BandRect();
        // The band is held in client coordinates; moving it up by Top puts it relative to the
        // buffer's top.
        OffsetRect(B, 0, -Top);
        // Blended mode mixes the fill, then frames the band in its border colour. Otherwise an XOR
        // focus rectangle is drawn.
        if (T.DrawSelectionMode() == smBlendedRectangle) {
            BlendRect(*FBuffer, Rect(B.Left - FWindow.Left, B.Top, B.Right - FWindow.Left, B.Bottom),
                      T.Colors()->SelectionRectangleBlendColor(), T.SelectionBlendFactor());
            C->Brush()->SetColor(T.Colors()->SelectionRectangleBorderColor());
            C->FrameRect(B);
        } else {
            const RECT R = B;
            DrawFocusRect(C->Handle(), &R);
        }
    }

    TQvBaseTree& T;
    TCanvas* FTarget;
    TRect FWindow;
    // The target point for the window's top-left corner.
    TPoint FOrigin;
    TQvAliveCheck FAlive;
    // This pointer is null outside Run's loop and is set for each painted row.
    const TQvNodeRef* FRef = nullptr;  // the row being painted
    TBitmap* FBuffer = nullptr;
    TQvPaintOptions FPaint;
    TQvMiscOptions FMisc;
    bool FFocus = false, FShowSelection = false, FFullRow = false, FGridExt = false;
    int FRowRight = 0;
    int FFocusColumn = -1;
    // The visible column order, or a single -1 when there are no columns.
    std::vector<int> FOrder;
    // Dotted brushes for grid lines and tree lines; Run gives them their colours.
    TQvDottedBrush FGrid, FLines;
};

// Window is the client area to paint, and Origin is where its top-left corner lands on Target.
void QvPaintTreeRows(TQvBaseTree& Tree, TCanvas* Target, const TRect& Window, TPoint Origin) {
    TQvTreePainter(Tree, Target, Window, Origin).Run();
}
