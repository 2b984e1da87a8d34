/*
 * An icon button list control in which each collection item is a cell with an image, a caption and
 * a checked state, laid out by the icon layout functions and drawn into the panel's buffer. Items
 * report changes and removal to the list through their collection and their destructors. The list
 * then cancels any press or hover, updates the scroll bar and repaints. Pointer input goes through
 * a press machine that maps points to parts: a cell index, or a delete-button part at -2 or below.
 * In editing mode, cells show delete buttons, tremble on a timer and can be dragged to a new slot.
 * Handlers are called under alive checks, so code after a handler stops if that handler freed the
 * item or the list.
 */
#include "controls/uPelluxIconList.h"

#include <algorithm>

#include "controls/uPelluxScrollBar.h"
#include "draw/uPelluxDPI.h"
#include "draw/uPelluxGraphics.h"
#include "draw/uPelluxScale.h"
#include "draw/uPelluxText.h"
#include "framework/uQvRegistry.h"

namespace {

constexpr TColor32 HotTint = 0x1A1E6FD9u;
constexpr TColor32 CheckedFill = 0x2E1E6FD9u;
// Also outlines the empty drop slot, with its alpha replaced by SetAlpha.
constexpr TColor32 CheckedFrame = 0xFF1E6FD9u;
constexpr TColor32 CaptionColor = 0xFF333333u;
constexpr TColor32 DisabledCaption = 0xFFA8A8A8u;

}  // namespace

// ---- TQvIconButtonItem ----------------------------------------------------------------

TQvIconButtonItem::TQvIconButtonItem(TCollection* ACollection) : TCollectionItem(ACollection) {
    // A fixed scatter over -3 .. 2 by the item's id, so cells tremble out of step and a
    // picture of the list is the same on every run.
    FAngle = static_cast<int>((static_cast<unsigned>(ID()) * 2654435761u >> 16) % 6) - 3;
}

// FAlive is cleared first, so any alive check taken earlier sees the item as gone. The list then
// drops its hover, press and drag references to it.
TQvIconButtonItem::~TQvIconButtonItem() {
    *FAlive = false;
    if (TPelluxCustomIconButtonList* L = IconButtonList()) L->ItemLeaving(this);
}

TPelluxCustomIconButtonList* TQvIconButtonItem::IconButtonList() const {
    const auto* Items = dynamic_cast<const TQvIconButtonItems*>(Collection());
    return Items != nullptr ? Items->IconButtonList() : nullptr;
}

// The angle bounces between -2 and 2, for example 2, 1, 0, -1, -2, -1. A starting angle of -3
// reaches -2 after one tick.
void TQvIconButtonItem::Tremble() {
    if (FAngle >= 2) FAngleReverse = true;
    if (FAngle <= -2) FAngleReverse = false;
    FAngle += FAngleReverse ? -1 : 1;
}

// The list is looked up before the handler runs, because the handler may free the item. Mine stops
// DoClickItem for an item freed by the handler. The handler is called through its own copy, which
// stays the same even if the call reassigns OnClick.
void TQvIconButtonItem::Click() {
    TPelluxCustomIconButtonList* L = IconButtonList();
    const TQvAliveCheck Mine = AliveCheck();
    if (OnClick) {
        const TNotifyEvent Handler = OnClick;
        Handler(this);
    }
    if (L == nullptr || !Mine.Alive()) return;
    L->DoClickItem(this, Index());
}

// Asks the list to repaint just this cell. RepaintCell falls back to invalidating the whole list
// when it cannot do that.
void TQvIconButtonItem::Invalidate() {
    if (TPelluxCustomIconButtonList* L = IconButtonList()) L->RepaintCell(this);
}

// The copy goes through each setter. A source that is not an icon item falls to the base Assign.
// The angle is not copied.
void TQvIconButtonItem::Assign(const TPersistent* Source) {
    const auto* S = dynamic_cast<const TQvIconButtonItem*>(Source);
    if (S == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    SetCaption(S->FCaption);
    SetCaptionHint(S->FCaptionHint);
    SetTag(S->FTag);
    SetChecked(S->FChecked);
    SetReadOnly(S->FReadOnly);
    SetOwnerDraw(S->FOwnerDraw);
    SetImageNormalIndex(S->FImageNormalIndex);
    SetImageHotIndex(S->FImageHotIndex);
    SetImagePressedIndex(S->FImagePressedIndex);
    SetImageDisibleIndex(S->FImageDisibleIndex);
    SetVisible(S->FVisible);
    SetEnabled(S->FEnabled);
}

// ---- TQvIconButtonItems ---------------------------------------------------------------

TQvIconButtonItems::TQvIconButtonItems(TPelluxCustomIconButtonList* AList)
    : TOwnedCollection(AList, CollectionItemClass<TQvIconButtonItemData>()), FList(AList) {}

// Any item change relays out the cells and repaints.
void TQvIconButtonItems::Update(TCollectionItem*) {
    FList->ItemsChanged();
}

// On extraction, OnFreeItem fires first, and then the list clears the state that pointed at the
// item.
void TQvIconButtonItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    // Every way out of the collection (Delete, Clear, Free, a move elsewhere) extracts.
    if (Action != cnExtracting) return;
    auto* I = static_cast<TQvIconButtonItem*>(Item);
    FList->DoFreeItem(I);
    FList->ItemLeaving(I);
}

// ---- TQvIconButtonDragObject ----------------------------------------------------------

TQvIconButtonDragObject::TQvIconButtonDragObject(TPelluxCustomIconButtonList* AList,
                                                 const TSurface32& Picture, TPoint HotSpot)
    : TDragControlObject(AList), FImages(std::make_unique<TDragImageList>(nullptr)) {
    // An empty picture leaves the drag with no image.
    if (Picture.Width() <= 0 || Picture.Height() <= 0) return;
    FImages->SetSize(Picture.Width(), Picture.Height());
    // Rows are width times 4 bytes apart, one 32-bit pixel each.
    FImages->AddPixels(Picture.Bits(), Picture.Width(), Picture.Height(),
                       static_cast<ptrdiff_t>(Picture.Width()) * 4);
    FImages->SetDragImage(0, HotSpot.X, HotSpot.Y);
}

TQvIconButtonDragObject::~TQvIconButtonDragObject() = default;

TPelluxCustomIconButtonList* TQvIconButtonDragObject::List() const {
    return static_cast<TPelluxCustomIconButtonList*>(Control());
}

// OnFinished leads to the list's DragFinished. The list's destructor clears it so a running drag
// cannot call back into a freed list.
void TQvIconButtonDragObject::Finished(TObject* Target, int X, int Y, bool Accepted) {
    TDragControlObject::Finished(Target, X, Y, Accepted);
    if (OnFinished) OnFinished(Accepted);
}

// ---- TPelluxCustomIconButtonList: construction and properties -------------------------

TPelluxCustomIconButtonList::TPelluxCustomIconButtonList(TComponent* AOwner)
    : TPelluxCustomPanel(AOwner),
      FItems(std::make_unique<TQvIconButtonItems>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()),
      FShakeTimer(std::make_unique<TSimpleTimer>(10, nullptr)),
      FSnapshot(std::make_unique<TSurface32>()) {
    SetControlStyle(ControlStyle() - csSetCaption);
    SetBounds(Left(), Top(), D::Width, D::Height);
    SetCaptionVisible(true);
    PressMachine().SetEntryPart(TQvPressMachine::NoPart);
    SetOptions(Options() + pboAutoFocus);
    FImageChangeLink->OnChange = [this](TObject*) { Invalidate(); };
    FShakeTimer->SetOnTimer([this](TObject*) { ShakeTick(); });
}

// FDestroying is set first so the ItemsChanged, ItemLeaving and UpdateScrollBar calls triggered by
// Clear do nothing. The timer stops, a running drag loses its callback, and the image list stops
// notifying this list.
TPelluxCustomIconButtonList::~TPelluxCustomIconButtonList() {
    FDestroying = true;
    FShakeTimer->SetEnabled(false);
    // A drag still running ends without this list.
    if (FDragObject != nullptr) FDragObject->OnFinished = nullptr;
    if (FImages != nullptr) FImages->UnRegisterChanges(FImageChangeLink.get());
    FItems->Clear();
}

void TPelluxCustomIconButtonList::SetImages(TCustomImageList* Value) {
    if (QvFollowImageList(FImages, Value, FImageChangeLink.get(), this)) Invalidate();
}

// Drops the reference to an image list or scroll bar that is being destroyed.
void TPelluxCustomIconButtonList::Notification(TComponent* AComponent, TOperation Operation) {
    TPelluxCustomPanel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) {
        FImages = nullptr;
        Invalidate();
    }
    if (Operation == opRemove && AComponent == FScrollBar) FScrollBar = nullptr;
}

void TPelluxCustomIconButtonList::SetItemWidth(int Value) {
    // While the current width is zero or negative, the value is not taken at all.
    if (FItemWidth > 0) Relayout(FItemWidth, Value);
}

void TPelluxCustomIconButtonList::SetItemHeight(int Value) {
    if (FItemHeight > 0) Relayout(FItemHeight, Value);
}

// The offset on both axes goes back to the scaled margin, which discards the scroll position until
// UpdateScrollBar sets it again.
void TPelluxCustomIconButtonList::SetMarginBorderSize(int Value) {
    FMarginBorderSize = Value;
    const int M = ScaleByDPI(this, Value);
    FOffset = TPoint{M, M};
    UpdateScrollBar();
    Invalidate();
}

void TPelluxCustomIconButtonList::SetScrollSize(int Value) {
    FScrollSize = Value;
    UpdateScrollBar();
}

void TPelluxCustomIconButtonList::SetShakeInEdit(bool Value) {
    FShakeInEdit = Value;
    UpdateShakeTimer();
    Invalidate();
}

void TPelluxCustomIconButtonList::SetEditing(bool Value) {
    if (FEditing == Value) return;
    FEditing = Value;
    // A press begun in one mode must not complete in the other.
    PressMachine().Cancel();
    UpdateShakeTimer();
    Invalidate();
}

// The timer runs only while shaking is on, the list is editing, no cell is being dragged and the
// list is not being destroyed. Every setter that changes one of these calls this.
void TPelluxCustomIconButtonList::UpdateShakeTimer() {
    FShakeTimer->SetEnabled(FShakeInEdit && FEditing && FDragItem == nullptr && !FDestroying);
}

void TPelluxCustomIconButtonList::ShakeTick() {
    for (int I = 0; I < FItems->Count(); ++I) {
        TQvIconButtonItem* Item = FItems->Items(I);
        // The hot cell and the dragged cell hold still. DrawItem also draws the hot cell unturned.
        if (I != FHotItemIndex && Item != FDragItem) Item->Tremble();
    }
    Invalidate();
}

// ---- items coming and going -----------------------------------------------------------

void TPelluxCustomIconButtonList::ItemsChanged() {
    if (FDestroying) return;
    UpdateScrollBar();
    Invalidate();
}

void TPelluxCustomIconButtonList::ItemLeaving(TQvIconButtonItem* Item) {
    // The stored indexes would point at whatever item shifts into the freed place, so all of them
    // are reset.
    if (FDestroying) return;
    // A press or hover on the leaving cell must not end on whatever takes its place.
    PressMachine().Cancel();
    FHotItemIndex = -1;
    FMousePressed = false;
    FFocusItemIndex = -1;
    if (Item == FDragItem) {
        FDragItem = nullptr;
        FDragTarget = -1;
        UpdateShakeTimer();
    }
    Invalidate();
}

void TPelluxCustomIconButtonList::DoFreeItem(TQvIconButtonItem* Item) {
    if (OnFreeItem) {
        const TQvFreeItemEvent Handler = OnFreeItem;
        Handler(this, Item);
    }
}

// ---- layout and scrolling -------------------------------------------------------------

TIconCellMetrics TPelluxCustomIconButtonList::Metrics() const {
    TIconCellMetrics M;
    M.Width = Width() - (FScrollBar != nullptr && FScrollBar->Visible() ? FScrollBar->Width() : 0);
    M.Height = Height();
    M.ItemWidth = ScaleByDPI(this, FItemWidth);
    M.ItemHeight = ScaleByDPI(this, FItemHeight);
    M.Space = ScaleByDPI(this, FItemSpaceSize);
    M.Margin = ScaleByDPI(this, FMarginBorderSize);
    M.HAlign = FAlignWithItems;
    M.VAlign = FAlignVerticalWithItems;
    M.Offset = FOffset;
    return M;
}

// Visible items are kept in collection order with the dragged item left out, and a null gap is
// inserted at FDragTarget, clamped to the end. With A B C D visible, dragging B with target 2
// gives A C gap D. The reserve leaves room for the gap.
std::vector<TQvIconButtonItem*> TPelluxCustomIconButtonList::Slots() const {
    std::vector<TQvIconButtonItem*> S;
    S.reserve(static_cast<size_t>(FItems->Count()) + 1);
    for (int I = 0; I < FItems->Count(); ++I) {
        TQvIconButtonItem* Item = FItems->Items(I);
        if (Item->FVisible && Item != FDragItem) S.push_back(Item);
    }
    if (FDragItem != nullptr && FDragTarget >= 0)
        S.insert(S.begin() + std::min(static_cast<size_t>(FDragTarget), S.size()), nullptr);
    return S;
}

std::vector<TQvIconButtonItem*> TPelluxCustomIconButtonList::Arrange() {
    std::vector<TQvIconButtonItem*> S = Slots();
    // The cursor counts the gap, so the gap takes up a cell of its own.
    TIconCellCursor Cells(Metrics(), static_cast<int>(S.size()));
    TPelluxImage* Delete =
        FEditing ? SkinResManager().GetImageByName(u"PelluxCancel_18_Normal", true) : nullptr;
    int Placed = 0;
    for (TQvIconButtonItem* Item : S) {
        const TRect R = Cells.Next();
        if (Item == nullptr) continue;
        ++Placed;
        Item->FRect = R;
        // The delete button sits one pixel inside the cell's corner at the image's size. It exists
        // only while editing, and only for cells that are neither read-only nor owner-drawn.
        Item->FDeleteBtnRect =
            Delete != nullptr && !Item->FReadOnly && !Item->FOwnerDraw
                ? Rect(R.Left + 1, R.Top + 1, R.Left + 1 + Delete->Width(), R.Top + 1 + Delete->Height())
                : TRect();
    }
    // Hidden and dragged items lie nowhere.
    if (Placed < FItems->Count())
        for (int I = 0; I < FItems->Count(); ++I)
            if (TQvIconButtonItem* Item = FItems->Items(I); !Item->FVisible || Item == FDragItem)
                Item->FRect = Item->FDeleteBtnRect = TRect();
    return S;
}

void TPelluxCustomIconButtonList::UpdateScrollBar() {
    if (FDestroying) return;
    // Measured first at full width, as if there were no bar. If everything fits, the bar is
    // hidden, or no item is visible, the bar is removed and the offset goes back to the margins.
    TIconCellMetrics M = Metrics();
    M.Width = Width();
    int Shown = 0;
    for (int I = 0; I < FItems->Count(); ++I) Shown += FItems->Items(I)->FVisible ? 1 : 0;
    int Content = IconContentHeight(M, Shown);
    const int Client = ClientHeight();
    if (FHideScrollbar || Shown == 0 || Client <= 0 || Content <= Client) {
        if (FScrollBar != nullptr) {
            TPelluxScrollBar* Bar = FScrollBar;
            // The field is cleared before the delete, so a Notification raised during the delete
            // finds no bar.
            FScrollBar = nullptr;
            delete Bar;
        }
        const int Mg = ScaleByDPI(this, FMarginBorderSize);
        FOffset = TPoint{Mg, Mg};
        ArrangeItems();
        return;
    }
    if (FScrollBar == nullptr) {
        FScrollBar = new TPelluxScrollBar(this);
        FScrollBar->SetKind(sbVertical);
        FScrollBar->SetBounds(Width() - 10, 0, 10, Client);
        FScrollBar->SetAlign(alRight);
        FScrollBar->OnChange = [this](TObject*) { BarChanged(); };
        FScrollBar->SetParent(this);
    }
    // The cells now share the width with the bar.
    Content = IconContentHeight(Metrics(), Shown);
    FScrollBar->SetSmallChange(std::max(1, ScaleByDPI(this, FScrollSize)));
    FScrollBar->SetLargeChange(std::max(1, 2 * ScaleByDPI(this, FScrollSize)));
    // The range spans the content with the client height as the page, and the current position is
    // kept.
    FScrollBar->SetRange(0, Content, FScrollBar->Position(), Client);
    BarChanged();
}

void TPelluxCustomIconButtonList::BarChanged() {
    if (FScrollBar == nullptr) return;
    const int Mg = ScaleByDPI(this, FMarginBorderSize);
    // With a margin of 8 and a position of 30, cells start at y = -22, scrolled up. The horizontal
    // offset is left as it is.
    FOffset.Y = Mg - FScrollBar->Position();
    ArrangeItems();
    Invalidate();
}

bool TPelluxCustomIconButtonList::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TPelluxCustomPanel::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    if (FScrollBar == nullptr) return false;
    const int Step = ScaleByDPI(this, FScrollSize);
    // Wheeling down, a negative delta, moves forward by one scaled scroll step. Without a bar the
    // wheel is left unhandled.
    FScrollBar->SetPosition(FScrollBar->Position() + (WheelDelta < 0 ? Step : -Step));
    return true;
}

void TPelluxCustomIconButtonList::Resize() {
    TPelluxCustomPanel::Resize();
    UpdateScrollBar();
}

// Returns the collection index of the first visible cell under the point, or -1.
int TPelluxCustomIconButtonList::ItemAtPos(TPoint P) const {
    for (int I = 0; I < FItems->Count(); ++I) {
        const TQvIconButtonItem* Item = FItems->Items(I);
        if (Item->FVisible && PtInRect(Item->FRect, P)) return I;
    }
    return -1;
}

// ---- the pointer ----------------------------------------------------------------------

int TPelluxCustomIconButtonList::PressPartAt(int X, int Y) const {
    const TPoint P{X, Y};
    for (int I = 0; I < FItems->Count(); ++I) {
        const TQvIconButtonItem* Item = FItems->Items(I);
        if (!Item->FVisible || !Item->FEnabled || !PtInRect(Item->FRect, P)) continue;
        // The delete rectangle lies inside the cell, so it is tested only once the point is known
        // to be in the cell.
        return PtInRect(Item->FDeleteBtnRect, P) ? DeletePart(I) : I;
    }
    return TQvPressMachine::NoPart;
}

void TPelluxCustomIconButtonList::PressChanged() {
    const int Part = Press().Inside() ? Press().HotPart() : TQvPressMachine::NoPart;
    // Part 3 gives hot cell 3. A delete part of -5 gives hot cell 3 with the delete button hot. -1
    // gives no hot cell.
    const int Hot = Part >= 0 ? Part : Part <= -2 ? -2 - Part : -1;
    FDeleteHot = Part <= -2;
    // A drag keeps its hot cell until it ends.
    if (Hot < 0 && FDragItem != nullptr) return;
    const int Old = FHotItemIndex;
    if (Old != Hot) {
        FHotItemIndex = Hot;
        FMousePressed = false;
        if (!Survives([&] { DoHotChanged(Old, Hot); })) return;
    }
    // In fast-draw mode only the old and new hot cells are redrawn.
    if (FFastDrawMode) {
        if (Old >= 0 && Old < FItems->Count()) RepaintCell(FItems->Items(Old));
        if (Hot >= 0 && Hot < FItems->Count()) RepaintCell(FItems->Items(Hot));
    } else {
        Invalidate();
    }
    TCursor Cursor = crDefault;
    if (!Survives([&] { DoGetCursor(Cursor); })) return;
    SetCursor(Cursor);
}

void TPelluxCustomIconButtonList::DoHotChanged(int OldIndex, int NewIndex) {
    Fire(OnHotChanged, OldIndex, NewIndex);
}

void TPelluxCustomIconButtonList::DoGetCursor(TCursor& Cursor) {
    Fire(OnGetCursor, Cursor);
}

void TPelluxCustomIconButtonList::DoFocusChanging(TObject* Sender, int OldIndex, bool& Allow, int NewIndex) {
    if (!OnFocusChanging) return;
    const TStateChangeIndexEvent Handler = OnFocusChanging;
    // The handler takes the new index before Allow, unlike this method's parameter order.
    Handler(Sender, OldIndex, NewIndex, Allow);
}

void TPelluxCustomIconButtonList::DoClickItem(TQvIconButtonItem* Item, int Index) {
    if (!OnClickItem) return;
    const TItemIndexEvent Handler = OnClickItem;
    Handler(Item, Index);
}

void TPelluxCustomIconButtonList::SetFocusItemIndex(int Value) {
    bool Allow = true;
    const TQvAliveCheck Alive = AliveCheck();
    DoFocusChanging(this, FFocusItemIndex, Allow, Value);
    // The handler may veto the change through Allow, or free the list.
    if (!Alive.Alive() || !Allow) return;
    FFocusItemIndex = Value;
    Invalidate();
}

void TPelluxCustomIconButtonList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Survives([&] { TPelluxCustomPanel::MouseDown(Button, Shift, X, Y); })) return;
    if (Button == mbLeft || Button == mbRight) PressItem(Button, X, Y);
}

void TPelluxCustomIconButtonList::PressItem(TMouseButton Button, int X, int Y) {
    // The cell is the one PressChanged made hot, not one looked up from X and Y. A right click
    // also focuses the control.
    if (Button == mbRight && CanFocus() && !Focused()) SetFocus();
    const int Hot = FHotItemIndex;
    if (Hot < 0 || Hot >= FItems->Count()) return;
    const TQvAliveCheck Alive = AliveCheck();
    bool Allow = true;
    DoFocusChanging(this, FFocusItemIndex, Allow, Hot);
    // The handler may have removed items, so the index is checked again.
    if (!Alive.Alive() || !Allow || Hot >= FItems->Count()) return;
    if (Button == mbLeft && !FEditing) FMousePressed = true;
    const int Previous = FFocusItemIndex;
    FFocusItemIndex = Hot;
    TQvIconButtonItem* Item = FItems->Items(Hot);
    if (Item->FEnabled && !FEditing) {
        // Unless multi-check is on, the previously focused cell is unchecked before this one
        // toggles.
        if (!FMultiChecked && Previous != Hot && Previous >= 0 && Previous < FItems->Count())
            FItems->Items(Previous)->SetChecked(false);
        Item->SetChecked(!Item->FChecked);
    } else if (Item->FEnabled && FAutoDrag && !FDeleteHot && Button == mbLeft) {
        // A drag starts only while editing, with a left press on an enabled cell away from its
        // delete button.
        StartCellDrag(Item, X, Y);
        return;
    }
    if (FFastDrawMode)
        RepaintCell(Item);
    else
        Invalidate();
}

void TPelluxCustomIconButtonList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Survives([&] { TPelluxCustomPanel::MouseUp(Button, Shift, X, Y); })) return;
    if (Button == mbLeft) ReleaseItem();
}

void TPelluxCustomIconButtonList::ReleaseItem() {
    FMousePressed = false;
    const int I = FFocusItemIndex;
    const TQvRelease R = LastRelease();
    // A click counts only when released over the same cell that the press focused and the press
    // machine reports a click.
    if (I < 0 || I >= FItems->Count() || I != FHotItemIndex || !R.Click) {
        Invalidate();
        return;
    }
    TQvIconButtonItem* Item = FItems->Items(I);
    if (!Item->FEnabled) return;
    // While editing, only a release on the delete button acts. Owner-drawn cells still click
    // normally.
    if (FEditing && !Item->FOwnerDraw) {
        if (R.Part != DeletePart(I)) return;
        bool CanDelete = true;
        const TQvAliveCheck Alive = AliveCheck();
        const TQvAliveCheck Mine = Item->AliveCheck();
        if (OnDeleteClick) {
            const TItemDeleteEvent Handler = OnDeleteClick;
            Handler(this, I, CanDelete);
        }
        // The handler may have freed the item, or the list, itself.
        if (Alive.Alive() && Mine.Alive() && CanDelete) Item->Free();
        return;
    }
    // The click handler may free the list, so nothing further touches it in that case.
    if (!Survives([Item] { Item->Click(); })) return;
    Invalidate();
}

void TPelluxCustomIconButtonList::MouseLeft() {
    // Clears the pressed look once the pointer leaves.
    FMousePressed = false;
    TPelluxCustomPanel::MouseLeft();
}

// ---- dragging a cell ------------------------------------------------------------------

void TPelluxCustomIconButtonList::StartCellDrag(TQvIconButtonItem* Item, int X, int Y) {
    // The picture is taken before the cell hides.
    const TRect R = Item->FRect;
    // Copies the cell from the last painted buffer, before ArrangeItems hides it.
    FDragPicture.SetSize(std::max(R.Width(), 0), std::max(R.Height(), 0));
    FDragPicture.Draw(0, 0, R, Buffer());
    FDragHotSpot = TPoint{X - R.Left, Y - R.Top};
    FDragItem = Item;
    FDragTarget = 0;
    // The slot counts the visible items before this one, so the gap opens where the cell was. With
    // A hidden, B, C and dragging C, the target is 1.
    for (int I = 0; I < Item->Index(); ++I) FDragTarget += FItems->Items(I)->FVisible ? 1 : 0;
    UpdateShakeTimer();
    ArrangeItems();
    Invalidate();
    const TQvAliveCheck Alive = AliveCheck();
    BeginDrag(false);
    if (!Alive.Alive()) return;
    // The drag could not start (no window to capture the mouse).
    if (FDragObject == nullptr) DragFinished(false);
}

void TPelluxCustomIconButtonList::DoStartDrag(TDragObject*& DragObject) {
    // The drag system receives the object. The list keeps only a raw pointer, which DragFinished
    // clears.
    auto* Object = new TQvIconButtonDragObject(this, FDragPicture, FDragHotSpot);
    Object->OnFinished = [this](bool Accepted) { DragFinished(Accepted); };
    FDragObject = Object;
    DragObject = Object;
}

void TPelluxCustomIconButtonList::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    TPelluxCustomPanel::DragOver(Source, X, Y, State, Accept);
    TDragObject* Object = TQvDragDrop::Object();
    const auto* Cell = dynamic_cast<TQvIconButtonDragObject*>(Object);
    // With no current drag object, the drag still counts as this list's own.
    const bool Ours = Object == nullptr || (Cell != nullptr && Cell->List() == this);
    Accept = Ours && PtInRect(ClientRect(), TPoint{X, Y});
    if (!Accept || FDragItem == nullptr) return;
    // The slot under the point: before a cell in its left half, after it in its right half.
    const std::vector<TQvIconButtonItem*> S = Slots();
    int Target = FDragTarget;
    bool Over = false;
    for (size_t I = 0; I < S.size(); ++I) {
        if (S[I] == nullptr || !PtInRect(S[I]->FRect, TPoint{X, Y})) continue;
        const TRect& R = S[I]->FRect;
        // Slots after the gap count one lower, so At is a slot number without the gap. With A gap
        // C D and target 1, the right half of C gives At 1 and a target of 2, which becomes A C
        // gap D.
        const int At = static_cast<int>(I) - (static_cast<int>(I) > FDragTarget ? 1 : 0);
        Target = X < R.Left + R.Width() / 2 ? At : At + 1;
        Over = true;
        break;
    }
    if (!Over && !S.empty() && S.back() != nullptr) {
        const TRect& Last = S.back()->FRect;
        // A point below the last cell, or to its right on its row, targets the last slot.
        if (Y >= Last.Bottom || (Y >= Last.Top && X >= Last.Right)) Target = static_cast<int>(S.size()) - 1;
    }
    if (Target == FDragTarget) return;
    FDragTarget = Target;
    ArrangeItems();
    Invalidate();
}

void TPelluxCustomIconButtonList::DragDrop(TObject* Source, int X, int Y) {
    // The move itself happens in DragFinished.
    TPelluxCustomPanel::DragDrop(Source, X, Y);
}

void TPelluxCustomIconButtonList::DragFinished(bool Accepted) {
    // The drag state is cleared before the move, so the next arrangement shows the normal layout.
    FDragObject = nullptr;
    TQvIconButtonItem* Item = FDragItem;
    const int Target = FDragTarget;
    FDragItem = nullptr;
    FDragTarget = -1;
    UpdateShakeTimer();
    if (Item != nullptr && Accepted) {
        // The slot counts visible cells; the index counts every item.
        int Index = 0, Seen = 0;
        for (; Index < FItems->Count() && Seen < Target; ++Index) {
            const TQvIconButtonItem* Other = FItems->Items(Index);
            if (Other != Item && Other->FVisible) ++Seen;
        }
        // Removing the item from an earlier index shifts later ones down by one. With A, B hidden,
        // C, D, dragging A to slot 2, the loop ends at 4 and this gives 3, which orders the items
        // B C D A and leaves visible C D A.
        if (Index > Item->Index()) --Index;
        Item->SetIndex(std::clamp(Index, 0, FItems->Count() - 1));
    }
    ArrangeItems();
    Invalidate();
}

// ---- painting -------------------------------------------------------------------------

void TPelluxCustomIconButtonList::DoDrawItem(TSurface32* Bitmap, TQvIconButtonItem* Item) {
    // Handlers receive the item as the collection's item class.
    Fire(OnDrawItem, Bitmap, static_cast<TQvIconButtonItemData*>(Item));
}

void TPelluxCustomIconButtonList::DrawSkin(TSurface32* Buffer) {
    FTurns.NewRound();
    TPelluxCustomPanel::DrawSkin(Buffer);
    // Only single-cell repaints read the snapshot; without them it is let go, so one never
    // shows a background older than the last paint.
    if (FFastDrawMode) {
        // Taken after the panel background but before any cell, so RepaintCell can restore the
        // background under one cell.
        FSnapshot->SetSize(Buffer->Width(), Buffer->Height());
        FSnapshot->Draw(0, 0, Buffer->BoundsRect(), Buffer);
        FSnapshot->SetDrawMode(dmOpaque);
    } else {
        FSnapshot->SetSize(0, 0);
    }
    const std::vector<TQvIconButtonItem*> S = Arrange();
    FFirstDrawIndex = FLastDrawIndex = -1;
    std::vector<TQvIconButtonItem*> Drawn;
    for (size_t I = 0; I < S.size(); ++I) {
        TQvIconButtonItem* Item = S[I];
        if (Item == nullptr) {
            // The empty slot a dragged cell would land in.
            const std::vector<TRect> Cells = LayoutIconCells(Metrics(), static_cast<int>(S.size()));
            // Cells[I] is the rectangle of this gap, because the layout counts the same slots as
            // S.
            Buffer->FrameRectTS(Cells[I], ::SetAlpha(CheckedFrame, 0x60));
            continue;
        }
        // Cells wholly above or below the control are skipped, so the first and last drawn indexes
        // cover only cells on screen.
        if (Item->FRect.Bottom <= 0 || Item->FRect.Top >= Height()) continue;
        const int Index = Item->Index();
        if (FFirstDrawIndex < 0) FFirstDrawIndex = Index;
        FLastDrawIndex = Index;
        DrawItem(Buffer, Item, Index);
        Drawn.push_back(Item);
    }
    // Owner-draw handlers run after all built-in cells are drawn, so they paint on top.
    for (TQvIconButtonItem* Item : Drawn) {
        const TQvAliveCheck Alive = AliveCheck();
        const TQvAliveCheck Mine = Item->AliveCheck();
        DoDrawItem(Buffer, Item);
        if (!Alive.Alive()) return;
        // A handler that takes items out ends the round; the next paint shows the rest.
        if (!Mine.Alive()) break;
    }
    TPelluxCustomPanel::DrawBorder(Buffer);
}

void TPelluxCustomIconButtonList::DrawItem(TSurface32* Buffer, TQvIconButtonItem* Item, int Index) {
    const TRect& R = Item->FRect;
    if (R.Width() <= 0 || R.Height() <= 0) return;
    TSurface32 Cell;
    // Each cell is drawn on its own transparent surface, so a trembling cell turns as a whole
    // before it is blended onto the buffer.
    Cell.SetSize(R.Width(), R.Height());
    Cell.Clear(0);
    DrawCell(&Cell, Item, Index);
    TSurface32* Shown = &Cell;
    if (FEditing && FShakeInEdit && Index != FHotItemIndex) {
        if (Item->FAngle != 0)
            Shown = &FTurns.Turned(Item, Cell, Item->FAngle);
        else
            FTurns.Keep(Item);
    }
    Shown->SetDrawMode(dmBlend);
    Shown->DrawTo(Buffer, R.Left, R.Top);
}

void TPelluxCustomIconButtonList::RepaintCell(TQvIconButtonItem* Item) {
    const TRect R = Item->FRect;
    TSurface32* B = Buffer();
    const bool Fits = FSnapshot->Width() == B->Width() && FSnapshot->Height() == B->Height();
    // Without fast-draw mode, a valid buffer, a snapshot of the same size or a non-empty cell, the
    // whole control is invalidated instead.
    if (!FFastDrawMode || !BufferValid() || !Fits || R.Width() <= 0 || R.Height() <= 0) {
        Invalidate();
        return;
    }
    // The cell alone: the background under it from the last full paint, then the cell.
    B->Draw(R.Left, R.Top, R, FSnapshot.get());
    DrawItem(B, Item, Item->Index());
    if (!Survives([&] { DoDrawItem(B, Item); })) return;
    // Only the cell's rectangle is flushed.
    Flush(R);
}

namespace {

// The image-list entry a cell shows: disabled, normal, hot, or pressed (falling back to
// hot), and the normal one for an index left at -1.
int CellImageIndex(const TQvIconButtonItem* Item, bool Hot, bool Pressed) {
    // A hot, pressed cell without a pressed image uses its hot image, and an index of -1 at any
    // step falls back to the normal image.
    int I = !Item->Enabled()                            ? Item->ImageDisibleIndex()
            : !Hot                                      ? Item->ImageNormalIndex()
            : Pressed && Item->ImagePressedIndex() >= 0 ? Item->ImagePressedIndex()
                                                        : Item->ImageHotIndex();
    return I < 0 ? Item->ImageNormalIndex() : I;
}

}  // namespace

void TPelluxCustomIconButtonList::DrawCell(TSurface32* Cell, TQvIconButtonItem* Item, int Index) {
    const int W = Cell->Width(), H = Cell->Height();
    // The layers are the checked fill and frame, then the hot image or tint. Owner-drawn cells
    // stop after these.
    const bool Hot = Index == FHotItemIndex && FDragItem == nullptr && Item->FEnabled;
    const bool Pressed = Hot && FMousePressed;
    if (Item->FChecked) {
        Cell->FillRectTS(0, 0, W, H, CheckedFill);
        Cell->FrameRectTS(0, 0, W, H, CheckedFrame);
    }
    if (Hot) {
        if (TPelluxImage* Image = SkinResManager().GetImageByName(FItemHotImage, true))
            DrawImageByMode(Image, Cell, ftAutoStretch);
        else
            Cell->FillRectTS(0, 0, W, H, HotTint);
    }
    if (Item->FOwnerDraw) return;
    Cell->SetFont(Font());
    const int CaptionH = CaptionVisible() ? Cell->TextHeight(u"Aa") : 0;
    int IconBottom = 0;
    TSurface32 Icon;
    const int Image = CellImageIndex(Item, Hot, Pressed);
    // An icon is drawn only when the normal index is set, even if another state's index was
    // chosen. The DPI-scaled icon is tried first.
    const bool Got = Item->FImageNormalIndex >= 0 && (ScaleImageListIcon(this, FImages, Image, &Icon) ||
                                                      ImageListIcon(FImages, Image, &Icon));
    if (Got) {
        // In a 64×80 cell, a 32-pixel icon and a 16-pixel caption give X 16 and Y 16.
        int X = (W - Icon.Width()) / 2, Y = (H - Icon.Height() - CaptionH) / 2;
        if (Pressed) X += FPressedOffset, Y += FPressedOffset;
        // A disabled cell without a picture of its own shows its normal one faded.
        if (!Item->FEnabled && Item->FImageDisibleIndex < 0) Icon.SetMasterAlpha(110);
        Icon.DrawTo(Cell, X, Y);
        IconBottom = Y + Icon.Height();
    }
    if (CaptionVisible()) {
        const TColor32 Color = Item->FEnabled ? ::SetAlpha(ToColor32(Font()->Color()), 255) : DisabledCaption;
        // The caption hangs below the icon (centred in a cell without one), wrapped into
        // lines or cut short with an ellipsis.
        const int Pad = ScaleByDPI(this, 5);
        const int Top = Got ? IconBottom + ScaleByDPI(this, 4) : (H - CaptionH) / 2;
        const UINT Flags =
            FCaptionWordWarp ? DT_CENTER | DT_WORDBREAK : DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        Cell->RenderText(Rect(Pad, Top, W - Pad, H), Flags, Item->FCaption, Color);
    }
    if (!FEditing || Item->FReadOnly) return;
    const bool OnDelete = Hot && FDeleteHot;
    TPelluxImage* Delete =
        SkinResManager().GetImageByName(OnDelete ? u"PelluxCancel_18_Hot" : u"PelluxCancel_18_Normal", true);
    if (Delete == nullptr) return;
    // The offset matches the delete rectangle at 1,1 and shifts one pixel more while the button is
    // held.
    const int At = Press().Holds(DeletePart(Index)) ? 2 : 1;
    Delete->SetDrawMode(dmBlend);
    Delete->DrawTo(Cell, At, At);
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxIconButtonLists() {
    // Registers the alignment enums by name, the item class with each property's getter, setter
    // and default, and the collection and list classes with their base classes.
    RegisterEnum<TQvItemHAlign>(u"TQvItemHAlign", {u"ihaLeft", u"ihaCenter", u"ihaRight"});
    RegisterEnum<TQvItemVAlign>(u"TQvItemVAlign", {u"ihavTop", u"ihavCenter", u"ihavBottom"});
    using I = TQvIconButtonItem;
    RegisterClass<I, TCollectionItem>(u"TQvIconButtonItem")
        .Prop(u"Caption", &I::Caption, &I::SetCaption, String(u"Caption"))
        .Prop(u"CaptionHint", &I::CaptionHint, &I::SetCaptionHint, String(u"CaptionHint"))
        .Prop(u"Tag", &I::Tag, &I::SetTag, 0)
        .Prop(u"Checked", &I::Checked, &I::SetChecked, false)
        .Prop(u"ReadOnly", &I::ReadOnly, &I::SetReadOnly, false)
        .Prop(u"OwnerDraw", &I::OwnerDraw, &I::SetOwnerDraw, false)
        .Prop(u"ImageNormalIndex", &I::ImageNormalIndex, &I::SetImageNormalIndex, -1)
        .Prop(u"ImageHotIndex", &I::ImageHotIndex, &I::SetImageHotIndex, -1)
        .Prop(u"ImagePressedIndex", &I::ImagePressedIndex, &I::SetImagePressedIndex, -1)
        .Prop(u"ImageDisibleIndex", &I::ImageDisibleIndex, &I::SetImageDisibleIndex, -1)
        .Prop(u"Visible", &I::Visible, &I::SetVisible, true)
        .Prop(u"Enabled", &I::Enabled, &I::SetEnabled, true);
    RegisterClass<TQvIconButtonItemData, TQvIconButtonItem>(u"TQvIconButtonItemData");
    RegisterClass<TQvIconButtonItems, TCollection>(u"TQvIconButtonItems");
    RegisterClass<TPelluxCustomIconButtonList, TPelluxCustomPanel>(u"TPelluxCustomIconButtonList");
    RegisterClass<TPelluxIconButtonList, TPelluxCustomIconButtonList>(u"TPelluxIconButtonList");
}
