/*
 * Implements the header strip of a tree view: it owns the column set and a caption font, keeps its
 * height between a minimum and a maximum, and passes the sort column and direction through to the
 * tree, which stores them. Property setters clamp their input, skip unchanged values and repaint
 * through Invalidate, which does nothing while the header is hidden. Layout methods recompute
 * column positions and stretch one column to fill the client width. The mouse handlers run a small
 * state machine (none, pressed, resizing, dragging) whose marks live in the column set, where
 * painting reads them. Registration at the end lists the streamed properties in the order they are
 * read back.
 */
#include "treeview/uQvTreeHeader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "framework/uQvRegistry.h"
#include "treeview/uQvBaseTree.h"
#include "treeview/uQvTreeGlyphs.h"

// The columns object receives this header as its owner; the header's own font is used only while
// ParentFont is false.
TQvTreeHeader::TQvTreeHeader(TQvBaseTree* ATree)
    : FTree(ATree), FColumns(std::make_unique<TQvTreeColumns>(this)), FFont(std::make_unique<TFont>()) {
    // Any change to the header font repaints the header.
    FFont->OnChange = [this](TObject*) { Invalidate(); };
}

TQvTreeHeader::~TQvTreeHeader() = default;

TPersistent* TQvTreeHeader::GetOwner() const {
    return FTree;
}

// While the tree is streaming in, setters store raw values, because limits that depend on the
// column count cannot be checked until every column has loaded.
bool TQvTreeHeader::Loading() const {
    return FTree->ComponentState().Contains(csLoading);
}

// ---- Properties -----------------------------------------------------------------------

void TQvTreeHeader::SetAutoSizeIndex(int Value) {
    if (FAutoSizeIndex == Value) return;
    FAutoSizeIndex = Value;
    RecalculateAutoSize();
}

void TQvTreeHeader::SetBackground(TColor Value) {
    if (FBackground == Value) return;
    FBackground = Value;
    Invalidate();
}

void TQvTreeHeader::SetDefaultHeight(int Value) {
    // Only clamps; nothing repaints. The min and max setters keep FMinHeight <= FMaxHeight, which
    // std::clamp requires.
    FDefaultHeight = std::clamp(Value, FMinHeight, FMaxHeight);
}

void TQvTreeHeader::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    Invalidate();
}

const TFont* TQvTreeHeader::CaptionFont() const {
    return FParentFont ? FTree->Font() : FFont.get();
}

void TQvTreeHeader::SetHeight(int Value) {
    // Clamped before the comparison, so with limits 10..10000 a request for 5 becomes 10 and does
    // nothing if the height is already 10.
    Value = std::clamp(Value, FMinHeight, FMaxHeight);
    if (FHeight == Value) return;
    FHeight = Value;
    // Only a visible header takes up room, so only then does the tree need to lay out its frame
    // again.
    if (Visible()) FTree->HeaderFrameChanged();
}

void TQvTreeHeader::SetMinHeight(int Value) {
    // Raising the minimum above the current height pulls the height up through SetHeight, e.g.
    // height 19 and new minimum 25 give height 25.
    FMinHeight = std::clamp(Value, 0, FMaxHeight);
    if (FHeight < FMinHeight) SetHeight(FMinHeight);
}

void TQvTreeHeader::SetMaxHeight(int Value) {
    FMaxHeight = std::max(Value, FMinHeight);
    if (FHeight > FMaxHeight) SetHeight(FMaxHeight);
}

int TQvTreeHeader::MainColumn() const {
    const int Count = FColumns->Count();
    // The stored value may be out of range after loading or after columns were removed; reading
    // clamps it, so 5 with three columns reads as 2, and no columns reads as -1.
    return Count == 0 ? -1 : std::clamp(FMainColumn, 0, Count - 1);
}

void TQvTreeHeader::SetMainColumn(int Value) {
    if (Loading()) {
        FMainColumn = Value;
        return;
    }
    const int Count = FColumns->Count();
    Value = Count == 0 ? -1 : std::clamp(Value, 0, Count - 1);
    // Both checks are needed: an out-of-range stored value reads the same as the clamped one, but
    // it still has to be replaced by the clamped value.
    if (MainColumn() == Value && FMainColumn == Value) return;
    FMainColumn = Value;
    // The tree's focused column follows the main column, but only when a column exists to focus.
    if (Count > 0) FTree->SetFocusedColumn(Value);
    FTree->Invalidate();
}

void TQvTreeHeader::SetOptions(TQvHeaderOptions Value) {
    if (FOptions == Value) return;
    // Showing or hiding the header changes the tree frame either way; auto-size is recomputed only
    // when hoAutoResize is switched on, not off.
    const bool Frame = FOptions.Contains(hoVisible) != Value.Contains(hoVisible);
    const bool Auto = !FOptions.Contains(hoAutoResize) && Value.Contains(hoAutoResize);
    FOptions = Value;
    if (Frame) FTree->HeaderFrameChanged();
    if (Auto) RecalculateAutoSize();
    Invalidate();
}

int TQvTreeHeader::SortColumn() const {
    return FTree->SortColumn();
}

void TQvTreeHeader::SetSortColumn(int Value) {
    // Only the upper end is clamped, so -1 passes through unchanged; while loading the value is
    // taken as is.
    if (!Loading() && FColumns->Count() > 0) Value = std::min(Value, FColumns->Count() - 1);
    if (SortColumn() == Value) return;
    FTree->SetSortColumn(Value);
    Invalidate();
}

TQvSortDirection TQvTreeHeader::SortDirection() const {
    return FTree->SortDirection();
}

void TQvTreeHeader::SetSortDirection(TQvSortDirection Value) {
    if (SortDirection() == Value) return;
    FTree->SetSortDirection(Value);
    Invalidate();
}

void TQvTreeHeader::SetStyle(TQvHeaderStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

// Plain fields and columns are copied first, then options, height, main column and sort go through
// their setters, so they are clamped against the newly copied columns and limits and trigger their
// side effects.
void TQvTreeHeader::Assign(const TPersistent* Source) {
    const auto* S = dynamic_cast<const TQvTreeHeader*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FAutoSizeIndex = S->FAutoSizeIndex;
    FBackground = S->FBackground;
    FDefaultHeight = S->FDefaultHeight;
    FMinHeight = S->FMinHeight;
    FMaxHeight = S->FMaxHeight;
    FParentFont = S->FParentFont;
    FStyle = S->FStyle;
    FFont->Assign(S->FFont.get());
    FColumns->Assign(S->FColumns.get());
    SetOptions(S->FOptions);
    SetHeight(S->FHeight);
    SetMainColumn(S->FMainColumn);
    // The source's sort column and direction are read from the source's tree, since the header
    // stores neither.
    SetSortColumn(S->SortColumn());
    SetSortDirection(S->SortDirection());
    Invalidate();
}

// ---- Layout ---------------------------------------------------------------------------

void TQvTreeHeader::ColumnsChanged() {
    // Positions come first because the auto-size width and the tree's reaction both depend on the
    // new layout.
    FColumns->UpdatePositions();
    RecalculateAutoSize();
    FTree->HeaderChanged();
    Invalidate();
}

void TQvTreeHeader::Loaded() {
    ColumnsChanged();
    // Once loading ends, the raw main column read from the stream is replaced by its clamped
    // value.
    if (FColumns->Count() > 0) FMainColumn = MainColumn();
}

void TQvTreeHeader::ColumnResized(int Column) {
    FTree->DoColumnResize(Column);
}

// Stretches one column so that all visible columns together fill the client width. It is skipped
// while the option is off, while it is already running (FAutoSizing), with no columns, during a
// batch column update and while loading. Force repeats the update even when the width is
// unchanged.
void TQvTreeHeader::RecalculateAutoSize(bool Force) {
    const int Count = FColumns->Count();
    if (!FOptions.Contains(hoAutoResize) || FAutoSizing || Count == 0 || FColumns->UpdateCount() > 0 ||
        Loading())
        return;
    // An out-of-range AutoSizeIndex falls back to the last column.
    const int Index = FAutoSizeIndex >= 0 && FAutoSizeIndex < Count ? FAutoSizeIndex : Count - 1;
    TQvTreeColumn* Auto = FColumns->Items(Index);
    int64_t Others = 0;
    for (int C : FColumns->VisibleOrder())
        if (C != Index) Others += FColumns->Items(C)->Width();
    // Before the window exists there is no client area, so the outer width stands in for it.
    const int64_t Client = FTree->HandleAllocated() ? FTree->ClientWidth() : FTree->Width();
    // Example: client 500 and other visible columns 120 + 180 give 200; if the others sum to 600,
    // the result -100 is raised to MinWidth. The minimum wins over the maximum, and the 64-bit sum
    // cannot overflow.
    int64_t W = std::min<int64_t>(Client - Others, Auto->MaxWidth());
    W = std::max<int64_t>(W, Auto->MinWidth());
    if (W == Auto->Width() && !Force) return;
    // The width is written straight to FWidth, and the guard keeps the HeaderChanged and
    // Invalidate calls from starting another recalculation; ColumnResized runs only after the
    // guard is cleared.
    FAutoSizing = true;
    Auto->FWidth = static_cast<int>(W);
    FColumns->UpdatePositions();
    FTree->HeaderChanged();
    Invalidate();
    FAutoSizing = false;
    ColumnResized(Index);
}

// Measures each column's widest content among the rows currently in view: cell text start plus
// node width, from the top row until the rows pass the client height. A column with no measured
// row keeps -1. Returns an empty vector when a handler destroyed the tree, removed the row being
// measured or changed the column count.
std::vector<int> TQvTreeHeader::WidestInView() const {
    const int Count = FColumns->Count();
    std::vector<int> Widest(static_cast<size_t>(Count), -1);
    const TQvAliveCheck Alive = FTree->AliveCheck();
    int Top = 0;
    // Top receives the pixel top of the first row in view, which may start above the client area.
    PQvNode N = FTree->GetNodeAt(0, 0, true, Top);
    for (; N != nullptr && Top < FTree->ClientHeight(); N = FTree->GetNextVisible(N)) {
        const TQvNodeRef Ref(FTree, N);
        for (int C : FColumns->VisibleOrder()) {
            const int W = FTree->CellGeometry(N, C).TextLeft() + FTree->NodeWidth(N, C);
            // A handler that changed the tree or its columns ends the measuring.
            if (!Alive.Alive() || Ref.Node() == nullptr || FColumns->Count() != Count) return {};
            Widest[static_cast<size_t>(C)] = std::max(Widest[static_cast<size_t>(C)], W);
        }
        // Rows are stepped by their own heights, so the loop ends at the first row whose top lies
        // below the client area.
        Top += N->NodeHeight;
    }
    return Widest;
}

// The widths of all columns, including hidden ones, are saved so RestoreColumns can undo the fit;
// columns measuring -1 keep their width, and the batch update applies all changes together.
void TQvTreeHeader::AutoFitColumns() {
    const std::vector<int> Widest = WidestInView();
    if (Widest.empty()) return;
    FRestoreWidths.clear();
    for (int I = 0; I < FColumns->Count(); ++I) FRestoreWidths.push_back(FColumns->Items(I)->Width());
    FColumns->BeginUpdate();
    for (int C : FColumns->VisibleOrder())
        if (Widest[static_cast<size_t>(C)] >= 0) FColumns->Items(C)->SetWidth(Widest[static_cast<size_t>(C)]);
    FColumns->EndUpdate();
}

void TQvTreeHeader::RestoreColumns() {
    // The saved widths are used only if the column count still matches, and they are discarded
    // after one restore.
    if (FRestoreWidths.size() != static_cast<size_t>(FColumns->Count())) return;
    FColumns->BeginUpdate();
    for (int I = 0; I < FColumns->Count(); ++I) FColumns->Items(I)->SetWidth(FRestoreWidths[static_cast<size_t>(I)]);
    FColumns->EndUpdate();
    FRestoreWidths.clear();
}

// Rescales the header by M/D, for example for a change of screen density; identity and
// non-positive factors are ignored. Example: width 100 with M=144, D=96 gives (14400 + 48) / 96 =
// 150.
void TQvTreeHeader::ChangeScale(int M, int D) {
    if (M == D || D <= 0 || M <= 0) return;
    // Rounded to nearest in 64 bits and saturated: a wide column stays wide.
    const auto Scale = [M, D](int V) {
        return static_cast<int>(std::clamp<int64_t>((int64_t{V} * M + D / 2) / D, INT_MIN, INT_MAX));
    };
    // The scaled height still passes through SetHeight, so the min and max limits apply to it.
    SetHeight(Scale(FHeight));
    // A parent font is scaled by the tree, so only the header's own font is scaled here.
    if (!FParentFont) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
    FColumns->BeginUpdate();
    for (int I = 0; I < FColumns->Count(); ++I) {
        TQvTreeColumn* C = FColumns->Items(I);
        C->SetWidth(Scale(C->Width()));
    }
    FColumns->EndUpdate();
}

void TQvTreeHeader::Invalidate() {
    if (Visible()) FTree->InvalidateHeader();
}

// ---- Mouse ----------------------------------------------------------------------------

int TQvTreeHeader::ResizeColumnAt(int X) const {
    if (!FOptions.Contains(hoColumnResize)) return -1;
    const int Content = X - FTree->OffsetX();
    // From the right, so that a zero-width column's border is reachable last.
    const std::vector<int>& Order = FColumns->VisibleOrder();
    for (auto It = Order.rbegin(); It != Order.rend(); ++It) {
        const TQvTreeColumn* C = FColumns->Items(*It);
        const int Right = C->Left() + C->Width();
        // The first border in range decides: if its column is not resizable the result is -1, and
        // the borders of neighbouring columns are not tried.
        if (std::abs(Content - Right) <= ResizeZone) return C->Options().Contains(coResizable) ? *It : -1;
    }
    return -1;
}

// Computes the column's check box in header coordinates, vertically centred on the header height,
// using the same 2-pixel plus margin inset that painting uses. The rectangle is empty when images
// are off, the index is out of range, or the column has no check box or is hidden.
TRect TQvTreeHeader::CheckBoxRect(int Column) const {
    if (!FOptions.Contains(hoShowImages) || Column < 0 || Column >= FColumns->Count()) return TRect{};
    const TQvTreeColumn* C = FColumns->Items(Column);
    if (!C->CheckBox() || !C->Visible()) return TRect{};
    const int Left = C->Left() + FTree->OffsetX() + 2 + C->Margin(), Middle = FHeight / 2;
    const int Size = FTree->CheckImageSize();
    return Rect(Left, Middle - Size / 2, Left + Size, Middle - Size / 2 + Size);
}

// Returns whether the event belongs to the header. Presses outside the header rows are left to the
// tree.
bool TQvTreeHeader::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Visible() || Y < 0 || Y >= FHeight) return false;
    // A quick second click is a click too, unless it fits a column.
    if (Button != mbLeft || Tracking()) return true;
    // The press point is the origin for resize and drag distances in MouseMove.
    FTrackStart = TPoint{X, Y};
    if (Shift.Contains(ssDouble) && FOptions.Contains(hoDblClickResize)) {
        // A double click on a border fits that column to its widest row in view.
        if (const int R = ResizeColumnAt(X); R >= 0) {
            const std::vector<int> Widest = WidestInView();
            if (!Widest.empty() && Widest[static_cast<size_t>(R)] >= 0)
                FColumns->Items(R)->SetWidth(Widest[static_cast<size_t>(R)]);
            return true;
        }
    }
    // A press on a border starts a resize, which begins from the column's current width.
    if (const int R = ResizeColumnAt(X); R >= 0) {
        FTrack = tkResizing;
        FTrackColumn = R;
        FTrackWidth = FColumns->Items(R)->Width();
        return true;
    }
    int L, Rt;
    const int C = FColumns->ColumnFromX(X - FTree->OffsetX(), L, Rt);
    if (C < 0) return true;
    const TQvColumnOptions O = FColumns->Items(C)->Options();
    const bool Clicks = O.Contains(coAllowClick) && O.Contains(coEnabled);
    const bool Drags = FOptions.Contains(hoDrag) && O.Contains(coDraggable);
    // A column that can be neither clicked nor dragged still swallows the press but starts no
    // tracking.
    if (!Clicks && !Drags) return true;
    FTrack = tkPressed;
    FTrackColumn = C;
    // Only clickable columns are drawn pressed; whether the press hit the check box is recorded
    // now and checked again on release.
    if (Clicks) {
        FColumns->FPressedColumn = C;
        FColumns->FCheckBoxHit = PtInRect(CheckBoxRect(C), TPoint{X, Y});
        Invalidate();
    }
    return true;
}

// While tracking, every move belongs to the header. When not tracking, the hover column is updated
// and the result tells whether the pointer is over the header.
bool TQvTreeHeader::MouseMove(TShiftState, int X, int Y) {
    int L, R;
    switch (FTrack) {
        case tkResizing:
            // Example: start width 100, pressed at x 200, now at 230 gives 130; SetWidth receives
            // the raw sum.
            FColumns->Items(FTrackColumn)->SetWidth(FTrackWidth + X - FTrackStart.X);
            return true;
        case tkPressed:
            // A press becomes a drag only once the pointer has moved DragThreshold pixels
            // sideways; smaller moves change nothing.
            if (FOptions.Contains(hoDrag) && FColumns->Items(FTrackColumn)->Options().Contains(coDraggable) &&
                std::abs(X - FTrackStart.X) >= DragThreshold) {
                FTrack = tkDragging;
                FColumns->FPressedColumn = -1;
                FColumns->FDragColumn = FTrackColumn;
                Invalidate();
            } else {
                return true;
            }
            // Falling through lets the first drag move set a drop target at once.
            [[fallthrough]];
        case tkDragging: {
            const int C = FColumns->ColumnFromX(X - FTree->OffsetX(), L, R);
            const bool Mark = C >= 0 && C != FTrackColumn;
            // The dragged column is never its own target. Before is true in the left half: with L
            // 100 and R 200, x 140 marks the drop before the target.
            SetDropTarget(Mark ? C : -1, X - FTree->OffsetX() < (L + R) / 2);
            return true;
        }
        case tkNone:
            break;
    }
    const bool Over = Visible() && Y >= 0 && Y < FHeight;
    SetHover(Over ? FColumns->ColumnFromX(X - FTree->OffsetX(), L, R) : -1);
    return Over;
}

bool TQvTreeHeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A release without tracking only reports whether it fell on the header.
    if (!Tracking()) return Visible() && Y >= 0 && Y < FHeight;
    // Other buttons leave an active press, resize or drag running.
    if (Button != mbLeft) return true;
    // The marks are copied first because CancelTracking clears them.
    const TTrack Track = FTrack;
    const int Column = FTrackColumn;
    const int Pressed = FColumns->FPressedColumn;
    const int Target = FColumns->FDropTarget;
    const bool Before = FColumns->FDropBefore;
    const bool OnCheckBox = FColumns->FCheckBoxHit;
    CancelTracking();
    if (Track == tkDragging && Target >= 0) {
        const int From = FColumns->Items(Column)->Position();
        int To = FColumns->Items(Target)->Position();
        // Positions are counted as if the dragged column had already left its place: with
        // positions A0 B1 C2 D3, dragging B before D gives To 2, which is D's position once B is
        // taken out.
        if (From < To) --To;
        FColumns->MoveColumn(Column, Before ? To : To + 1);
    } else if (Track == tkPressed && Pressed >= 0 && Y >= 0 && Y < FHeight) {
        int L, R;
        // A click fires only when the release lands on the same column, inside the header rows.
        if (FColumns->ColumnFromX(X - FTree->OffsetX(), L, R) == Pressed) {
            TQvHeaderHitInfo Hit;
            Hit.X = X;
            Hit.Y = Y;
            Hit.Button = Button;
            Hit.Shift = Shift;
            Hit.Column = Pressed;
            Hit.OnCheckBox = OnCheckBox && PtInRect(CheckBoxRect(Pressed), TPoint{X, Y});
            // A press that started on the check box and ends beside it does nothing at all, not
            // even sort.
            if (OnCheckBox && !Hit.OnCheckBox) return true;
            HeaderClick(Hit);
        }
    }
    return true;
}

// Turns a header click into a check box toggle or an automatic sort, then raises the tree's click
// event unless the tree was destroyed by the sort.
void TQvTreeHeader::HeaderClick(const TQvHeaderHitInfo& Hit) {
    const TQvAliveCheck Alive = FTree->AliveCheck();
    if (Hit.OnCheckBox) {
        // The check box toggles; it does not sort.
        TQvTreeColumn* C = FColumns->Items(Hit.Column);
        const bool Checked = C->CheckState() == csCheckedNormal || C->CheckState() == csCheckedPressed;
        // A radio button becomes checked again when it is already checked; a check box flips.
        C->SetCheckState(C->CheckType() == ctRadioButton || !Checked ? csCheckedNormal : csUncheckedNormal);
    } else if (FOptions.Contains(hoHeaderClickAutoSort)) {
        if (Hit.Column == SortColumn()) {
            // Clicking the current sort column only reverses its direction.
            SetSortDirection(SortDirection() == sdAscending ? sdDescending : sdAscending);
        } else {
            // One sort for the new column and its direction.
            FTree->BeginUpdate();
            FTree->SetSortColumn(Hit.Column);
            FTree->SetSortDirection(FColumns->Items(Hit.Column)->DefaultSortDirection());
            FTree->EndUpdate();
            Invalidate();
        }
        // Sorting can run handlers, so the tree is checked before its click event is raised.
        if (!Alive.Alive()) return;
    }
    FTree->DoHeaderClick(Hit);
}

void TQvTreeHeader::MouseLeave() {
    if (!Tracking()) SetHover(-1);
}

// Ends any press, resize or drag and clears every mark, repainting only if a mark was shown; the
// hover column is left as it is.
void TQvTreeHeader::CancelTracking() {
    const bool Marks =
        FColumns->FPressedColumn >= 0 || FColumns->FDragColumn >= 0 || FColumns->FDropTarget >= 0;
    FTrack = tkNone;
    FTrackColumn = -1;
    FColumns->FPressedColumn = -1;
    FColumns->FDragColumn = -1;
    FColumns->FDropTarget = -1;
    FColumns->FCheckBoxHit = false;
    if (Marks) Invalidate();
}

void TQvTreeHeader::SetHover(int Column) {
    if (FColumns->FHoverColumn == Column) return;
    FColumns->FHoverColumn = Column;
    // The hover column is recorded in all cases but only drawn with hot tracking, so only then is
    // a repaint needed.
    if (FOptions.Contains(hoHotTrack)) Invalidate();
}

void TQvTreeHeader::SetDropTarget(int Column, bool Before) {
    if (FColumns->FDropTarget == Column && FColumns->FDropBefore == Before) return;
    FColumns->FDropTarget = Column;
    FColumns->FDropBefore = Before;
    Invalidate();
}

// ---- Registration ---------------------------------------------------------------------

void RegisterQvTreeHeader() {
    // Registers the names of the option and style values and the header's streamed properties with
    // their defaults.
    RegisterEnum<TQvHeaderOption>(
        u"TQvHeaderOption",
        {u"hoAutoResize", u"hoColumnResize", u"hoDblClickResize", u"hoDrag", u"hoHotTrack", u"hoOwnerDraw",
         u"hoRestrictDrag", u"hoShowHint", u"hoShowImages", u"hoShowSortGlyphs", u"hoVisible",
         u"hoAutoSpring", u"hoFullRepaintOnResize", u"hoDisableAnimatedResize", u"hoHeightResize",
         u"hoHeightDblClickResize", u"hoHeaderClickAutoSort"});
    RegisterEnum<TQvHeaderStyle>(u"TQvHeaderStyle", {u"hsThickButtons", u"hsFlatButtons", u"hsPlates"});
    using H = TQvTreeHeader;
    // Columns before the column indexes that refer to them.
    RegisterClass<TQvTreeHeader, TPersistent>(u"TQvTreeHeader")
        .Object(u"Columns", &H::Columns)
        .Prop(u"AutoSizeIndex", &H::AutoSizeIndex, &H::SetAutoSizeIndex, 0)
        .Color(u"Background", &H::Background, &H::SetBackground, clBtnFace)
        .Prop(u"DefaultHeight", &H::DefaultHeight, &H::SetDefaultHeight, 19)
        .Object(u"Font", &H::Font)
        .Prop(u"ParentFont", &H::ParentFont, &H::SetParentFont, false)
        .Prop(u"MinHeight", &H::MinHeight, &H::SetMinHeight, 10)
        .Prop(u"MaxHeight", &H::MaxHeight, &H::SetMaxHeight, 10000)
        .Prop(u"Height", &H::Height, &H::SetHeight, 19)
        .Prop(u"MainColumn", &H::MainColumn, &H::SetMainColumn, 0)
        .Stored([](H* Self) { return Self->Columns()->Count() > 0; })
        .Prop(u"Options", &H::Options, &H::SetOptions, DefaultHeaderOptions)
        .Prop(u"SortColumn", &H::SortColumn, &H::SetSortColumn, -1)
        .Prop(u"SortDirection", &H::SortDirection, &H::SetSortDirection, sdAscending)
        .Prop(u"Style", &H::Style, &H::SetStyle, hsThickButtons);
}
