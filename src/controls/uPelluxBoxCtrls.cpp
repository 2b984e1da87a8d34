/*
 * Implements the skinned list box. TQvListBox is the framework list: it hands its messages, keys,
 * mouse, focus and hover events to its owning TPelluxCustomListBox (SkinListBox), and it paints
 * each row in a reused off-screen bitmap. The panel lays out the inner list and creates, places or
 * frees a skinned scroll bar that mirrors the list's range; the bar's OnChange scrolls the list
 * back. Most forwarders run inside Survives or an alive check, so a handler that frees the control
 * stops the remaining steps. TQvPopupListBox makes the panel a topmost popup that is not
 * activated, with a flat frame. Registration exposes the properties to stored layouts.
 */
#include "controls/uPelluxBoxCtrls.h"

#include <algorithm>

#include "controls/uPelluxScrollBar.h"
#include "draw/uPelluxDPI.h"
#include "draw/uQvSurface.h"
#include "framework/uQvMenus.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

// ---- TQvListBox -----------------------------------------------------------------------

TQvListBox::TQvListBox(TComponent* AOwner) : TListBox(AOwner), FItemBitmap(std::make_unique<TSurface32>()) {}

// Clears the panel's pointer only while it still points at this list, so a panel that already
// holds another list is left alone.
TQvListBox::~TQvListBox() {
    // The panel that shows this list outlives it when their owner frees its components.
    if (SkinListBox != nullptr && SkinListBox->ListBox == this) SkinListBox->ListBox = nullptr;
}

// Negative values clamp to 0; an unchanged value returns without repainting.
void TQvListBox::SetHorizontalExtentValue(int Value) {
    Value = std::max(0, Value);
    if (Value == FHorizontalExtentValue) return;
    FHorizontalExtentValue = Value;
    Invalidate();
}

// The panel sees every message first. Alive is taken before that call because the handler may free
// this list; Allow false, or a freed list, skips the framework's processing.
void TQvListBox::WndProc(TMessage& M) {
    if (SkinListBox != nullptr) {
        bool Allow = true;
        const TQvAliveCheck Alive = AliveCheck();
        SkinListBox->ListBoxMessage(M, Allow);
        if (!Allow || !Alive.Alive()) return;
    }
    TListBox::WndProc(M);
}

void TQvListBox::CreateWnd() {
    TListBox::CreateWnd();
    if (SkinListBox != nullptr) SkinListBox->ListBoxCreated();
}

// The panel's event fires first; when Survives returns false, the framework's own click handling
// is skipped.
void TQvListBox::Click() {
    if (SkinListBox != nullptr && !Survives([this] { SkinListBox->ListBoxClick(); })) return;
    TListBox::Click();
}

// Unlike Click, the framework handles the double click first, and the panel's event fires after it
// only when Survives returned true.
void TQvListBox::DblClick() {
    if (!Survives([this] { TListBox::DblClick(); })) return;
    if (SkinListBox != nullptr) SkinListBox->ListBoxDblClick();
}

// Keeps the skinned bar's thumb in step with scrolling done by keys or by the framework.
void TQvListBox::Scrolled() {
    if (SkinListBox != nullptr) SkinListBox->UpDateScrollBar();
}

void TQvListBox::KeyDown(WORD& Key, TShiftState Shift) {
    if (SkinListBox != nullptr && !Survives([&] { SkinListBox->ListBoxKeyDown(Key, Shift); })) return;
    TListBox::KeyDown(Key, Shift);
}

void TQvListBox::KeyUp(WORD& Key, TShiftState Shift) {
    if (SkinListBox != nullptr && !Survives([&] { SkinListBox->ListBoxKeyUp(Key, Shift); })) return;
    TListBox::KeyUp(Key, Shift);
}

void TQvListBox::KeyPress(Char& Key) {
    if (SkinListBox != nullptr && !Survives([&] { SkinListBox->ListBoxKeyPress(Key); })) return;
    TListBox::KeyPress(Key);
}

void TQvListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (SkinListBox != nullptr && !Survives([&] { SkinListBox->ListBoxMouseDown(Button, Shift, X, Y); }))
        return;
    TListBox::MouseDown(Button, Shift, X, Y);
}

void TQvListBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (SkinListBox != nullptr && !Survives([&] { SkinListBox->ListBoxMouseMove(Shift, X, Y); })) return;
    TListBox::MouseMove(Shift, X, Y);
}

void TQvListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (SkinListBox != nullptr && !Survives([&] { SkinListBox->ListBoxMouseUp(Button, Shift, X, Y); }))
        return;
    TListBox::MouseUp(Button, Shift, X, Y);
}

// The framework's wheel handling runs first. If the control is gone afterwards, the method reports
// the wheel handled without touching any member.
bool TQvListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    const TQvAliveCheck Alive = AliveCheck();
    const bool Handled = TListBox::DoMouseWheel(Shift, WheelDelta, MousePos);
    if (!Alive.Alive()) return true;
    // One row a notch, while the skinned bar shows.
    if (SkinListBox != nullptr && SkinListBox->ScrollBar != nullptr) {
        // Only the sign of the delta counts: any positive delta moves one row up, whatever its
        // size. The bar is resynced afterwards.
        Perform(WM_VSCROLL, WheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN);
        SkinListBox->UpDateScrollBar();
        return true;
    }
    return Handled;
}

void TQvListBox::DoEnter() {
    if (!Survives([this] { TListBox::DoEnter(); })) return;
    if (SkinListBox != nullptr) SkinListBox->ListBoxEnter();
}

void TQvListBox::DoExit() {
    if (!Survives([this] { TListBox::DoExit(); })) return;
    if (SkinListBox != nullptr) SkinListBox->ListBoxExit();
}

void TQvListBox::MouseEntered() {
    TListBox::MouseEntered();
    if (SkinListBox != nullptr) SkinListBox->ListBoxMouseEnter();
}

void TQvListBox::MouseLeft() {
    TListBox::MouseLeft();
    if (SkinListBox != nullptr) SkinListBox->ListBoxMouseLeave();
}

// Example: an extent of 30 and a width going from 100 to 120 leaves an extent of 10, and growth
// past the extent clamps it to 0. FLastWidth starts at -1, so the first call only records the
// width.
void TQvListBox::Resize() {
    // With the text shifted left, a wider list shows back what the shift hid.
    if (FHorizontalExtentValue > 0 && FLastWidth >= 0 && Width() > FLastWidth)
        SetHorizontalExtentValue(FHorizontalExtentValue - (Width() - FLastWidth));
    FLastWidth = Width();
    TListBox::Resize();
}

// The row is painted at its own size into FItemBitmap and then copied to the list's canvas at
// Rect. The whole row first gets the background colour; then R, one pixel narrower in a popup,
// gets the selected or background colour. The font comes from the panel when one owns the list.
void TQvListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    TSurface32& B = *FItemBitmap;
    const int W = Rect.Width(), H = Rect.Height();
    B.SetSize(W, H);
    const TRect R = ::Rect(0, 0, FPopupListBox ? W - 1 : W, H);
    const TFont* Source = SkinListBox != nullptr ? SkinListBox->Font() : Font();
    B.Font()->SetName(Source->Name());
    B.Font()->SetStyle(Source->Style());
    B.Font()->SetHeight(Source->Height());
    B.Font()->SetCharset(Source->Charset());
    const bool Sel = State.Contains(odSelected);
    B.Font()->SetColor(Sel ? FItemSelectedFontColor : FItemNormalFontColor);
    B.FillRect(0, 0, W, H, ToColor32(FItemBackgroundColor));
    B.FillRect(R.Left, R.Top, R.Right, R.Bottom, ToColor32(Sel ? FItemSelectedColor : FItemBackgroundColor));
    TRect Txt = ::Rect(R.Left + 2, R.Top, R.Right - 2, R.Bottom);
    if (SkinListBox != nullptr && SkinListBox->OnDrawItem) {
        // The handler draws through the canvas: it gets the row's font and colours too.
        TCanvas* C = B.Canvas();
        C->Font()->Assign(B.Font());
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Sel ? FItemSelectedColor : FItemBackgroundColor);
        // When Fire returns false the method returns before the copy at the end, so nothing of
        // this row reaches the list's canvas.
        if (!Fire(SkinListBox->OnDrawItem, C, Index, W, H, Txt, State)) return;
    } else {
        const int TextH = B.TextHeight(u"Wg");
        // Centres the text. Example: H 20, text height 14 and an even font height give Y = 10 - 7
        // - 0 = 3; an odd font height moves it up one more pixel.
        const int Y = H / 2 - TextH / 2 - (B.Font()->Height() % 2 != 0 ? 1 : 0);
        // The text starts 4 pixels inside R (2 for Txt, 2 more here), moved left by the horizontal
        // extent.
        B.Textout(Txt.Left + 2 - FHorizontalExtentValue, Y, Txt, Items()->Strings(Index));
    }
    B.DrawTo(Canvas()->Handle(), Rect.Left, Rect.Top);
}

// ---- TPelluxCustomListBox -------------------------------------------------------------

TPelluxCustomListBox::TPelluxCustomListBox(TComponent* AOwner) : TPelluxBorderPanel(AOwner) {
    Font()->SetName(u"Tahoma");
    Font()->SetColor(clWindowText);
    SetColor(RGB(255, 255, 255));
    SetAlpha(255);
    SetTransparent(false);
    SetBounds(Left(), Top(), 120, 120);
    // The panel owns the inner list, and the back pointer routes the list's events to the panel.
    // The height set here is the unscaled default; SetDefaultItemHeight and ScaledForPPI set it
    // scaled by the DPI.
    ListBox = new TQvListBox(this);
    ListBox->SkinListBox = this;
    ListBox->SetItemHeight(FDefaultItemHeight);
    ListBox->SetTabStop(true);
    ListBox->SetParent(this);
    AlignListBox();
}

TPelluxCustomListBox::~TPelluxCustomListBox() {
    // The list goes first, with the owner's other components; it must not call back.
    if (ListBox != nullptr) ListBox->SkinListBox = nullptr;
}

void TPelluxCustomListBox::SetColumns(int Value) {
    ListBox->SetColumns(Value);
    UpDateScrollBar();
}

// 0 keeps the current height; any other value sizes the panel for that many rows through
// CalcHeight.
void TPelluxCustomListBox::SetRowCount(int Value) {
    FRowCount = Value;
    if (Value != 0) SetHeight(CalcHeight(Value));
    UpDateScrollBar();
}

// Zero, negative and unchanged values are ignored. The stored value stays unscaled, and the list
// gets it scaled by the DPI.
void TPelluxCustomListBox::SetDefaultItemHeight(int Value) {
    if (Value <= 0 || Value == FDefaultItemHeight) return;
    FDefaultItemHeight = Value;
    ListBox->SetItemHeight(ScaleByDPI(this, Value));
    UpDateScrollBar();
}

void TPelluxCustomListBox::SetItems(const TStrings* Value) {
    ListBox->SetItems(Value);
    UpDateScrollBar();
}

// Example: item height 20 and 5 rows give 20*5+4 = 104, plus the horizontal bar's height when one
// exists.
int TPelluxCustomListBox::CalcHeight(int AItemsCount) const {
    int H = ListBox->ItemHeight() * AItemsCount + 4;
    if (HScrollBar != nullptr) H += HScrollBar->Height();
    return H;
}

void TPelluxCustomListBox::Clear() {
    ListBox->Clear();
    UpDateScrollBar();
}

// Frees the horizontal bar and lays out again so the list takes its room.
void TPelluxCustomListBox::HideHScrollBar() {
    if (HScrollBar == nullptr) return;
    delete HScrollBar;
    HScrollBar = nullptr;
    AlignListBox();
}

// The list sits one pixel inside the NCSize border on every side. A visible vertical bar takes the
// right edge, and a horizontal one takes the bottom. Example: N 1, W 120, H 100, bar 16: the bar
// goes at x 103, y 2, 16 by 96, and the list spans x 2 to 103. Does nothing while ChangeScale runs
// or before the list exists.
void TPelluxCustomListBox::AlignListBox() {
    if (ListBox == nullptr || FResizeing) return;
    const int N = NCSize(), W = Width(), H = Height();
    TRect List = Rect(N + 1, N + 1, W - N - 1, H - N - 1);
    if (ScrollBar != nullptr && ScrollBar->Visible()) {
        // Uses the bar's real size when it reports one, otherwise its width.
        const int S = ScrollBar->GetRealSize() > 0 ? ScrollBar->GetRealSize() : ScrollBar->Width();
        if (ScrollBar->Kind() == sbVertical) {
            ScrollBar->SetBounds(W - S - 2 * N + 1, N + 1, S, H - 2 * N - 2);
            List.Right = ScrollBar->Left();
        } else {
            ScrollBar->SetBounds(N + 1, H - S - 2 * N + 1, W - 2 * N - 2, S);
            List.Right = W - 2;
            List.Bottom = ScrollBar->Top();
        }
    }
    ListBox->SetBoundsRect(List);
}

void TPelluxCustomListBox::UpDateScrollBar() {
    // FSyncing makes any call that comes back into this method while the bar is created, placed or
    // given its range return at once.
    if (ListBox == nullptr || FSyncing) return;
    FSyncing = true;
    const int Count = ListBox->Count();
    const bool Columned = ListBox->Columns() > 0;
    int Min = 0, Max = 0, Page = 0, Pos = 0;
    ListBox->GetScrollRange(Columned ? SB_HORZ : SB_VERT, Min, Max, Page, Pos);
    // Whole rows only; a list lower than one row shows none.
    const int Rows = ListBox->VisibleRows();
    bool Wanted;
    // Columns: the bar is wanted when the range is non-empty, the position lies within it and more
    // items exist than visible rows times columns. Rows: with FRowCount 0, 10 items, 6 visible
    // rows and range 0..9 the bar shows; with FRowCount 10 and 10 items it never shows.
    if (Columned)
        Wanted = Min < Max && Max >= Pos && Max >= ListBox->Columns() && Rows * ListBox->Columns() < Count;
    else
        Wanted = (FRowCount <= 0 || Count != FRowCount) && Min < Max && Max >= Pos && Rows < Count;
    if (Wanted) {
        const TScrollBarKind Kind = Columned ? sbHorizontal : sbVertical;
        // A bar of the other kind, left from before a change of Columns, is freed and replaced.
        if (ScrollBar == nullptr || ScrollBar->Kind() != Kind) {
            FreeBar();
            ScrollBar = new TPelluxScrollBar(this);
            ScrollBar->SetKind(Kind);
            ScrollBar->SetBounds(0, 0, Columned ? 100 : 20, Columned ? 20 : 100);
            ScrollBar->SetTransparent(false);
            ScrollBar->SetColor(Color());
            ScrollBar->OnChange = [this](TObject*) { BarChanged(); };
            ScrollBar->SetParent(this);
            AlignListBox();
            // The list's width changed; its rows did not.
            ListBox->GetScrollRange(Columned ? SB_HORZ : SB_VERT, Min, Max, Page, Pos);
        }
        ScrollBar->SetRange(Min, Max, Pos, Page);
        // The page size, at least 1, so a click in the track still moves when the page is 0.
        ScrollBar->SetLargeChange(std::max(1, Page));
    } else if (ScrollBar != nullptr) {
        FreeBar();
        AlignListBox();
    }
    FSyncing = false;
}

void TPelluxCustomListBox::FreeBar() {
    delete ScrollBar;
    ScrollBar = nullptr;
}

void TPelluxCustomListBox::BarChanged() {
    // The top index goes whole: a 16-bit thumb position would cut lists past 65535 rows.
    const int P = ScrollBar->Position();
    // In column mode the bar counts columns. Example: position 3 with 8 rows per column sets the
    // top index to 24.
    ListBox->SetTopIndex(ListBox->Columns() > 0 ? P * ListBox->RowsPerColumn() : P);
}

void TPelluxCustomListBox::Resize() {
    // Layout comes first because whether the bar is wanted depends on the rows visible at the new
    // size.
    AlignListBox();
    UpDateScrollBar();
    TPelluxBorderPanel::Resize();
}

void TPelluxCustomListBox::ChangeScale(int M, int D) {
    // AlignListBox does nothing while the base class scales; ScaledForPPI then lays out once, with
    // the rescaled item height.
    FResizeing = true;
    TPelluxBorderPanel::ChangeScale(M, D);
    FResizeing = false;
}

void TPelluxCustomListBox::ScaledForPPI(int NewPPI) {
    TPelluxBorderPanel::ScaledForPPI(NewPPI);
    ListBox->SetItemHeight(ScaleByDPI(this, FDefaultItemHeight));
    AlignListBox();
    UpDateScrollBar();
}

void TPelluxCustomListBox::ListBoxMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Each of the forwarders below only raises the matching panel event with the list's arguments.
    Fire(OnListBoxMouseDown, Button, Shift, X, Y);
}

void TPelluxCustomListBox::ListBoxMouseMove(TShiftState Shift, int X, int Y) {
    Fire(OnListBoxMouseMove, Shift, X, Y);
}

void TPelluxCustomListBox::ListBoxMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Fire(OnListBoxMouseUp, Button, Shift, X, Y);
}

void TPelluxCustomListBox::ListBoxClick() {
    Fire(OnListBoxClick);
}

void TPelluxCustomListBox::ListBoxDblClick() {
    Fire(OnListBoxDblClick);
}

void TPelluxCustomListBox::ListBoxKeyDown(WORD& Key, TShiftState Shift) {
    Fire(OnListBoxKeyDown, Key, Shift);
}

void TPelluxCustomListBox::ListBoxKeyUp(WORD& Key, TShiftState Shift) {
    Fire(OnListBoxKeyUp, Key, Shift);
}

void TPelluxCustomListBox::ListBoxKeyPress(Char& Key) {
    Fire(OnListBoxKeyPress, Key);
}

// ---- TQvPopupListBox ------------------------------------------------------------------

TQvPopupListBox::TQvPopupListBox(TComponent* AOwner) : TPelluxListBox(AOwner) {
    // Created hidden; the popup flag trims one pixel from each row's right end. NCSize 1 leaves
    // room for the one-pixel frame that DrawSkin paints.
    SetVisible(false);
    ListBox->SetPopupListBox(true);
    ListBox->SetHotTrack(true);
    SetNCSize(1);
    SetActiveHotFrame(false);
    AlignListBox();
}

void TQvPopupListBox::CreateParams(TCreateParams& Params) {
    TPelluxListBox::CreateParams(Params);
    // Style and ExStyle are replaced rather than added to: a window with no parent, topmost, a
    // tool window, never activated. CS_SAVEBITS is the only bit added to the inherited class
    // style.
    Params.Style = WS_POPUP | WS_CLIPCHILDREN;
    Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.ClassStyle |= CS_SAVEBITS;
    Params.WndParent = nullptr;
}

void TQvPopupListBox::Show(TPoint Origin) {
    SetBounds(Origin.X, Origin.Y, Width(), Height());
    SetVisible(true);
}

void TQvPopupListBox::WndProc(TMessage& M) {
    switch (M.Msg) {
        // Answering MA_NOACTIVATE keeps the activation and the keyboard focus where they were when
        // the popup is clicked.
        case WM_MOUSEACTIVATE:
            M.Result = MA_NOACTIVATE;
            return;
        // Showing and hiding skip the base class: shown topmost through SetWindowPos without
        // activation, hidden with ShowWindow. Without a handle nothing happens.
        case CM_SHOWINGCHANGED:
            if (!HandleAllocated()) return;
            if (Showing())
                SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            else
                ShowWindow(Handle(), SW_HIDE);
            return;
        default:
            TPelluxListBox::WndProc(M);
    }
}

void TQvPopupListBox::DrawSkin(TSurface32* Buffer) {
    // A flat frame with a white line inside its top and left edges.
    const int W = Width(), H = Height();
    Buffer->FillRect(0, 0, W, H, ToColor32(ListBox->ItemBackgroundColor()));
    Buffer->FillRect(1, 1, W - 1, 2, clWhite32);
    Buffer->FillRect(1, 1, 2, H - 1, clWhite32);
    const TColor32 Frame = ToColor32(FFrameColor);
    // The frame is painted last, over the outermost ring, so the white lines stay just inside it.
    Buffer->FillRect(0, 0, W, 1, Frame);
    Buffer->FillRect(0, H - 1, W, H, Frame);
    Buffer->FillRect(0, 0, 1, H, Frame);
    Buffer->FillRect(W - 1, 0, W, H, Frame);
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxBoxCtrls() {
    using L = TPelluxListBox;
    // Each class is registered with its base. The list's property defaults match its field
    // defaults (DefaultItemHeight 20, ItemIndex -1, TabStop true).
    RegisterClass<TQvListBox, TListBox>(u"TQvListBox");
    RegisterClass<TPelluxCustomListBox, TPelluxBorderPanel>(u"TPelluxCustomListBox").Default(u"Alpha", 255);
    RegisterClass<L, TPelluxCustomListBox>(u"TPelluxListBox")
        .Prop(u"Columns", &L::Columns, &L::SetColumns, 0)
        .Prop(u"RowCount", &L::RowCount, &L::SetRowCount, 0)
        .Prop(u"Alignment", &L::Alignment, &L::SetAlignment, taLeftJustify)
        .Prop(u"DefaultItemHeight", &L::DefaultItemHeight, &L::SetDefaultItemHeight, 20)
        .Object(u"Items", &L::Items)
        .Prop(u"ItemIndex", &L::ItemIndex, &L::SetItemIndex, -1)
        .Prop(u"MultiSelect", &L::MultiSelect, &L::SetMultiSelect, false)
        .Object(u"ListBoxFont", &L::ListBoxFont)
        .Prop(u"ListBoxTabOrder", &L::ListBoxTabOrder, &L::SetListBoxTabOrder)
        .Prop(u"ListBoxTabStop", &L::ListBoxTabStop, &L::SetListBoxTabStop, true)
        .Prop(u"ListBoxDragMode", &L::ListBoxDragMode, &L::SetListBoxDragMode, dmManual)
        .Prop(u"ListBoxDragKind", &L::ListBoxDragKind, &L::SetListBoxDragKind, dkDrag)
        .Prop(u"ListBoxDragCursor", &L::ListBoxDragCursor, &L::SetListBoxDragCursor, crDrag)
        .Component<TPopupMenu>(u"ListBoxPopupMenu", &L::ListBoxPopupMenu, &L::SetListBoxPopupMenu);
    // These defaults, Visible and ActiveHotFrame false, match what the popup's constructor sets.
    RegisterClass<TQvPopupListBox, TPelluxListBox>(u"TQvPopupListBox")
        .Default(u"Visible", false)
        .Default(u"ActiveHotFrame", false);
}
