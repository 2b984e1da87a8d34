/*
 * Shows a pop-over grid for picking a number. LayoutCells rebuilds FCells for the current kind
 * whenever the kind, size or pixel density changes. PressPartAt maps a point to a cell number or
 * ClosePart. PressChanged caches that part in FHotCell and FHotCloseBtn and repaints only when it
 * changes. MouseDown acts on the cached hover, and DrawSkin paints the title, the cross and the
 * cells from the same state.
 */
#include "controls/uPelluxTimeBox.h"

#include "draw/uPelluxDPI.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvStrUtils.h"

namespace {

constexpr UINT CentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The grid of a kind: its columns and rows, and the width and height the gaps and the
// title take from the box (at 96 pixels per inch).
struct TGrid {
    // Numbers is how many cells are live; any further grid cells stay disabled.
    int Columns, Rows, SpareWidth, SpareHeight, Numbers;
};
TGrid GridOf(TQvBoxKind Kind) {
    // Hours use 5 x 5 = 25 cells for 24 numbers, which leaves cell 24 inert; minutes and seconds
    // fill all 10 x 6 = 60 cells.
    return Kind == bkHour ? TGrid{5, 5, 12, 35, 24} : TGrid{10, 6, 22, 37, 60};
}

}  // namespace

TPelluxTimeBox::TPelluxTimeBox(TComponent* AOwner) : TPelluxCustomPanel(AOwner) {
    // No part is hot until the pointer is over one.
    PressMachine().SetEntryPart(TQvPressMachine::NoPart);
    SetAlpha(255);
    SetBorderSides({});
    SetBounds(Left(), Top(), 128, 128);
    LayoutCells();
}

int TPelluxTimeBox::Scaled(int Value) const {
    return ScaleByDPI(this, Value);
}

TRect TPelluxTimeBox::GetTitleRect() const {
    return Rect(0, 0, Width(), Scaled(23));
}

TRect TPelluxTimeBox::GetCloseBtnRect() const {
    TRect R = GetTitleRect();
    R.Left = R.Right - Scaled(23);
    return R;
}

void TPelluxTimeBox::SetKind(TQvBoxKind Value) {
    if (Value == FKind) return;
    FKind = Value;
    LayoutCells();
    Invalidate();
}

void TPelluxTimeBox::SetFocusNum(int Value) {
    // Out-of-range values fall back to 0; with the hour kind, 30 becomes 0.
    Change(FFocusNum, Value >= 0 && Value < GridOf(FKind).Numbers ? Value : 0);
}

void TPelluxTimeBox::LayoutCells() {
    const TGrid G = GridOf(FKind);
    // Switching from minutes at 45 to hours resets the focus to 0.
    if (FFocusNum < 0 || FFocusNum >= G.Numbers) FFocusNum = 0;
    const int Gap = Scaled(2), Top = Scaled(25);
    // At 96 pixels per inch a 128 x 128 hour box gives cells of (128-12)/5 = 23 by (128-35)/5 = 18
    // pixels; a minute box gives 10 by 15.
    const int W = (Width() - Scaled(G.SpareWidth)) / G.Columns;
    const int H = (Height() - Scaled(G.SpareHeight)) / G.Rows;
    FCells.assign(static_cast<size_t>(G.Columns * G.Rows), TQvNumCell{});
    // The cell under the pointer is found again at its next move.
    FHotCell = -1;
    for (int Row = 0; Row < G.Rows; ++Row)
        for (int Col = 0; Col < G.Columns; ++Col) {
            TQvNumCell& C = FCells[static_cast<size_t>(Row * G.Columns + Col)];
            // Cells start 2 pixels in, and rows start at 25, just under the 23 pixel title, each
            // step adding the cell size plus the 2 pixel gap.
            const int X = Gap + Col * (W + Gap), Y = Top + Row * (H + Gap);
            C.Rect = Rect(X, Y, X + W, Y + H);
            C.Num = Row * G.Columns + Col;
            C.Enabled = C.Num < G.Numbers;
        }
}

void TPelluxTimeBox::Resize() {
    TPelluxCustomPanel::Resize();
    LayoutCells();
}

void TPelluxTimeBox::ScaledForPPI(int NewPPI) {
    TPelluxCustomPanel::ScaledForPPI(NewPPI);
    LayoutCells();
}

// ---- the pointer ----------------------------------------------------------------------

int TPelluxTimeBox::PressPartAt(int X, int Y) const {
    const TPoint P{X, Y};
    // The cross is tested first, so it wins over any cell beneath the title.
    if (PtInRect(GetCloseBtnRect(), P)) return ClosePart;
    for (const TQvNumCell& C : FCells)
        if (C.Enabled && PtInRect(C.Rect, P)) return C.Num;
    return TQvPressMachine::NoPart;
}

void TPelluxTimeBox::PressChanged() {
    const int Part = Press().Inside() ? Press().HotPart() : TQvPressMachine::NoPart;
    const bool Close = Part == ClosePart;
    // Only non-negative parts are numbers, so both ClosePart and no part leave the hot cell at -1.
    const int Hot = Part >= 0 ? Part : -1;
    if (Close == FHotCloseBtn && Hot == FHotCell) return;
    FHotCloseBtn = Close;
    FHotCell = Hot;
    Invalidate();
}

void TPelluxTimeBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The base handler may free the control; nothing below runs if it did.
    if (!Survives([&] { TPelluxCustomPanel::MouseDown(Button, Shift, X, Y); })) return;
    if (Button != mbLeft) return;
    if (FHotCloseBtn) {
        SetVisible(false);
        return;
    }
    // The hot cell may be stale or disabled, so it is checked again before it is used.
    if (FHotCell < 0 || FHotCell >= static_cast<int>(FCells.size()) ||
        !FCells[static_cast<size_t>(FHotCell)].Enabled)
        return;
    // The cell is copied because the handler may change the kind and relayout FCells.
    const TQvNumCell Picked = FCells[static_cast<size_t>(FHotCell)];
    SetFocusNum(Picked.Num);
    // When Fire returns false the box is left visible.
    if (!Fire(OnCellClick, Picked)) return;
    SetVisible(false);
}

// ---- painting -------------------------------------------------------------------------

void TPelluxTimeBox::DrawSkin(TSurface32* Buffer) {
    TPelluxCustomPanel::DrawSkin(Buffer);
    const TRect Title = GetTitleRect();
    const TColor32 Frame = ToColor32(FFrameColor);
    Buffer->FillRectS(Title, ToColor32(FHeaderColor));
    Buffer->FrameRectS(0, 0, Width(), Height(), Frame);
    Buffer->HorzLineS(0, Title.Bottom - 1, Width() - 1, Frame);
    PaintCloseCross(Buffer);
    Buffer->SetFont(Font());
    const String& Caption = FKind == bkHour ? FTextHour : FKind == bkMinute ? FTextMinute : FTextSecond;
    Buffer->Textout(Title, CentredLine, Caption);
    for (const TQvNumCell& C : FCells) {
        if (!C.Enabled) continue;
        // The focused number is solid, the hovered one is the focus colour at half alpha (128),
        // and the rest are white.
        if (C.Num == FFocusNum)
            Buffer->FillRectS(C.Rect, ToColor32(FCellFocusColor));
        else if (C.Num == FHotCell)
            Buffer->FillRectTS(C.Rect, ::SetAlpha(ToColor32(FCellFocusColor), 128));
        else
            Buffer->FillRectS(C.Rect, ToColor32(clWhite));
        Buffer->Textout(C.Rect, CentredLine, IntToStr(C.Num));
    }
}

void TPelluxTimeBox::PaintCloseCross(TSurface32* Buffer) {
    TRect R = GetCloseBtnRect();
    // The hovered cross grows by a pixel on every side.
    const int Inset = Scaled(FHotCloseBtn ? 6 : 7);
    InflateRect(R, -Inset, -Inset);
    const TColor32 Ink = ToColor32(clBlack);
    // Right and Bottom are exclusive, hence the -1 on the far ends of both diagonals.
    Buffer->LineAS(R.Left, R.Top, R.Right - 1, R.Bottom - 1, Ink, true);
    Buffer->LineAS(R.Right - 1, R.Top, R.Left, R.Bottom - 1, Ink, true);
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxTimeBox() {
    RegisterEnum<TQvBoxKind>(u"TQvBoxKind", {u"bkHour", u"bkMinute", u"bkSecond"});
    using T = TPelluxTimeBox;
    auto B = RegisterClass<T, TPelluxCustomPanel>(u"TPelluxTimeBox");
    B.Prop(u"Kind", &T::Kind, &T::SetKind, bkHour)
        .Color(u"FrameColor", &T::FrameColor, &T::SetFrameColor, 13027014)
        .Prop(u"TextMinute", &T::TextMinute, &T::SetTextMinute, String(u"分钟"))
        .Prop(u"TextHour", &T::TextHour, &T::SetTextHour, String(u"小时"))
        .Prop(u"TextSecond", &T::TextSecond, &T::SetTextSecond, String(u"秒钟"))
        .Color(u"HeaderColor", &T::HeaderColor, &T::SetHeaderColor, 16185078)
        .Color(u"CellFocusColor", &T::CellFocusColor, &T::SetCellFocusColor, 14935011)
        .Prop(u"FocusNum", &T::FocusNum, &T::SetFocusNum, 0);
}
