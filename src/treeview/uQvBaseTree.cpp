/*
 * Gives a tree control its view layer over the node store: scrolling by two offsets, hit testing
 * and cell geometry, the entry points for editing, a header painted in the non-client frame, and
 * message routing. Vertical extent is the store's content height; horizontal extent is the total
 * column width or, without columns, the widest row in view. ClampOffsets keeps both offsets within
 * -(range - client)..0, and structural or option changes go through StructureChanged and
 * UpdateScrollBars, which do nothing inside an update bracket. Mouse input is offered to the
 * header first, then to the input helper, then to the base control, with alive checks because
 * handlers may free the tree.
 */
#include "treeview/uQvBaseTree.h"

#include <algorithm>
#include <climits>

#include "draw/uQvSurfaceTypes.h"
#include "framework/uQvImgList.h"
#include "framework/uQvPictures.h"
#include "platform/uQvGdiDC.h"
#include "platform/uQvScroll.h"
#include "platform/uQvWinPaint.h"
#include "platform/uQvWinPos.h"
#include "treeview/uQvTreeInput.h"
#include "treeview/uQvTreePaint.h"

// ---- Life -----------------------------------------------------------------------------

TQvBaseTree::TQvBaseTree(TComponent* AOwner)
    : TQvTreeCore(AOwner),
      FInput(std::make_unique<TQvTreeInput>(this)),
      FEditor(std::make_unique<TQvTreeEditor>(this)),
      FHeader(std::make_unique<TQvTreeHeader>(this)) {
    // A default size of 200 by 100 at the current position.
    SetBounds(Left(), Top(), 200, 100);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    TControlStyle Style = ControlStyle();
    // csOpaque tells the framework the control paints its whole client area, so the parent need
    // not draw behind it.
    Style.Include(csOpaque);
    SetControlStyle(Style);
    // Changing which scroll bars are shown re-reads the ranges at once.
    ScrollBarOptions()->OnChange = [this](TObject*) { UpdateScrollBars(true); };
}

TQvBaseTree::~TQvBaseTree() = default;

void TQvBaseTree::Clear() {
    // On an exception the bracket is closed and the error passed on, with the offsets untouched;
    // on success they are zeroed before EndUpdate, so the refresh there starts at the top-left.
    BeginUpdate();
    try {
        TQvTreeCore::Clear();
    } catch (...) {
        EndUpdate();
        throw;
    }
    FOffsetX = FOffsetY = 0;
    EndUpdate();
}

void TQvBaseTree::ChangeScale(int M, int D) {
    TQvTreeCore::ChangeScale(M, D);
    // Skipped for an identity scale, a zero divisor, or when the option is off; the core has
    // already scaled its own part above.
    if (M == D || D == 0 || !TreeOptions()->AutoOptions().Contains(toAutoChangeScale)) return;
    // Results are floored at 0; for example an indent of 18 at 144/96 becomes MulDiv(18, 144, 96)
    // = 27.
    const auto Scale = [M, D](int V) { return std::max(MulDiv(V, M, D), 0); };
    BeginUpdate();
    SetDefaultNodeHeight(Scale(DefaultNodeHeight()));
    FIndent = Scale(FIndent);
    FMargin = Scale(FMargin);
    FCheckImageSize = Scale(FCheckImageSize);
    FTextMargin = Scale(FTextMargin);
    FHeader->ChangeScale(M, D);
    // Each node reached by GetFirst and GetNext has its height set through the store, so the
    // store's content height follows.
    for (PQvNode N = GetFirst(); N != nullptr; N = GetNext(N)) Nodes().SetNodeHeight(N, Scale(N->NodeHeight));
    EndUpdate();
}

void TQvBaseTree::StructureChanged() {
    // Inside an update bracket nothing is recomputed here.
    if (Updating()) return;
    // Offsets are clamped first, so the scroll bars are set from positions inside the new range.
    ClampOffsets();
    UpdateScrollBars(true);
    Invalidate();
    // A header redraw held back by InvalidateHeader during an update is carried out now.
    if (FHeaderDirty) InvalidateHeader();
}

// Lets the input helper drop any reference it holds to a node the store is forgetting.
void TQvBaseTree::NodeForgotten(PQvNode Node) { FInput->NodeGone(Node); }

// ---- Editing --------------------------------------------------------------------------

bool TQvBaseTree::EditNode(PQvNode Node, int Column) {
    // Null and the hidden root are rejected with an exception, not a false return.
    if (Node == nullptr || Node == RootNode()) throw EQvError("Node must not be nil.");
    // -1 always passes; with 3 columns 0..2 pass and 3 fails, and with none only -1 passes.
    if (Column < -1 || (Column >= 0 && Column >= ColumnCount()))
        throw EQvError("Column must be a valid column index (-1 if no header is shown).");
    // Focusing and the OnEditing event can run user code that frees the tree or deletes the node,
    // so both are checked after each step.
    const TQvAliveCheck Alive = AliveCheck();
    const TQvNodeRef Ref(this, Node);
    if (!ChangeFocus(Node, Column) || !Alive.Alive() || Ref.Node() == nullptr) return false;
    if (!DoCanEdit(Node, Column) || !Alive.Alive() || Ref.Node() == nullptr) return false;
    return FEditor->Start();
}

bool TQvBaseTree::EndEditNode() { return FEditor->End(); }

bool TQvBaseTree::CancelEditNode() { return FEditor->Cancel(); }

bool TQvBaseTree::DoCanEdit(PQvNode Node, int Column) {
    const TQvMiscOptions Misc = TreeOptions()->MiscOptions();
    // Editing needs toEditable without toReadOnly, an enabled control and an enabled node; the
    // event can only veto, since Allowed starts true.
    if (!Misc.Contains(toEditable) || Misc.Contains(toReadOnly) || !Enabled() || IsDisabled(Node)) return false;
    bool Allowed = true;
    QvRaise(OnEditing, this, Node, Column, Allowed);
    return Allowed;
}

TQvEditLinkPtr TQvBaseTree::DoCreateEditor(PQvNode Node, int Column) {
    TQvEditLinkPtr Link;
    // An empty link is returned when no handler supplies one.
    QvRaise(OnCreateEditor, this, Node, Column, Link);
    return Link;
}

void TQvBaseTree::DoEdited(PQvNode Node, int Column) { QvRaise(OnEdited, this, Node, Column); }

void TQvBaseTree::DoEditCancelled(PQvNode Node, int Column) { QvRaise(OnEditCancelled, this, Node, Column); }

void TQvBaseTree::StructureChanging() {
    // An open edit is cancelled, not ended, before the structure changes, so its text is not
    // committed.
    if (FEditor->Editing()) FEditor->Cancel();
}

// ---- Geometry -------------------------------------------------------------------------

int TQvBaseTree::RangeY() { return ClampToInt(Nodes().ContentHeight()); }

int TQvBaseTree::ColumnCount() const { return FHeader->Columns()->Count(); }

int TQvBaseTree::MainColumn() const { return FHeader->MainColumn(); }

int TQvBaseTree::ColumnsWidth() const { return FHeader->Columns()->TotalWidth(); }

int TQvBaseTree::ColumnAt(int X, int& Left, int& Right) {
    // Without columns the whole row is a single span reported as column -1.
    if (ColumnCount() > 0) return FHeader->Columns()->ColumnFromX(X, Left, Right);
    ColumnSpan(-1, Left, Right);
    return -1;
}

void TQvBaseTree::ColumnSpan(int Column, int& Left, int& Right) {
    if (Column >= 0 && Column < ColumnCount()) {
        FHeader->Columns()->ColumnEdges(Column, Left, Right);
        return;
    }
    Left = 0;
    // For example, with FRangeX 150 and a 300-pixel client the span is 0..300.
    Right = std::max(FRangeX, ClientWidth());
}

TAlignment TQvBaseTree::ColumnAlignment(int Column) const {
    // Without columns the tree's own alignment applies; an index outside the columns falls back to
    // left.
    if (ColumnCount() == 0) return FAlignment;
    if (Column < 0 || Column >= ColumnCount()) return taLeftJustify;
    return FHeader->Columns()->Items(Column)->Alignment();
}

int TQvBaseTree::DoGetNodeWidth(PQvNode, int, TCanvas*) { return 0; }

TCustomImageList* TQvBaseTree::ImageList(TQvImageInfoIndex Kind) const {
    return Kind == iiNormal ? FImages : Kind == iiState ? FStateImages : nullptr;
}

int TQvBaseTree::DoGetImageIndex(PQvNode Node, TQvImageKind Kind, int Column, bool& Ghosted) {
    int Index = -1;
    QvRaise(OnGetImageIndex, this, Node, Kind, Column, Ghosted, Index);
    return Index;
}

int TQvBaseTree::ImageWidth(PQvNode Node, int Column, TQvImageInfoIndex Kind) {
    TCustomImageList* List = ImageList(Kind);
    // No list, or no image handler, gives zero width without raising the event.
    if (List == nullptr || !OnGetImageIndex) return 0;
    bool Ghosted = false;
    int Index = -1;
    // A selected node first asks for its selected image; only when that yields none is the normal
    // image asked for.
    if (Kind == iiNormal && Selected(Node)) Index = DoGetImageIndex(Node, ikSelected, Column, Ghosted);
    if (Index < 0) Index = DoGetImageIndex(Node, Kind == iiNormal ? ikNormal : ikState, Column, Ghosted);
    // The width is the list's, the same for every image; the index only decides whether one is
    // present.
    return Index >= 0 ? List->Width() : 0;
}

void TQvBaseTree::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    FImages = Value;
    // FreeNotification makes Notification clear the pointer when the list is freed.
    if (Value != nullptr) Value->FreeNotification(this);
    StructureChanged();
}

void TQvBaseTree::SetStateImages(TCustomImageList* Value) {
    if (FStateImages == Value) return;
    FStateImages = Value;
    if (Value != nullptr) Value->FreeNotification(this);
    StructureChanged();
}

void TQvBaseTree::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TQvBaseTree::Notification(TComponent* AComponent, TOperation Operation) {
    TQvTreeCore::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FStateImages) SetStateImages(nullptr);
}

// Measured on the control's own canvas.
int TQvBaseTree::NodeWidth(PQvNode Node, int Column) { return DoGetNodeWidth(Node, Column, Canvas()); }

TQvCellGeometry TQvBaseTree::CellGeometry(PQvNode Node, int Column) {
    TQvCellGeometry G;
    const TQvPaintOptions Paint = TreeOptions()->PaintOptions();
    // Indent, margin and button width are filled even for a null node, which gets nothing else.
    G.MainColumn = Column == MainColumn();
    G.Indent = FIndent;
    G.Margin = FMargin;
    G.ButtonWidth = ButtonWidth();
    if (Node == nullptr) return G;
    // With a fixed indent every node counts one level; otherwise its depth, plus one with
    // toShowRoot, so a level-2 node then has 3 levels.
    G.Levels = Paint.Contains(toFixedIndent) ? 1 : GetNodeLevel(Node) + (Paint.Contains(toShowRoot) ? 1 : 0);
    G.HasButton = Paint.Contains(toShowButtons) && HasChildren(Node);
    // The check box goes only in the main column, with check support on and a check type set, and
    // reserves its size plus 2.
    if (G.MainColumn && TreeOptions()->MiscOptions().Contains(toCheckSupport) && Node->CheckType != ctNone)
        G.CheckWidth = FCheckImageSize + 2;
    // State and normal images each reserve their width plus 2; a node without an image reserves
    // nothing.
    if (const int W = ImageWidth(Node, Column, iiState); W > 0) G.StateWidth = W + 2;
    if (const int W = ImageWidth(Node, Column, iiNormal); W > 0) G.NormalWidth = W + 2;
    return G;
}

PQvNode TQvBaseTree::GetNodeAt(int X, int Y) {
    int Top;
    return GetNodeAt(X, Y, true, Top);
}

PQvNode TQvBaseTree::GetNodeAt(int, int Y, bool Relative, int& NodeTop) {
    // Computed in 64 bits so subtracting a large negative offset cannot overflow; Y 10 with offset
    // -400 is content position 410.
    int64_t Absolute = Relative ? int64_t{Y} - FOffsetY : Y;
    // Points above the content are treated as the top.
    if (Absolute < 0) Absolute = 0;
    int64_t Top = 0;
    PQvNode N = Nodes().NodeAt(Absolute, &Top);
    // NodeTop is returned in the same frame as Y: client coordinates when Relative is set.
    NodeTop = N == nullptr ? 0 : ClampToInt(Relative ? Top + FOffsetY : Top);
    return N;
}

THitInfo TQvBaseTree::GetHitTestInfoAt(int X, int Y, bool Relative) {
    THitInfo Hit;
    // Content coordinates are turned into client coordinates, the frame the bounds tests below
    // use.
    if (!Relative) {
        X += FOffsetX;
        Y += FOffsetY;
    }
    // Each axis is tested against the wider of client and content, so a point past the last row
    // but inside the window is not flagged as below.
    if (X < 0)
        Hit.HitPositions.Include(hiToLeft);
    else if (X > std::max(ClientWidth(), FRangeX))
        Hit.HitPositions.Include(hiToRight);
    if (Y < 0)
        Hit.HitPositions.Include(hiAbove);
    else if (Y > std::max(ClientHeight(), RangeY()))
        Hit.HitPositions.Include(hiBelow);
    // Any outside flag ends the test without a node.
    if (!Hit.HitPositions.Empty()) return Hit;
    // Back to content coordinates for the column and cell tests.
    const int CX = X - FOffsetX;
    PQvNode Node = Nodes().NodeAt(int64_t{Y} - FOffsetY);
    // A point inside the bounds but past the last row is reported as hiNowhere.
    if (Node == nullptr) {
        Hit.HitPositions.Include(hiNowhere);
        return Hit;
    }
    Hit.HitNode = Node;
    int Left = 0, Right = 0;
    Hit.HitColumn = ColumnAt(CX, Left, Right);
    const TQvCellGeometry G = CellGeometry(Node, Hit.HitColumn);
    const int Column = Hit.HitColumn;
    // X is made cell-relative: X 130 in a column spanning 100..250 is tested as 30 in a 150-pixel
    // cell; the text width is passed as a callback, leaving measurement to the cell test.
    Hit.HitPositions = QvHitTestCell(G, CX - Left, Right - Left, TreeOptions()->MiscOptions().Contains(toReportMode),
                                     ColumnAlignment(Column), [&] { return NodeWidth(Node, Column); });
    return Hit;
}

TRect TQvBaseTree::GetDisplayRect(PQvNode Node, int Column, bool TextOnly) {
    // A negative top from the store yields an empty rectangle.
    const int64_t Top = Nodes().NodeTop(Node);
    if (Top < 0) return TRect{};
    TRect R;
    // Content positions become client positions by adding the non-positive offset, clamped into
    // int range.
    R.Top = ClampToInt(Top + FOffsetY);
    R.Bottom = ClampToInt(Top + FOffsetY + Node->NodeHeight);
    int Left = 0, Right = 0;
    ColumnSpan(Column, Left, Right);
    if (TextOnly) {
        // For column -1 the main column's geometry is used.
        const TQvCellGeometry G = CellGeometry(Node, Column < 0 ? MainColumn() : Column);
        Left += G.TextLeft();
        // The text part is cut off at the column's right edge.
        Right = std::min(Right, Left + NodeWidth(Node, Column));
    }
    R.Left = Left + FOffsetX;
    R.Right = Right + FOffsetX;
    return R;
}

bool TQvBaseTree::ScrollIntoView(PQvNode Node, bool Center, bool Horizontally) {
    if (Node == nullptr || Node == RootNode()) return false;
    // Ancestors are expanded inside one bracket, so their layout changes refresh once.
    if (!FullyVisible(Node)) {
        BeginUpdate();
        for (PQvNode P = Node->Parent; P != nullptr && P != RootNode(); P = P->Parent) Nodes().SetExpanded(P, true);
        EndUpdate();
    }
    const int64_t Top = Nodes().NodeTop(Node);
    if (Top < 0) return false;
    const int H = ClientHeightOrZero();
    int64_t Y = FOffsetY;
    const int64_t RowTop = Top + Y, RowBottom = RowTop + Node->NodeHeight;
    // Centring applies only when part of the row is outside: client 200, top 500 and height 20
    // give Y = -(500 - 90) = -410, placing the row at 90..110; otherwise a row above the view goes
    // to the top edge, one below to the bottom edge, and a fully visible row keeps the offset.
    if (Center && (RowTop < 0 || RowBottom > H))
        Y = -(Top - (H - Node->NodeHeight) / 2);
    else if (RowTop < 0)
        Y = -Top;
    else if (RowBottom > H)
        Y = -(Top + Node->NodeHeight - H);
    int X = FOffsetX;
    if (Horizontally) {
        const TQvCellGeometry G = CellGeometry(Node, MainColumn());
        const int Text = G.TextLeft() + FOffsetX;
        // Scrolls only when the text start lies outside the client width, and then aligns it to
        // the left edge.
        if (Text < 0 || Text > ClientWidth()) X = -G.TextLeft();
    }
    const int OldX = FOffsetX, OldY = FOffsetY;
    // SetOffsetXY clamps, so the requested offset may not be reached; the result compares the
    // offsets actually set.
    SetOffsetXY(X, ClampToInt(Y));
    return OldX != FOffsetX || OldY != FOffsetY;
}

// ---- Scrolling ------------------------------------------------------------------------

int TQvBaseTree::ClientHeightOrZero() const { return std::max(ClientHeight(), 0); }

void TQvBaseTree::ClampOffsets() {
    // Offsets are zero or negative: 1000 pixels of rows in a 300-pixel client allow -700..0, and
    // content shorter than the client forces 0.
    const int MinY = std::min(0, ClientHeightOrZero() - RangeY());
    const int MinX = std::min(0, std::max(ClientWidth(), 0) - FRangeX);
    FOffsetY = std::clamp(FOffsetY, MinY, 0);
    FOffsetX = std::clamp(FOffsetX, MinX, 0);
}

void TQvBaseTree::SetOffsetXY(int X, int Y) {
    const int OldX = FOffsetX, OldY = FOffsetY;
    FOffsetX = X;
    FOffsetY = Y;
    ClampOffsets();
    // An unchanged offset gives no scroll bar update, repaint or OnScroll.
    if (FOffsetX == OldX && FOffsetY == OldY) return;
    // Inside an update the bars and the repaint wait, but OnScroll is still raised with the delta.
    if (!Updating()) {
        UpdateScrollBars(true);
        Invalidate();
    }
    // Deltas are new minus old, so scrolling down the content gives a negative DeltaY.
    DoScroll(FOffsetX - OldX, FOffsetY - OldY);
}

void TQvBaseTree::DoScroll(int DeltaX, int DeltaY) {
    QvRaise(OnScroll, this, DeltaX, DeltaY);
}

void TQvBaseTree::ComputeRangeX() {
    if (ColumnCount() > 0) {
        FRangeX = ColumnsWidth();
        return;
    }
    // Without columns: the widest row in view decides.
    int Widest = 0;
    int Top = 0;
    PQvNode N = GetNodeAt(0, 0, true, Top);
    // Walks the visible rows from the one at the client top until the client height is filled, so
    // rows out of view do not count and the range can change as the view scrolls.
    for (int Y = Top; N != nullptr && Y < ClientHeight(); N = GetNextVisible(N)) {
        const TQvCellGeometry G = CellGeometry(N, -1);
        Widest = std::max(Widest, G.TextLeft() + NodeWidth(N, -1));
        Y += N->NodeHeight;
    }
    FRangeX = Widest;
}

void TQvBaseTree::UpdateScrollBars(bool DoRepaint) {
    if (Updating()) return;
    // The width range is recomputed and the offsets clamped before either bar is set from them.
    ComputeRangeX();
    ClampOffsets();
    UpdateVerticalScrollBar(DoRepaint);
    UpdateHorizontalScrollBar(DoRepaint);
}

void TQvBaseTree::UpdateVerticalScrollBar(bool DoRepaint) {
    if (Updating() || !HandleAllocated()) return;
    SCROLLINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.fMask = SIF_ALL;
    const bool Shown = ScrollBarOptions()->ScrollBars() == ssVertical || ScrollBarOptions()->ScrollBars() == ssBoth;
    Info.nMax = Shown ? std::max(RangeY() - 1, 0) : 0;  // the last pixel, inclusive
    // The page is the client height, so the thumb covers the visible share; a hidden bar gets a
    // range of 0.
    Info.nPage = static_cast<UINT>(ClientHeightOrZero());
    // The position is the negated offset: offset -700 is position 700.
    Info.nPos = -FOffsetY;
    SetScrollInfo(Handle(), SB_VERT, &Info, DoRepaint);
}

void TQvBaseTree::UpdateHorizontalScrollBar(bool DoRepaint) {
    if (Updating() || !HandleAllocated()) return;
    SCROLLINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.fMask = SIF_ALL;
    const bool Shown = ScrollBarOptions()->ScrollBars() == ssHorizontal || ScrollBarOptions()->ScrollBars() == ssBoth;
    Info.nMax = Shown ? std::max(FRangeX - 1, 0) : 0;
    Info.nPage = static_cast<UINT>(std::max(ClientWidth(), 0));
    Info.nPos = -FOffsetX;
    SetScrollInfo(Handle(), SB_HORZ, &Info, DoRepaint);
}

// ---- Painting -------------------------------------------------------------------------

void TQvBaseTree::InvalidateNode(PQvNode Node) {
    if (Node == nullptr || Updating() || !HandleAllocated() || !FullyVisible(Node)) return;
    const TRect R = GetDisplayRect(Node, -1, false);
    // The row spans the full client width, whatever the columns.
    const RECT Row{0, R.Top, ClientWidth(), R.Bottom};
    InvalidateRect(Handle(), &Row, FALSE);
}

void TQvBaseTree::InvalidateToBottom(PQvNode Node) {
    if (Updating() || !HandleAllocated()) return;
    if (Node == nullptr || !FullyVisible(Node)) {
        Invalidate();
        return;
    }
    const TRect R = GetDisplayRect(Node, -1, false);
    // From the node's top to the bottom of the client, covering every row below it.
    const RECT Rest{0, R.Top, ClientWidth(), ClientHeight()};
    InvalidateRect(Handle(), &Rest, FALSE);
}

void TQvBaseTree::InvalidateHeader() {
    // The header lives in the frame: it waits for the next paint with it (WM_NCPAINT), so
    // many changes in a row draw it once. Inside an update bracket it waits for the end.
    FHeaderDirty = Updating();
    if (FHeaderDirty || !HandleAllocated() || !FHeader->Visible()) return;
    const RECT None{0, 0, 0, 0};
    RedrawWindow(Handle(), &None, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void TQvBaseTree::PaintHeaderFrame() {
    const int H = FHeader->Height();
    const int W = ClientWidth();
    if (W <= 0 || H <= 0) return;
    RECT Outer;
    GetWindowRect(Handle(), &Outer);
    POINT Origin{0, 0};
    ::ClientToScreen(Handle(), &Origin);
    // The client origin relative to the window's own DC, moved up by the header height to the top
    // of the header.
    const TPoint Target{Origin.X - Outer.Left, Origin.Y - Outer.Top - H};
    // Released even when a drawing handler throws (or frees the tree).
    struct TWindowCanvas {
        HDC Dc;
        TCanvas Canvas;
        explicit TWindowCanvas(HDC ADc) : Dc(ADc) { Canvas.SetHandle(Dc); }
        // The canvas is detached before the DC is released, so it never holds a released handle.
        ~TWindowCanvas() {
            Canvas.SetHandle(nullptr);
            ReleaseDC(nullptr, Dc);
        }
    };
    const HDC Dc = GetWindowDC(Handle());
    // Without a DC the header is not painted.
    if (Dc == nullptr) return;
    TWindowCanvas C(Dc);
    FHeader->Columns()->PaintHeader(&C.Canvas, Rect(0, 0, W, H), Target);
}

void TQvBaseTree::HeaderChanged() {
    if (Updating()) return;
    UpdateScrollBars(true);
    Invalidate();
}

void TQvBaseTree::HeaderFrameChanged() {
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, so a change in header height moves
    // the client area.
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HeaderChanged();
}

void TQvBaseTree::Paint() {
    TCanvas* C = Canvas();
    // Paints only the clip rectangle, with its top-left as the origin.
    PaintTree(C, C->ClipRect(), C->ClipRect().TopLeft());
}

void TQvBaseTree::PaintTree(TCanvas* Target, const TRect& Window, TPoint Origin) {
    QvPaintTreeRows(*this, Target, Window, Origin);
}

void TQvBaseTree::DoPaintNode(TQvPaintInfo&) {}

// ---- Settings -------------------------------------------------------------------------

void TQvBaseTree::OptionsChanged() {
    TQvTreeCore::OptionsChanged();
    UpdateScrollBars(true);
}

// Each generated setter returns on an equal value and otherwise stores it and calls
// StructureChanged, which repaints and updates the scroll bars outside updates.
#define QV_TREE_SETTER(Name, Type, Field)   \
    void TQvBaseTree::Set##Name(Type Value) { \
        if (Field == Value) return;           \
        Field = Value;                        \
        StructureChanged();                   \
    }
QV_TREE_SETTER(NodeAlignment, TQvNodeAlignment, FNodeAlignment)
QV_TREE_SETTER(LineStyle, TQvLineStyle, FLineStyle)
QV_TREE_SETTER(LineMode, TQvLineMode, FLineMode)
QV_TREE_SETTER(ButtonStyle, TQvButtonStyle, FButtonStyle)
QV_TREE_SETTER(ButtonFillMode, TQvButtonFillMode, FButtonFillMode)
QV_TREE_SETTER(CheckImageKind, TQvCheckImageKind, FCheckImageKind)
QV_TREE_SETTER(SelectionCurveRadius, int, FSelectionCurveRadius)
QV_TREE_SETTER(SelectionBlendFactor, int, FSelectionBlendFactor)
QV_TREE_SETTER(DrawSelectionMode, TQvDrawSelectionMode, FDrawSelectionMode)
QV_TREE_SETTER(Indent, int, FIndent)
QV_TREE_SETTER(Margin, int, FMargin)
QV_TREE_SETTER(TextMargin, int, FTextMargin)
#undef QV_TREE_SETTER

void TQvBaseTree::SetBorderStyle(TFormBorderStyle Value) {
    // Every style other than bsNone is stored as bsSingle, bsSizeable included.
    if (Value != bsNone) Value = bsSingle;
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border is part of the window style, so an existing window is recreated to pick it up.
    if (HandleAllocated()) RecreateWnd();
}

void TQvBaseTree::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.Style |= WS_BORDER;
}

void TQvBaseTree::Loaded() {
    TCustomControl::Loaded();
    // The header finishes its own stored-layout work after the control's.
    FHeader->Loaded();
}

void TQvBaseTree::Resize() {
    // Auto-sized columns are recalculated before the range is read.
    FHeader->RecalculateAutoSize();
    UpdateScrollBars(true);
    TCustomControl::Resize();
}

// ---- Input ----------------------------------------------------------------------------

void TQvBaseTree::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TQvAliveCheck Alive = AliveCheck();
    // Client y above 0 is the header.
    if (FHeader->MouseDown(Button, Shift, X, Y + FHeader->ShownHeight())) return;
    // A click the header did not take goes to the input helper; the base handler runs only if the
    // tree survived it.
    FInput->MouseDown(Button, Shift, X, Y);
    if (Alive.Alive()) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TQvBaseTree::MouseMove(TShiftState Shift, int X, int Y) {
    const TQvAliveCheck Alive = AliveCheck();
    if (FHeader->MouseMove(Shift, X, Y + FHeader->ShownHeight())) {
        // While the header is under the mouse, no row stays hot.
        if (Alive.Alive()) SetHot(nullptr, -1);
        return;
    }
    FInput->MouseMove(Shift, X, Y);
    if (Alive.Alive()) TCustomControl::MouseMove(Shift, X, Y);
}

void TQvBaseTree::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TQvAliveCheck Alive = AliveCheck();
    if (FHeader->MouseUp(Button, Shift, X, Y + FHeader->ShownHeight())) return;
    FInput->MouseUp(Button, Shift, X, Y);
    if (Alive.Alive()) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TQvBaseTree::KeyPress(Char& Key) {
    const TQvAliveCheck Alive = AliveCheck();
    FInput->KeyPress(Key);
    // A key that the input helper set to 0 is consumed and never reaches the base handler.
    if (Alive.Alive() && Key != 0) TCustomControl::KeyPress(Key);
}

bool TQvBaseTree::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    const TQvAliveCheck Alive = AliveCheck();
    // The base handler gets first refusal; the wheel is always reported as handled.
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos) || !Alive.Alive()) return true;
    FInput->Wheel(Shift, WheelDelta);
    return true;
}

void TQvBaseTree::KeyDown(WORD& Key, TShiftState Shift) {
    const TQvAliveCheck Alive = AliveCheck();
    FInput->KeyDown(Key, Shift);
    if (Alive.Alive() && Key != 0) TCustomControl::KeyDown(Key, Shift);
}

void TQvBaseTree::KeyUp(WORD& Key, TShiftState Shift) {
    const TQvAliveCheck Alive = AliveCheck();
    FInput->KeyUp(Key, Shift);
    if (Alive.Alive() && Key != 0) TCustomControl::KeyUp(Key, Shift);
}

void TQvBaseTree::DoEnter() {
    Invalidate();
    TCustomControl::DoEnter();
}

void TQvBaseTree::DoExit() {
    Invalidate();
    TCustomControl::DoExit();
}

void TQvBaseTree::DoNodeClick(const THitInfo& HitInfo) {
    QvRaise(OnNodeClick, this, HitInfo);
}

void TQvBaseTree::DoNodeDblClick(const THitInfo& HitInfo) {
    QvRaise(OnNodeDblClick, this, HitInfo);
}

void TQvBaseTree::DoColumnClick(int Column, TShiftState Shift) {
    QvRaise(OnColumnClick, this, Column, Shift);
}

void TQvBaseTree::DoHeaderClick(const TQvHeaderHitInfo& HitInfo) {
    // Header events use the header as sender, not the tree.
    QvRaise(OnHeaderClick, FHeader.get(), HitInfo);
}

void TQvBaseTree::DoColumnResize(int Column) {
    QvRaise(OnColumnResize, FHeader.get(), Column);
}

bool TQvBaseTree::DoHeaderDraw(TCanvas* Canvas, TQvTreeColumn* Column, const TRect& R, bool Hover, bool Pressed,
                               TQvDropMarkMode DropMark) {
    // Owner drawing needs all three: the header option, a handler, and an owner-draw column.
    if (!FHeader->Options().Contains(hoOwnerDraw) || !OnHeaderDraw || Column->Style() != vsOwnerDraw) return false;
    QvRaise(OnHeaderDraw, FHeader.get(), Canvas, Column, R, Hover, Pressed, DropMark);
    return true;
}

// A base tree has no hint text, so PrepareHint shows nothing unless a derived tree supplies some.
String TQvBaseTree::CellHintText(PQvNode, int) { return String(); }

bool TQvBaseTree::PrepareHint(THintInfo& Info) {
    // Not while the mouse is held, a band is drawn or the header is tracked.
    if (MouseCapture() || FInput->Banding() || FHeader->Tracking()) return false;
    // In any mode other than hmTooltip the hint proceeds unchanged.
    if (FHintMode != hmTooltip) return true;
    const THitInfo Hit = GetHitTestInfoAt(Info.CursorPos.X, Info.CursorPos.Y, true);
    PQvNode N = Hit.HitNode;
    if (N == nullptr || !Hit.HitPositions.Contains(hiOnItemLabel)) return false;
    // No hint is shown over the node being edited.
    if (IsEditing() && FEditor->Node() == N) return false;
    const TQvAliveCheck Alive = AliveCheck();
    const TQvNodeRef Ref(this, N);
    const String Text = CellHintText(N, Hit.HitColumn);
    // Getting the text may run user code, so tree and node are checked again here and once more
    // after measuring.
    if (!Alive.Alive() || Ref.Node() == nullptr || Text.empty()) return false;
    const TRect Cell = GetDisplayRect(N, Hit.HitColumn, false);
    const int Start = Cell.Left + CellGeometry(N, Hit.HitColumn).TextLeft();
    const int Width = NodeWidth(N, Hit.HitColumn);
    if (!Alive.Alive() || Ref.Node() == nullptr) return false;
    const int TextLeft = Start + FTextMargin, TextRight = Start + Width - FTextMargin;
    // Shown only when the text less its margins is cut by the cell, the client width or the client
    // height; text from 40 to 260 in a cell ending at 200 is cut.
    const bool Cut = TextRight > std::min(Cell.Right, ClientWidth()) || TextLeft < std::max(Cell.Left, 0) ||
                     Cell.Top < 0 || Cell.Bottom > ClientHeight();
    if (!Cut) return false;
    Info.HintStr = Text;
    // Moving within the cell keeps the hint; another cell asks again.
    Info.CursorRect = Rect(std::max(Cell.Left, 0), std::max(Cell.Top, 0), std::min(Cell.Right, ClientWidth()),
                           std::min(Cell.Bottom, ClientHeight()));
    return true;
}

void TQvBaseTree::DoGetCursor(TCursor& Cursor) {
    QvRaise(OnGetCursor, this, Cursor);
}

void TQvBaseTree::WndProc(TMessage& M) {
    switch (M.Msg) {
        case WM_GETDLGCODE:
            // Arrow and character keys are taken by the tree; Tab only when focus moves between
            // columns.
            M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            if (TreeOptions()->SelectionOptions().Contains(toExtendedFocus) && ColumnCount() > 0)
                M.Result |= DLGC_WANTTAB;
            return;
        case WM_VSCROLL:
        case WM_HSCROLL:
            // The low word is the scroll code, and the high word is the thumb position, read as a
            // signed short.
            FInput->ScrollMessage(M.Msg == WM_VSCROLL, LOWORD(static_cast<uintptr_t>(M.WParam)),
                                  static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(M.WParam))));
            M.Result = 0;
            return;
        case CM_HINTSHOW:
            // A result of 0 shows the hint and 1 suppresses it; a null info pointer suppresses it.
            M.Result = M.LParam != 0 && PrepareHint(*reinterpret_cast<THintInfo*>(M.LParam)) ? 0 : 1;
            return;
        case WM_NCCALCSIZE:
            TCustomControl::WndProc(M);
            if (FHeader->Visible()) {
                // The header sits in the frame above the rows.
                RECT* R = M.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam)->rgrc[0]
                                   : reinterpret_cast<RECT*>(M.LParam);
                // The client top moves down by the header height but never past the bottom: a
                // 20-pixel header in a 10-pixel window leaves an empty client area.
                if (R != nullptr) R->Top = std::min(R->Top + FHeader->Height(), R->Bottom);
            }
            return;
        case WM_NCPAINT: {
            const TQvAliveCheck Alive = AliveCheck();
            TCustomControl::WndProc(M);
            // The default frame paint runs first, then the header is drawn over it, unless that
            // painting freed the tree.
            if (Alive.Alive() && FHeader->Visible()) PaintHeaderFrame();
            return;
        }
        case WM_SETCURSOR:
            if (FInput->SetCursor(M)) return;
            break;
        case CM_MOUSELEAVE:
            // Only a leave aimed at this control (LParam 0 or self) clears hover in the header and
            // the input helper.
            if (M.LParam == 0 || M.LParam == reinterpret_cast<LPARAM>(this)) {
                const TQvAliveCheck Alive = AliveCheck();
                FHeader->MouseLeave();
                FInput->MouseLeave();
                if (!Alive.Alive()) return;
            }
            break;
        // An LParam of -1 marks a menu opened from the keyboard; when a focused cell exists, its
        // centre replaces it.
        case WM_CONTEXTMENU:
            // From the keyboard: at the centre of the focused cell.
            if (M.LParam == -1)
                if (TPoint P; FInput->FocusedCellCentre(P)) M.LParam = MAKELPARAM(P.X, P.Y);
            break;
        case WM_TIMER:
            // The editor's timer is consumed here; other timers pass on to the base.
            if (M.WParam == TQvTreeEditor::TimerId) {
                FEditor->TimerFired();
                return;
            }
            break;
        case WM_CANCELMODE:
        case CM_CANCELMODE:
            // Cancel-mode stops header tracking and input tracking, then still reaches the base
            // control.
            FHeader->CancelTracking();
            FInput->CancelMode();
            break;
        default:
            break;
    }
    TCustomControl::WndProc(M);
}
