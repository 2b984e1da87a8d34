/*
 * Implements a skinned combo box: a bordered panel that paints its own drop arrow and, in the
 * csDropDown style, hosts an edit for typed text. Its items appear in a popup list box placed on
 * the work area of the combo's monitor. A parallel string list pairs each item with a value, so
 * Value and SetValue translate between item texts and stored values. A press on the combo opens
 * the list, and a drag is tracked onto the list's rows, with a timer scrolling past the list's
 * edges; the release, Enter, Esc or focus loss closes it, either accepting the row or restoring
 * the earlier index. The list's window procedure is hooked so the combo takes over left presses
 * there, and calls that may destroy the combo are wrapped in alive checks or Survives, stopping
 * once it has gone.
 */
#include "controls/uPelluxComboBox.h"

#include <algorithm>

#include "controls/uPelluxComboEdit.h"
#include "controls/uPelluxScrollBar.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvInput.h"
#include "platform/uQvMonitors.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinPos.h"

namespace {

// What a disabled combo writes its text in.
constexpr TColor DisabledFontColor = static_cast<TColor>(0xCCCCCC);

// True for the four arrow keys, which the combo claims in CM_WANTSPECIALKEY so the form does not
// use them to move focus.
bool IsArrow(WPARAM Key) {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

// The buttons the open list swallows (a left press is the combo's).
bool IsMouseButtonMessage(UINT Msg) {
    // WM_LBUTTONDOWN and WM_LBUTTONDBLCLK are absent because ListMessage handles them before this
    // test; the messages listed here are dropped unseen by the list.
    switch (Msg) {
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- construction ------------------------------------------------------------------------

TPelluxCustomComboBox::TPelluxCustomComboBox(TComponent* AOwner)
    : TPelluxBorderPanel(AOwner), FValues(std::make_unique<TStringList>()) {
    // A fresh combo is 140 by 26 pixels and opaque white, and keeps its current position.
    SetBounds(Left(), Top(), 140, 26);
    SetColor(RGB(255, 255, 255));
    SetAlpha(255);
    SetTransparent(false);
    SetCMMouse(false);
    SetTabStop(true);
    // OnClick is a selection's, never a press and release on the combo.
    SetControlStyle(ControlStyle() + csCaptureMouse - csClickEvents);
    PressMachine().SetEntryPart(TQvPressMachine::NoPart);
    // FForceSetValue lets SetValue pass its early equality check, which would otherwise return at
    // once because Value() would be compared with itself.
    FValues->OnChange = [this](TObject*) {
        // The selection follows the values: the current value is looked up again.
        FForceSetValue = true;
        SetValue(Value());
        FForceSetValue = false;
    };
    // The popup list reports its removal through Notification, which clears FListBox; Going then
    // treats the combo as leaving.
    FListBox = new TQvPopupListBox(this);
    FListBox->FreeNotification(this);
    FListBox->ListBox->SetItemHeight(ScaleByDPI(this, FItemHeight));
    // HookList needs the list to exist, since it saves and replaces the list box's window
    // procedure.
    HookList();
    ApplyPopupColors();
    // The default style has an edit, which takes the tab stop so keyboard focus lands in the edit
    // rather than on the panel.
    CreateEdit();
    FEdit->SetTabStop(true);
    SetTabStop(false);
    Layout();
}

TPelluxCustomComboBox::~TPelluxCustomComboBox() {
    // Detaching the handler first keeps the destruction of the values from running SetValue on a
    // half-destroyed combo.
    FValues->OnChange = nullptr;
    if (HandleAllocated()) KillTimer(Handle(), ScrollTimer);
    FreeEdit();
    if (FListBox != nullptr) {
        // The list's original window procedure is restored before deletion, so the hook, which
        // captures this, is not called while the list is torn down.
        if (FListBox->ListBox != nullptr) FListBox->ListBox->WindowProc = FListBoxWindowProc;
        delete FListBox;
        FListBox = nullptr;
    }
}

// Clears the pointer to the edit or the list when either is destroyed elsewhere, so later calls
// see null instead of a freed object.
void TPelluxCustomComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TPelluxBorderPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FEdit) FEdit = nullptr;
    if (AComponent == FListBox) FListBox = nullptr;
}

// True while the combo is being destroyed or once its popup list has gone; drop-down work and the
// list hook stop on it.
bool TPelluxCustomComboBox::Going() const {
    return ComponentState().Contains(csDestroying) || FListBox == nullptr;
}

// ---- properties --------------------------------------------------------------------------

void TPelluxCustomComboBox::SetStyle(TPelluxCustomComboBoxStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    // Switching to csDropDown builds the edit and copies the current text into it; switching away
    // frees the edit, and the combo paints the item itself.
    if (Value == csDropDown) {
        const bool WasFocused = Focused();
        CreateEdit();
        // At design time the combo keeps its own tab stop.
        if (!Designing()) {
            // The edit takes the tab stop the combo had.
            FEdit->SetTabStop(TabStop());
            SetTabStop(false);
        }
        PushToEdit(Text());
        // Focus follows into the new edit when the combo had it.
        if (WasFocused && FEdit->CanFocus()) FEdit->SetFocus();
    } else {
        const bool EditStop = FEdit != nullptr && FEdit->TabStop();
        const bool EditFocused = FEdit != nullptr && FEdit->Focused();
        FreeEdit();
        // The combo takes the tab stop back, or no key would reach it again.
        if (EditStop) SetTabStop(true);
        if (EditFocused && CanFocus()) SetFocus();
    }
    Layout();
    Invalidate();
}

// Only the list's strings are replaced; FValues is untouched, so values stay paired with items by
// position.
void TPelluxCustomComboBox::SetItems(const TStrings* Value) {
    FListBox->SetItems(Value);
}

int TPelluxCustomComboBox::ItemIndex() const {
    // At design time, or once the list is gone, the index last set is returned; otherwise the
    // list's own index decides.
    if (Designing() || FListBox == nullptr) return FItemIndex;
    return FListBox->ItemIndex();
}

void TPelluxCustomComboBox::SetItemIndex(int Value) {
    FItemIndex = Value;
    FListBox->SetItemIndex(Value);
    // The index is read back from the list, and that result, not Value, decides the text; a
    // negative result clears the text.
    const int Index = FListBox->ItemIndex();
    if (!Survives([&] { SetText(Index >= 0 ? Items()->Strings(Index) : String()); })) return;
    // FOldItemIndex is the index a cancelled drop-down restores and the one painted while the list
    // is open.
    FOldItemIndex = Index;
    if (FEdit == nullptr) Invalidate();
    if (Designing() || ComponentState().Contains(csLoading)) return;
    // When no OnChange handler is set, OnClick fires instead, and a false result from Fire ends
    // the call before Changed.
    if (!OnChange && !Fire(OnClick)) return;
    Changed();
}

String TPelluxCustomComboBox::Value() {
    int Index = ItemIndex();
    // For the editable style the typed text, not the list index, picks the item: with items a and
    // b whose values are 1 and empty, text a gives 1, while text b or a text naming no item gives
    // the text itself.
    if (FStyle == csDropDown) Index = Text().empty() ? -1 : Items()->IndexOf(Text());
    if (Index >= 0 && Index < FValues->Count() && !FValues->Strings(Index).empty()) {
        // FValue keeps the last value found.
        FValue = FValues->Strings(Index);
        return FValue;
    }
    return Text();
}

void TPelluxCustomComboBox::SetValue(const String& Value) {
    // FInSetValue blocks reentry while SetItemIndex runs, since its change events may set the
    // value again.
    if (FInSetValue) return;
    // Against the live value, not the last one read: the user may have picked another
    // item since.
    if (!FForceSetValue && Value == this->Value()) return;
    const int Index = IndexOfItemValue(Items(), FValues.get(), Value);
    // An editable combo keeps a typed text that names no item.
    if (FForceSetValue && Index < 0 && FStyle == csDropDown && Items()->IndexOf(Text()) < 0) return;
    FInSetValue = true;
    const TQvAliveCheck Alive = AliveCheck();
    SetItemIndex(Index);
    // If the combo was destroyed during the events, no field is touched; otherwise FInSetValue is
    // cleared so later calls work.
    if (!Alive.Alive()) return;
    FInSetValue = false;
    FValue = Value;
}

void TPelluxCustomComboBox::SetDropDownCount(int Value) {
    // Zero or negative counts are ignored, leaving the previous one.
    if (Value > 0) FDropDownCount = Value;
}

void TPelluxCustomComboBox::SetItemHeight(int Value) {
    // Non-positive heights are ignored; a new height reaches the list the next time it drops down.
    if (Value > 0) FItemHeight = Value;
}

void TPelluxCustomComboBox::SetDropArrowHot(const TQvResID& Value) {
    Change(Flogin_inputbtn_highlight, Value);
}

void TPelluxCustomComboBox::SetDropArrowNormal(const TQvResID& Value) {
    // Only the normal image sets the button's width in Layout, so only this setter lays the parts
    // out again.
    if (Value == Flogin_inputbtn_normal) return;
    Flogin_inputbtn_normal = Value;
    Layout();
    Invalidate();
}

// Shared by the menu colour setters: the field passed by reference is stored and pushed to the
// list, and an open list repaints at once.
void TPelluxCustomComboBox::SetMenuColor(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    ApplyPopupColors();
    if (IsPopupVisible()) FListBox->ListBox->Invalidate();
}

// Copies the menu colours onto the popup and its list box; the item background also becomes the
// list box's own colour, so rows and empty space match.
void TPelluxCustomComboBox::ApplyPopupColors() {
    if (FListBox == nullptr || FListBox->ListBox == nullptr) return;
    FListBox->SetFrameColor(FMenuFrameColor);
    TQvListBox* L = FListBox->ListBox;
    L->SetItemSelectedColor(FMenuItemSeletedColor);
    L->SetItemSelectedFontColor(FMenuItemSeletedFontColor);
    L->SetItemBackgroundColor(FMenuItemBackgroudColor);
    L->SetItemNormalFontColor(FMenuItemNormalFontColor);
    L->SetColor(FMenuItemBackgroudColor);
}

// Selection exists only in the edit; without one these read 0 and the setters do nothing.
int TPelluxCustomComboBox::SelStart() const {
    return FEdit != nullptr ? FEdit->SelStart() : 0;
}

void TPelluxCustomComboBox::SetSelStart(int Value) {
    if (FEdit != nullptr) FEdit->SetSelStart(Value);
}

int TPelluxCustomComboBox::SelLength() const {
    return FEdit != nullptr ? FEdit->SelLength() : 0;
}

void TPelluxCustomComboBox::SetSelLength(int Value) {
    if (FEdit != nullptr) FEdit->SetSelLength(Value);
}

// ---- items with values -------------------------------------------------------------------

void TPelluxCustomComboBox::AddItemValue(const String& Item, const String& Value) {
    // Appends by inserting at the current item count.
    InsertItemValue(Items()->Count(), Item, Value);
}

void TPelluxCustomComboBox::InsertItemValue(int Index, const String& Item, const String& Value) {
    Items()->Insert(Index, Item);
    // Items added without a value have an empty one: their own text.
    FValues->BeginUpdate();
    while (FValues->Count() < Index) FValues->Add(String());
    FValues->Insert(Index, Value);
    FValues->EndUpdate();
}

void TPelluxCustomComboBox::DeleteItemValue(int Index) {
    Items()->Delete(Index);
    // The value list may be shorter than the items, so its entry is deleted only if it exists.
    if (Index >= 0 && Index < FValues->Count()) FValues->Delete(Index);
}

void TPelluxCustomComboBox::ClearItemsValues() {
    // Items are cleared before values, so the values' change handler runs SetValue against an
    // empty list.
    Items()->Clear();
    FValues->Clear();
}

// ---- layout and painting -----------------------------------------------------------------

void TPelluxCustomComboBox::Layout() {
    const int W = Width(), H = Height();
    TPelluxImage* Arrow = SkinResManager().GetImageByName(Flogin_inputbtn_normal, true);
    // The button is the arrow image's width plus one pixel at the right edge, or a 1-pixel strip
    // when the image is missing; a 16-pixel arrow on a 140 by 26 combo gives a button from 123 to
    // 140 and an item area from (3,3) to (122,25).
    const int A = (Arrow != nullptr ? Arrow->Width() : 0) + 1;
    FButton.R = Rect(W - A, 0, W, H);
    FCBItem.R = Rect(3, 3, FButton.R.Left - 1, H - 1);
    // The edit sits two pixels left of the item area and two pixels in from the top and bottom.
    if (FEdit != nullptr) FEdit->SetBounds(FCBItem.R.Left - 2, 2, FCBItem.R.Width(), H - 4);
}

void TPelluxCustomComboBox::Resize() {
    // Parts are laid out for the new size before the base handler runs.
    Layout();
    TPelluxBorderPanel::Resize();
}

void TPelluxCustomComboBox::DrawSkin(TSurface32* Buffer) {
    TPelluxBorderPanel::DrawSkin(Buffer);
    // The hot image is used while the pointer is over the button, and either image is centred in
    // the button rectangle.
    const TQvResID& Id = FButton.MouseIn ? Flogin_inputbtn_highlight : Flogin_inputbtn_normal;
    if (TPelluxImage* Arrow = SkinResManager().GetImageByName(Id, true)) {
        const TRect& R = FButton.R;
        Arrow->DrawTo(Buffer, R.Left + (R.Width() - Arrow->Width()) / 2,
                      R.Top + (R.Height() - Arrow->Height()) / 2);
    }
    // With an edit, the edit shows the text; otherwise the selected item is painted here.
    if (FEdit == nullptr) PaintItem(Buffer);
}

void TPelluxCustomComboBox::PaintItem(TSurface32* Buffer) {
    const TRect& R = FCBItem.R;
    // Skipped when the area is too small to hold a row after losing two pixels of height.
    if (R.Width() <= 0 || R.Height() <= 2) return;
    TSurface32 S;
    S.SetSize(R.Width(), R.Height() - 2);
    S.SetFont(Font());
    // A focused combo that is not transparent shows its item in the menu's selected colours.
    const bool Selected = Focused() && Alpha() != 0;
    const TColor Back = Selected ? FMenuItemSeletedColor : Color();
    S.Font()->SetColor(Selected ? FMenuItemSeletedFontColor : Font()->Color());
    // When transparent, the pixels already in the buffer are copied in as the background instead
    // of a fill.
    if (Alpha() != 0)
        S.FillRect(0, 0, S.Width(), S.Height(), ToColor32(Back));
    else
        S.Draw(0, 0, Rect(R.Left, R.Top, R.Left + S.Width(), R.Top + S.Height()), Buffer);
    // While the list is open, the index from before it opened is shown, so moving through the list
    // does not change the combo until it closes.
    const int Index = FDropDown ? FOldItemIndex : FListBox->ItemIndex();
    FCBItem.State = Focused() ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
    if (Index >= 0 && Index < Items()->Count()) {
        TRect Txt = Rect(0, 0, S.Width(), S.Height());
        // A draw handler gets a canvas with the surface's font and background brush, and paints
        // the whole row itself.
        if (OnComboBoxDrawItem) {
            TCanvas* C = S.Canvas();
            C->Font()->Assign(S.Font());
            C->Brush()->SetColor(Back);
            OnComboBoxDrawItem(this, C, Index, S.Width(), S.Height(), Txt, FCBItem.State);
        } else {
            // The text starts where the editable style's does.
            const int X = 1 + ScaleByDPI(this, 8) - R.Left;
            // The text is centred vertically by the height of a sample with an ascender and a
            // descender.
            S.Textout(X, (S.Height() - S.TextHeight(u"Wg")) / 2, Txt, Items()->Strings(Index));
        }
    }
    Buffer->Draw(R.Left, R.Top, &S);
}

// ---- the embedded edit -------------------------------------------------------------------

void TPelluxCustomComboBox::CreateEdit() {
    // Any existing edit is freed first, so the combo holds at most one.
    FreeEdit();
    auto* E = new TQvComboEdit(this);
    E->FreeNotification(this);
    E->SetBorderVisible(false);
    E->SetColor(Color());
    E->Space()->SetActive(false);
    E->Space()->SetLeft(2);
    E->Space()->SetTop(4);
    E->Space()->SetBottom(4);
    // The edit's events are relayed to the combo's own handlers through Fire.
    E->OnChange = [this](TObject*) { EditChanged(); };
    E->OnDblClick = [this](TObject*) { Fire(OnDblClick); };
    E->OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) { Fire(OnKeyDown, Key, Shift); };
    E->OnKeyPress = [this](TObject*, Char& Key) { Fire(OnKeyPress, Key); };
    E->OnKeyUp = [this](TObject*, WORD& Key, TShiftState Shift) { Fire(OnKeyUp, Key, Shift); };
    CopyFontTo(E);
    E->SetEnabled(Enabled());
    // Parenting comes last, once the events and font are in place.
    E->SetParent(this);
    FEdit = E;
    Layout();
}

// Only name, style, colour and size are copied.
void TPelluxCustomComboBox::CopyFontTo(TPelluxEdit* E) {
    E->Font()->SetName(Font()->Name());
    E->Font()->SetStyle(Font()->Style());
    E->Font()->SetColor(Font()->Color());
    E->Font()->SetSize(Font()->Size());
}

void TPelluxCustomComboBox::FreeEdit() {
    TPelluxEdit* E = FEdit;
    if (E == nullptr) return;
    // FEdit is cleared before delete, so focus or change messages raised while the edit dies find
    // no edit.
    FEdit = nullptr;
    FMouseInEdit = false;
    delete E;
}

void TPelluxCustomComboBox::FontChanged() {
    TPelluxBorderPanel::FontChanged();
    // The edit takes the new font in place: a new one would lose what was set on it.
    if (FEdit != nullptr) CopyFontTo(FEdit);
    Layout();
    Invalidate();
}

void TPelluxCustomComboBox::PushToEdit(const String& S) {
    if (FEdit == nullptr || FEdit->Text() == S) return;
    // FPushing marks the edit's change as the combo's own, so EditChanged ignores it; if setting
    // the text destroyed the combo, the flag is left alone.
    FPushing = true;
    const TQvAliveCheck Alive = AliveCheck();
    FEdit->SetText(S);
    if (Alive.Alive()) FPushing = false;
}

void TPelluxCustomComboBox::TextChanged() {
    // Runs on CM_TEXTCHANGED. Text set in code is pushed to the edit; text that came from the edit
    // also calls Changed after OnChange, unless Fire returns false.
    if (!FromEdit) PushToEdit(Text());
    const bool Came = FromEdit;
    if (!Fire(OnChange)) return;
    if (Came) Changed();
}

void TPelluxCustomComboBox::EditChanged() {
    // Text the combo put there itself names its item already.
    if (FPushing || FEdit == nullptr) return;
    const String T = FEdit->Text();
    if (!T.empty()) {
        // The first item starting with the typed text is selected when auto-complete is on, and is
        // only scrolled into view when it is off.
        const int Found = FListBox->ListBox->FindPrefix(-1, T);
        if (Found >= 0) {
            if (FAutoComplete)
                FListBox->SetItemIndex(Found);
            else
                FListBox->SetTopIndex(Found);
        }
    }
    // FromEdit keeps TextChanged from pushing the same text back into the edit, and tells it to
    // call Changed.
    FromEdit = true;
    if (!Survives([&] { SetText(T); })) return;
    FromEdit = false;
}

// ---- the drop-down -----------------------------------------------------------------------

TQvDropPlace TPelluxCustomComboBox::DropDownPlace() const {
    // Works in screen coordinates; PlaceDropDown gets the combo rectangle, the list width, the
    // item and row counts, the scaled item height and the monitor's work area.
    const TPoint TopLeft = ClientToScreen(TPoint{0, 0});
    const TRect Combo = Rect(TopLeft.X, TopLeft.Y, TopLeft.X + Width(), TopLeft.Y + Height());
    // The monitor the combo is on, the primary when it is on none.
    MONITORINFO Mi;
    const POINT Centre{(Combo.Left + Combo.Right) / 2, (Combo.Top + Combo.Bottom) / 2};
    GetMonitorInfo(MonitorFromPoint(Centre, MONITOR_DEFAULTTOPRIMARY), &Mi);
    return PlaceDropDown(Combo, FListBoxWidth, Items()->Count(), FDropDownCount,
                         ScaleByDPI(this, FItemHeight), TRect(Mi.rcWork));
}

void TPelluxCustomComboBox::DropDown() {
    // Nothing opens when Fire for OnDropDown returns false, when the combo is going, or when there
    // are no items.
    if (!Fire(OnDropDown) || Going() || Items()->Count() == 0) return;
    WasInLB = false;
    SetScrollMode(0);
    // Focus moves to the edit first; that focus change can run handlers, so Going is checked again
    // after it.
    if (FEdit != nullptr && FEdit->CanFocus() && !Survives([this] { FEdit->SetFocus(); })) return;
    if (Going()) return;
    // Font, item height, draw handler and colours are refreshed at each opening, since they may
    // have changed while the list was closed.
    FListBox->SetFont(Font());
    FListBox->ListBox->SetItemHeight(ScaleByDPI(this, FItemHeight));
    FListBox->OnDrawItem = OnListBoxDrawItem;
    ApplyPopupColors();
    const TQvDropPlace P = DropDownPlace();
    FListBox->SetRowCount(P.Rows);
    FListBox->SetBounds(P.Bounds.Left, P.Bounds.Top, P.Bounds.Width(), P.Bounds.Height());
    // The index before opening is kept for a cancel and for painting; the list scrolls it to the
    // top, or to row 0 when nothing is selected.
    FOldItemIndex = FListBox->ItemIndex();
    FDropDown = true;
    FListBox->SetTopIndex(std::max(0, FOldItemIndex));
    FListBox->Show(P.Bounds.TopLeft());
    Invalidate();
}

void TPelluxCustomComboBox::CloseUp(bool Accept) {
    // The scroll timer stops even when the list is already hidden.
    SetScrollMode(0);
    if (!IsPopupVisible()) return;
    FListBox->Hide();
    FDropDown = false;
    ReleaseListCapture();
    const int Selected = FListBox->ItemIndex();
    // A cancel, or a close with no row selected, restores the index from before the list opened.
    if (Selected < 0 || !Accept) {
        FListBox->SetItemIndex(FOldItemIndex);
    } else {
        // An accepted row becomes the text of the edit and of the combo; OnClick stands in for a
        // missing OnChange, then Changed runs, and each step stops if the combo is gone.
        const String Item = Items()->Strings(Selected);
        PushToEdit(Item);
        if (!Survives([&] { SetText(Item); })) return;
        if (FEdit != nullptr) FEdit->SelectAll();
        if (!OnChange && !Fire(OnClick)) return;
        if (!Survives([this] { Changed(); })) return;
    }
    Invalidate();
    // OnCloseUp fires only after a real close, not when the list was already hidden.
    if (Accept) {
        Fire(OnCloseUp);
        return;
    }
    // Cancelled: the handler hears of it with no sender.
    if (const TNotifyEvent Handler = OnCloseUp) Handler(nullptr);
}

bool TPelluxCustomComboBox::IsPopupVisible() const {
    return FListBox != nullptr && FListBox->Visible();
}

bool TPelluxCustomComboBox::CanCancelDropDown() const {
    // True when the list is open and the cursor is outside the combo's client area; if the cursor
    // position cannot be read, cancelling is allowed.
    if (!IsPopupVisible()) return false;
    POINT Pt{0, 0};
    if (!::GetCursorPos(&Pt)) return true;
    return !PtInRect(GetClientRect(), ScreenToClient(TPoint{Pt.X, Pt.Y}));
}

void TPelluxCustomComboBox::ReleaseListCapture() {
    // Releases only a capture the combo took itself in ListMessage.
    if (FSetCapture && MouseCapture()) SetMouseCapture(false);
    FSetCapture = false;
}

void TPelluxCustomComboBox::SetScrollMode(int Mode) {
    // Mode 0 stops the 25 ms timer, 1 scrolls up and 2 scrolls down; repeating the current mode
    // does nothing, and without a handle only the mode is recorded.
    if (Mode == TimerMode) return;
    TimerMode = Mode;
    if (!HandleAllocated()) return;
    if (Mode == 0)
        KillTimer(Handle(), ScrollTimer);
    else
        SetTimer(Handle(), ScrollTimer, 25, nullptr);
}

void TPelluxCustomComboBox::ScrollTick() {
    // Each tick moves the list selection one row up or down, stopping at the first or last item; a
    // closed list stops the timer.
    if (!FDropDown) {
        SetScrollMode(0);
        return;
    }
    const int I = FListBox->ItemIndex();
    if (TimerMode == 1 && I > 0) FListBox->SetItemIndex(I - 1);
    if (TimerMode == 2 && I < Items()->Count() - 1) FListBox->SetItemIndex(I + 1);
}

void TPelluxCustomComboBox::TrackDrag(int X, int Y) {
    if (!FDropDown) return;
    TQvListBox* L = FListBox->ListBox;
    // The combo's client point is mapped into the list box's client coordinates.
    const TPoint P = L->ScreenToClient(ClientToScreen(TPoint{X, Y}));
    // Edge scrolling needs a scroll bar and needs the pointer to have been inside the list during
    // this drag: dragging from the arrow into the list and then below it starts mode 2.
    const bool Scrolls = FListBox->ScrollBar != nullptr && WasInLB;
    if (P.Y < 0) {
        if (Scrolls) SetScrollMode(1);
    } else if (P.Y >= L->ClientHeight()) {
        if (Scrolls) SetScrollMode(2);
    } else if (P.X >= 0 && P.X < L->ClientWidth()) {
        SetScrollMode(0);
        // The row under the pointer is selected as the list's own hot tracking does.
        L->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(P.X, P.Y));
        WasInLB = true;
    }
}

void TPelluxCustomComboBox::HookList() {
    TQvListBox* L = FListBox->ListBox;
    // The original procedure is kept so ListMessage can pass messages on and the destructor can
    // restore it.
    FListBoxWindowProc = L->WindowProc;
    // A copy still running once the combo has gone passes the message on unseen.
    L->WindowProc = [this, Alive = AliveCheck(), Old = FListBoxWindowProc](TMessage& M) {
        if (Alive.Alive() && !Going())
            ListMessage(M, Old);
        else if (Old)
            Old(M);
    };
}

void TPelluxCustomComboBox::ListMessage(TMessage& M, const TWndMethod& Old) {
    switch (M.Msg) {
        case WM_MOUSEACTIVATE:
            // Clicking the popup does not activate its window.
            M.Result = MA_NOACTIVATE;
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The row under the press is chosen as a move there would, then the combo
            // holds the mouse until the release.
            TMessage Move{WM_MOUSEMOVE, 0, M.LParam, 0};
            Old(Move);
            FLBDown = true;
            WasInLB = true;
            // With capture on the combo, the drag and release arrive in MouseMove and MouseUp,
            // which track the row and close the list.
            SetMouseCapture(true);
            FSetCapture = true;
            return;
        }
        default:
            if (IsMouseButtonMessage(M.Msg)) return;
            Old(M);
    }
}

// ---- the mouse ---------------------------------------------------------------------------

int TPelluxCustomComboBox::PressPartAt(int X, int Y) const {
    // Maps a point to the button, the item area or no part, testing the button first.
    const TPoint P{X, Y};
    if (PtInRect(FButton.R, P)) return partButton;
    return PtInRect(FCBItem.R, P) ? partItem : TQvPressMachine::NoPart;
}

void TPelluxCustomComboBox::PressChanged() {
    // Repaints only when the button's hover or held state has changed.
    const bool In = Press().Hot(partButton), Down = Press().Holds(partButton);
    if (In == FButton.MouseIn && Down == FButton.Down) return;
    FButton.MouseIn = In;
    FButton.Down = Down;
    Invalidate();
}

void TPelluxCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Focus moving from the edit to the combo and back would close the list the press is
    // about to close or open.
    const bool WasOpen = FDropDown;
    // The combo takes focus when neither it nor its edit has it, and stops if that destroyed it.
    if (!HasFocusInside() && CanFocus() && !Survives([this] { SetFocus(); })) return;
    if (Button == mbLeft && !Going()) {
        const TPoint P{X, Y};
        // The button always opens the list; the item area opens it only when there is no edit to
        // click into.
        const bool Opens = PtInRect(FButton.R, P) || (FEdit == nullptr && PtInRect(FCBItem.R, P));
        if (Opens && !WasOpen) {
            WasInLB = false;
            // FLBDown starts tracking a drag from the combo into the list.
            FLBDown = true;
            if (!Survives([this] { DropDown(); })) return;
        } else if (FDropDown) {
            // Any other left press while the list is open, including a second press on the button,
            // cancels.
            if (!Survives([this] { CloseUp(false); })) return;
        }
    }
    TPelluxBorderPanel::MouseDown(Button, Shift, X, Y);
}

void TPelluxCustomComboBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (FLBDown) TrackDrag(X, Y);
    TPelluxBorderPanel::MouseMove(Shift, X, Y);
}

void TPelluxCustomComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FLBDown) {
        FLBDown = false;
        // A release before the pointer entered the list leaves it open, so a click opens the list
        // and keeps it; after a drag into the list, releasing over the list accepts and releasing
        // elsewhere cancels.
        if (WasInLB) {
            ReleaseListCapture();
            const TPoint S = ClientToScreen(TPoint{X, Y});
            const bool OnList = FDropDown && FListBox->ListBox->HandleAllocated() &&
                                WindowFromPoint(POINT{S.X, S.Y}) == FListBox->ListBox->Handle();
            if (!Survives([&] { CloseUp(OnList); })) return;
        }
    }
    TPelluxBorderPanel::MouseUp(Button, Shift, X, Y);
}

void TPelluxCustomComboBox::MouseEntered() {
    TPelluxBorderPanel::MouseEntered();
    FMouseIn = true;
    ResetHover();
}

void TPelluxCustomComboBox::MouseLeft() {
    TPelluxBorderPanel::MouseLeft();
    FMouseIn = false;
    ResetHover();
}

bool TPelluxCustomComboBox::HasFocusInside() const {
    return const_cast<TPelluxCustomComboBox*>(this)->Focused() || (FEdit != nullptr && FEdit->Focused());
}

void TPelluxCustomComboBox::ResetHover() {
    // The frame is lit while the pointer is over the combo or the edit or either has focus, and is
    // updated only when that changes.
    const bool Lit = FMouseIn || FMouseInEdit || HasFocusInside();
    if (Lit != OverControl()) UpdateFrame(true, Lit);
}

bool TPelluxCustomComboBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    const TQvAliveCheck Alive = AliveCheck();
    // If the base handler took the wheel or the combo died, the event counts as handled; with an
    // edit it is left unhandled.
    if (TPelluxBorderPanel::DoMouseWheel(Shift, WheelDelta, MousePos) || !Alive.Alive()) return true;
    if (FEdit != nullptr) return false;
    // A downward turn (negative delta) moves one item down, through the selection when closed and
    // through the list's highlight when open.
    Step(WheelDelta < 0 ? 1 : -1, !FDropDown);
    return true;
}

// ---- selection steps ---------------------------------------------------------------------

bool TPelluxCustomComboBox::SelectIndex(int Index) {
    // Clamps to the item range and sets the index only when it differs, returning false only when
    // the combo did not survive; with 5 items, -3 selects 0.
    const int Count = Items()->Count();
    if (Count == 0) return true;
    Index = std::clamp(Index, 0, Count - 1);
    if (Index == ItemIndex()) return true;
    return Survives([&] { SetItemIndex(Index); });
}

void TPelluxCustomComboBox::Step(int Delta, bool ViaIndex) {
    const int Current = ViaIndex ? ItemIndex() : FListBox->ItemIndex();
    const int Next = Current + Delta;
    // Unlike SelectIndex, a step past either end does nothing.
    if (Next < 0 || Next >= Items()->Count()) return;
    if (ViaIndex)
        SelectIndex(Next);
    else
        FListBox->SetItemIndex(Next);
}

// ---- keys --------------------------------------------------------------------------------

void TPelluxCustomComboBox::KeyDown(WORD& Key, TShiftState Shift) {
    // The base handler may consume the key by zeroing it, or destroy the combo; either ends the
    // call here.
    if (!Survives([&] { TPelluxBorderPanel::KeyDown(Key, Shift); }) || Key == 0) return;
    const bool Alt = Shift.Contains(ssAlt);
    switch (Key) {
        case VK_RETURN:
            if (FDropDown) CloseUp(true);
            break;
        case VK_ESCAPE:
            if (FDropDown) CloseUp(false);
            break;
        case VK_PRIOR:
            // Page keys jump by about a drop-down's worth of rows, clamped by SelectIndex: index
            // 10 with a count of 8 gives 1 for Page Up and 17 for Page Down.
            SelectIndex(ItemIndex() - FDropDownCount - 1);
            break;
        case VK_NEXT:
            SelectIndex(ItemIndex() + FDropDownCount - 1);
            break;
        // Left and Up step back one item, and with Alt close an open list; Right and Down step
        // forward, and with Alt open a closed one.
        case VK_LEFT:
        case VK_UP:
            if (!Alt)
                Step(-1, true);
            else if (FDropDown)
                CloseUp(false);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            if (!Alt)
                Step(1, true);
            else if (!FDropDown)
                DropDown();
            break;
        default:
            break;
    }
}

void TPelluxCustomComboBox::KeyPress(Char& Key) {
    if (!Survives([&] { TPelluxBorderPanel::KeyPress(Key); }) || Key == 0) return;
    // Type-ahead search runs only in the non-editable style with auto-complete on; the editable
    // style searches in EditChanged.
    if (!FAutoComplete || FEdit != nullptr) return;
    TQvListBox* L = FListBox->ListBox;
    // FFilter gets the key, the tick count and the current index, and searches with the list's
    // FindPrefix; a found row is selected through SelectIndex.
    const int Found =
        FFilter.Type(Key, GetTickCount(), ItemIndex(),
                     [L](int Start, std::u16string_view Prefix) { return L->FindPrefix(Start, Prefix); });
    if (Found >= 0) SelectIndex(Found);
}

// ---- messages of the combo and of its edit -----------------------------------------------

bool TPelluxCustomComboBox::IsOwnPart(LPARAM Sender) const {
    // LParam is read as a control pointer; walking up its parents tells whether it is the combo,
    // the popup, or a control inside either.
    const auto* C = reinterpret_cast<const TControl*>(Sender);
    if (C == nullptr) return false;
    for (const TControl* P = C; P != nullptr; P = P->Parent())
        if (P == this || P == FListBox) return true;
    return false;
}

void TPelluxCustomComboBox::WndProc(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    switch (M.Msg) {
        case WM_GETDLGCODE:
            // The combo asks for arrow keys and characters so that dialog navigation does not take
            // them.
            M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return;
        case CM_WANTSPECIALKEY:
            // Enter and Esc close an open list rather than press the form's buttons.
            M.Result = (IsArrow(M.WParam) || ((M.WParam == VK_RETURN || M.WParam == VK_ESCAPE) && FDropDown))
                           ? 1
                           : 0;
            return;
        case CM_TEXTCHANGED:
            // TextChanged runs after the base handler, and only if the combo survived it.
            TPelluxBorderPanel::WndProc(M);
            if (Alive.Alive()) TextChanged();
            return;
        case CM_CANCELMODE:
            // Focus leaving for an outside control closes an open list; moves within the combo or
            // its popup keep it open.
            if (FDropDown && !IsOwnPart(M.LParam)) CloseUp(false);
            return;
        case WM_TIMER:
            // Other timers go to the base handler.
            if (M.WParam == ScrollTimer) {
                ScrollTick();
                return;
            }
            break;
        case WM_SETFOCUS:
            TPelluxBorderPanel::WndProc(M);
            if (!Alive.Alive()) return;
            // Focus given to the panel is passed straight to the edit when there is one.
            if (FEdit != nullptr && FEdit->CanFocus()) {
                FEdit->SetFocus();
                return;
            }
            ResetHover();
            Invalidate();
            return;
        case WM_KILLFOCUS:
            TPelluxBorderPanel::WndProc(M);
            if (!Alive.Alive()) return;
            // Only the non-editable style closes on focus loss; with an edit, focus passes between
            // the combo and the edit while the list stays open.
            if (FEdit == nullptr && FDropDown && !Survives([this] { CloseUp(false); })) return;
            ResetHover();
            Invalidate();
            return;
        case CM_ENABLEDCHANGED:
            TPelluxBorderPanel::WndProc(M);
            if (Alive.Alive()) ApplyDisabledColor();
            return;
        default:
            break;
    }
    TPelluxBorderPanel::WndProc(M);
}

void TPelluxCustomComboBox::ApplyDisabledColor() {
    // Disabling closes the list and greys the font, saving the real colour once; re-enabling
    // restores it only if it was saved, so a font that was already grey when disabled is not
    // restored.
    if (!Enabled()) {
        if (FDropDown) CloseUp(false);
        if (Font()->Color() != DisabledFontColor) {
            FOldFontColor = Font()->Color();
            FDisabledLook = true;
        }
        Font()->SetColor(DisabledFontColor);
    } else if (FDisabledLook) {
        FDisabledLook = false;
        Font()->SetColor(FOldFontColor);
    }
    // The edit is enabled or disabled along with the combo.
    if (FEdit != nullptr) FEdit->SetEnabled(Enabled());
}

// ---- registration ------------------------------------------------------------------------

void RegisterPelluxComboBox() {
    using C = TPelluxComboBox;
    // Registers the published properties with their defaults, among them csDropDown for Style, 8
    // rows, 20-pixel items and -1 for ItemIndex.
    RegisterClass<TPelluxCustomComboBox, TPelluxBorderPanel>(u"TPelluxCustomComboBox").Default(u"Alpha", 255);
    RegisterClass<C, TPelluxCustomComboBox>(u"TPelluxComboBox")
        .Prop(u"Style", &C::Style, &C::SetStyle, csDropDown)
        .Prop(u"AutoComplete", &C::AutoComplete, &C::SetAutoComplete, true)
        .Prop(u"DropDownCount", &C::DropDownCount, &C::SetDropDownCount, 8)
        .Prop(u"ItemHeight", &C::ItemHeight, &C::SetItemHeight, 20)
        .Prop(u"DropArrowHot", &C::DropArrowHot, &C::SetDropArrowHot, String(u"PelluxDrop_arrow_hot"))
        .Prop(u"DropArrowNormal", &C::DropArrowNormal, &C::SetDropArrowNormal,
              String(u"PelluxDrop_arrow_normal"))
        .Color(u"MenuFrameColor", &C::MenuFrameColor, &C::SetMenuFrameColor, static_cast<TColor>(16365879))
        .Color(u"MenuItemSeletedColor", &C::MenuItemSeletedColor, &C::SetMenuItemSeletedColor, clHighlight)
        .Color(u"MenuItemSeletedFontColor", &C::MenuItemSeletedFontColor, &C::SetMenuItemSeletedFontColor,
               clHighlightText)
        .Color(u"MenuItemBackgroudColor", &C::MenuItemBackgroudColor, &C::SetMenuItemBackgroudColor, clWindow)
        .Color(u"MenuItemNormalFontColor", &C::MenuItemNormalFontColor, &C::SetMenuItemNormalFontColor,
               clBlack)
        .Object(u"Items", &C::Items)
        .Object(u"Values", &C::Values)
        .Prop(u"ItemIndex", &C::ItemIndex, &C::SetItemIndex, -1);
}
