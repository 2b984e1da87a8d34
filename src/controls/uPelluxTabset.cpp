/*
 * Turns the toolbar into a row of tabs with optional close buttons and drag-to-reorder.
 * PressChanged records which tab's close button the pointer is over in FCBHotIndex. LeftPress then
 * either hands the press to the close handler, setting FMouseHooked so the release and drag logic
 * ignore it, or lets the toolbar select the tab. MouseMove starts a drag once the pointer leaves
 * DragDistance. StartTabDrag snapshots and hides the tab, DoStartDrag builds the drag object,
 * DragOver keeps an empty placeholder item under the pointer, and DragFinished moves the hidden
 * tab to the placeholder's index. ItemDeleting drops any drag or refusal pointer to an item being
 * removed.
 */
#include "controls/uPelluxTabset.h"

#include <cstdlib>

#include "draw/uPelluxDPI.h"
#include "framework/uQvRegistry.h"

namespace {

// A tab pulled further than this from its press starts a drag.
constexpr int DragDistance = 10;

}  // namespace

// ---- TQvTabsetItemDragObject ----------------------------------------------------------

TQvTabsetItemDragObject::TQvTabsetItemDragObject(TPelluxCustomTabset* ATabset, const TSurface32& Picture,
                                                 TPoint HotSpot)
    : TDragControlObject(ATabset), FImages(std::make_unique<TDragImageList>(nullptr)) {
    // An empty picture leaves the image list empty, so the drag shows no image.
    if (Picture.Width() <= 0 || Picture.Height() <= 0) return;
    FImages->SetSize(Picture.Width(), Picture.Height());
    // The stride is 4 bytes per 32-bit pixel, so a 110 pixel wide tab gives 440 bytes per row.
    FImages->AddPixels(Picture.Bits(), Picture.Width(), Picture.Height(),
                       static_cast<ptrdiff_t>(Picture.Width()) * 4);
    FImages->SetDragImage(0, HotSpot.X, HotSpot.Y);
}

TQvTabsetItemDragObject::~TQvTabsetItemDragObject() = default;

TPelluxCustomTabset* TQvTabsetItemDragObject::Tabset() const {
    return static_cast<TPelluxCustomTabset*>(Control());
}

void TQvTabsetItemDragObject::Finished(TObject* Target, int X, int Y, bool Accepted) {
    TDragControlObject::Finished(Target, X, Y, Accepted);
    // Stored before OnFinished is raised, because DragFinished reads Accepted() from inside that
    // handler.
    FAccepted = Accepted;
    if (OnFinished) OnFinished(this);
}

// ---- TPelluxCustomTabset ----------------------------------------------------------------

TPelluxCustomTabset::TPelluxCustomTabset(TComponent* AOwner)
    : TPelluxCustomToolbar(AOwner),
      FCloseButton(std::make_unique<TPngPictures>()),
      FCloseButtonOffset(std::make_unique<TQvOffset>()) {
    // These defaults match the ones RegisterPelluxTabsets publishes (110, 38, 0, Alpha 255, no
    // border sides).
    ButtonImage()->SetImage(u"PelluxColor_tabs");
    SetButtonWidth(110);
    SetButtonHeight(38);
    SetHeight(38);
    SetSpaceSize(0);
    SetAlpha(255);
    SetBorderSides({});
    Font()->SetSize(9);
    Font()->SetColor(RGB(24, 24, 24));
    FontHot()->SetSize(9);
    FontHot()->SetColor(RGB(227, 70, 81));
    FontDown()->SetSize(9);
    FontDown()->SetColor(clWhite);
    FCloseButton->SetImage(u"PelluxMini_close_btn");
    // The strip has two frames: frame 0 when idle, and frame 1 when hot or pressed.
    FCloseButton->SetCount(2);
    FCloseButton->SetNormal(0);
    FCloseButton->SetHot(1);
    FCloseButton->SetPressed(1);
    FCloseButton->SetActive(true);
    // Changing the close button's pictures or its offset repaints the tabs.
    FCloseButton->SetPicturesChanged([this](TObject*) { Invalidate(); });
    FCloseButtonOffset->SetX(4);
    FCloseButtonOffset->SetY(3);
    FCloseButtonOffset->OnChanged = [this](TObject*) { Invalidate(); };
    SetOptions(Options() + pboAutoFocus);
}

TPelluxCustomTabset::~TPelluxCustomTabset() {
    // A drag still running ends without this tab set.
    if (FDragObject != nullptr) FDragObject->OnFinished = nullptr;
}

void TPelluxCustomTabset::SetCloseButtonVisible(bool Value) {
    Change(FCloseButtonVisible, Value);
}

// The button is anchored to the tab's top right. With tab Right 200 and Top 0, offset (4,3) and a
// 16x16 frame, it spans (180,3)-(196,19).
TRect TPelluxCustomTabset::CloseButtonRect(const TPelluxToolbarItem* Item) {
    const TRect& R = Item->Rect();
    const int W = FCloseButton->GetSingleWidth(), H = FCloseButton->GetSingleHeight();
    const int X = FCloseButtonOffset->X(), Y = FCloseButtonOffset->Y();
    return Rect(R.Right - X - W, R.Top + Y, R.Right - X, R.Top + Y + H);
}

bool TPelluxCustomTabset::CloseAllowed(const TPelluxToolbarItem* Item) const {
    // The placeholder never gets a working close button, nor does a tab whose button
    // OnPaintCloseButton refused at its last paint.
    return FCloseButtonVisible && Item != FDestDragToolbarItem && FCloseRefused.count(Item) == 0;
}

int TPelluxCustomTabset::ReservedItemWidth() {
    return FCloseButtonVisible ? FCloseButton->GetSingleWidth() + FCloseButtonOffset->X() : 0;
}

void TPelluxCustomTabset::DoButtonWidthChanged(TPelluxToolbarItem* Item, int& Width) {
    // Widens each tab so its text does not run under the close button.
    if (FCloseButtonVisible) Width += ScaleByDPI(this, 22);
    TPelluxCustomToolbar::DoButtonWidthChanged(Item, Width);
}

TPelluxCustomToolbar::TItemZone TPelluxCustomTabset::ItemZoneAt(int Index, TPoint P) const {
    const TItemZone Zone = TPelluxCustomToolbar::ItemZoneAt(Index, P);
    const TPelluxToolbarItem* Item = Items()->Items(Index);
    // Only the tab body can be refined into the close zone; every other zone passes through
    // unchanged.
    if (Zone != izBody || !CloseAllowed(Item)) return Zone;
    // const_cast is needed only because CloseButtonRect is not const.
    return PtInRect(const_cast<TPelluxCustomTabset*>(this)->CloseButtonRect(Item), P) ? izClose : izBody;
}

void TPelluxCustomTabset::PressChanged() {
    TPelluxCustomToolbar::PressChanged();
    const int Part = Press().Inside() ? Press().HotPart() : TQvPressMachine::NoPart;
    // Outside the control, or over any part that is not a close zone, this gives -1.
    FCBHotIndex = PartZone(Part) == izClose ? PartItem(Part) : -1;
}

void TPelluxCustomTabset::DoCloseButtonClick(int Index) {
    if (!OnCloseButtonClick) return;
    // Set before the handler runs so that LeftPress leaves FMousePressed false and LeftRelease
    // clicks nothing.
    FMouseHooked = true;
    Fire(OnCloseButtonClick, Index);
}

void TPelluxCustomTabset::LeftPress(int X, int Y) {
    FMouseHooked = false;
    // The press point is kept only for the first press of a gesture; MouseMove and StartTabDrag
    // measure from it.
    if (!FMousePressed) FOldMouseDownPt = TPoint{X, Y};
    // The close handler may free the tab set, so members are written afterwards only if it is
    // still alive.
    const TQvAliveCheck Alive = AliveCheck();
    // The bounds check covers a hot index left stale by tabs deleted since the last pointer move.
    if (FCloseButtonVisible && FCBHotIndex >= 0 && FCBHotIndex < Items()->Count())
        DoCloseButtonClick(FCBHotIndex);
    else
        TPelluxCustomToolbar::LeftPress(X, Y);
    // Only a press the tabs themselves took arms dragging.
    if (Alive.Alive()) FMousePressed = !FMouseHooked;
}

void TPelluxCustomTabset::LeftRelease(int X, int Y) {
    // A press a close button took never reached the tabs: its release clicks nothing.
    const bool Hooked = FMouseHooked || PartZone(LastRelease().Part) == izClose;
    // Both flags are cleared on every release, so the next press starts fresh.
    FMouseHooked = FMousePressed = false;
    if (Hooked)
        Invalidate();
    else
        TPelluxCustomToolbar::LeftRelease(X, Y);
}

void TPelluxCustomTabset::MouseLeft() {
    // Leaving the control drops the close hover and disarms a pending drag.
    FCBHotIndex = -1;
    FMousePressed = false;
    TPelluxCustomToolbar::MouseLeft();
}

void TPelluxCustomTabset::MouseMove(TShiftState Shift, int X, int Y) {
    // The base handler may free the control; nothing below runs if it did.
    if (!Survives([&] { TPelluxCustomToolbar::MouseMove(Shift, X, Y); })) return;
    if (!FAllowDragTab || TQvDragDrop::Dragging() || !FMousePressed || FMouseHooked) return;
    // The tab the press holds is the one that moves.
    const int Held = Press().HeldPart();
    if (Held < 0 || Held >= Items()->Count()) return;
    // Either axis alone counts. With a press at (50,10), a move to (61,10) starts the drag (11 >
    // 10) but a move to (60,10) does not.
    if (std::abs(X - FOldMouseDownPt.X) > DragDistance || std::abs(Y - FOldMouseDownPt.Y) > DragDistance)
        StartTabDrag(Held, X, Y);
}

void TPelluxCustomTabset::StartTabDrag(int Index, int X, int Y) {
    TPelluxToolbarItem* Item = Items()->Items(Index);
    // The picture is taken before the tab hides.
    const TRect R = Item->Rect();
    FDragPicture.SetSize(std::max(R.Width(), 0), std::max(R.Height(), 0));
    // The picture is copied out of the rendered buffer at the tab's rectangle.
    FDragPicture.Draw(0, 0, R, Buffer());
    // The picture keeps the point the tab was taken by under the pointer.
    FDragHotSpot = TPoint{FOldMouseDownPt.X - R.Left, FOldMouseDownPt.Y - R.Top};
    FDragItemIndex = Index;
    FSourceDragToolbarItem = Item;
    // Hidden rather than removed, so DragFinished can show it again or move it.
    Item->SetVisible(false);
    const TQvAliveCheck Alive = AliveCheck();
    // BeginDrag leads to DoStartDrag, which sets FDragObject; its handlers may free the control.
    BeginDrag(false);
    if (!Alive.Alive()) return;
    if (FDragObject == nullptr) {
        // The drag could not start (no window to capture the mouse).
        DragFinished(false);
        return;
    }
    bool Accept = false;
    // Called once straight away so the placeholder appears under the pointer before the first real
    // drag move.
    DragOver(this, X, Y, dsDragMove, Accept);
}

void TPelluxCustomTabset::DoStartDrag(TDragObject*& DragObject) {
    // Any placeholder left from an earlier drag is dropped first.
    FreePlaceholder();
    auto* Object = new TQvTabsetItemDragObject(this, FDragPicture, FDragHotSpot);
    // The drag object reports its end back here; the destructor clears this handler so it cannot
    // reach a freed tab set.
    Object->OnFinished = [this](TObject* Sender) {
        DragFinished(static_cast<TQvTabsetItemDragObject*>(Sender)->Accepted());
    };
    FDragObject = Object;
    DragObject = Object;
}

void TPelluxCustomTabset::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    TPelluxCustomToolbar::DragOver(Source, X, Y, State, Accept);
    if (!FAllowDragTab) return;
    TDragObject* Object = TQvDragDrop::Object();
    const auto* Tab = dynamic_cast<TQvTabsetItemDragObject*>(Object);
    // With no drag object, or with a tab drag from this very tab set, the point is judged; a tab
    // from another tab set or any other drag is refused.
    const bool Ours = Object == nullptr || (Tab != nullptr && Tab->Tabset() == this);
    Accept = Ours && PtInRect(ClientRect(), TPoint{X, Y});
    const int Hot = ItemAtPos(TPoint{X, Y});
    SetHotItemIndex(Hot);
    if (TPelluxToolbarItem* P = FDestDragToolbarItem) {
        const int At = P->Index();
        // The layout is not rebuilt when the placeholder already sits under the pointer, or when
        // the pointer is past the last tab and the placeholder is already last.
        if (At == Hot || (Hot < 0 && Accept && At == Items()->Count() - 1)) return;
    }
    FreePlaceholder();
    if (!Accept || FSourceDragToolbarItem == nullptr) return;
    // Inserting at the hot index pushes that tab one place right; with no tab under the point the
    // placeholder goes at the end.
    TPelluxToolbarItem* P = Hot >= 0 ? Items()->Insert(Hot) : Items()->Add();
    P->Text()->SetText(FSourceDragToolbarItem->Text()->Text());
    // It copies the dragged tab's text and auto-width so it is the same width, but shows no text.
    P->Text()->SetVisible(false);
    P->FAutoWidth = FSourceDragToolbarItem->FAutoWidth;
    FDestDragToolbarItem = P;
    ArrangeItems(false);
}

void TPelluxCustomTabset::FreePlaceholder() {
    if (TPelluxToolbarItem* P = FDestDragToolbarItem) {
        FDestDragToolbarItem = nullptr;
        // The field is cleared before Free, so ItemDeleting and any repaint during the free no
        // longer see the placeholder.
        P->Free();
    }
}

void TPelluxCustomTabset::DragFinished(bool Accepted) {
    FDragObject = nullptr;
    FMousePressed = false;
    FDragItemIndex = -1;
    TPelluxToolbarItem* Source = FSourceDragToolbarItem;
    FSourceDragToolbarItem = nullptr;
    // The source tab was deleted mid-drag (ItemDeleting cleared it), so only the placeholder is
    // left to remove.
    if (Source == nullptr) {
        FreePlaceholder();
        return;
    }
    Source->SetVisible(true);
    // Only a drop on the tab set moves the tab (Esc and a drop elsewhere leave it).
    if (Accepted && FDestDragToolbarItem != nullptr) Source->SetIndex(FDestDragToolbarItem->Index());
    FreePlaceholder();
}

void TPelluxCustomTabset::ItemDeleting(TPelluxToolbarItem* Item) {
    if (Item == FSourceDragToolbarItem) FSourceDragToolbarItem = nullptr;
    if (Item == FDestDragToolbarItem) FDestDragToolbarItem = nullptr;
    // A deleted item must not stay in the refusal set, where its address could later match a new
    // item.
    FCloseRefused.erase(Item);
    TPelluxCustomToolbar::ItemDeleting(Item);
}

void TPelluxCustomTabset::DoDrawItem(TSurface32* Bitmap, TPelluxToolbarItem* Item) {
    const TQvAliveCheck Alive = AliveCheck();
    const TQvAliveCheck Tab = Item->AliveCheck();
    TPelluxCustomToolbar::DoDrawItem(Bitmap, Item);
    // The placeholder gets no close button, and nothing more is drawn if the base drawing freed
    // the control or the tab.
    if (!Alive.Alive() || !Tab.Alive() || Item == FDestDragToolbarItem) return;
    bool Allow = true;
    if (OnPaintCloseButton) {
        // The handler is copied so that it stays alive even if it reassigns OnPaintCloseButton
        // while running.
        const TPaintCloseButtonEvent Handler = OnPaintCloseButton;
        Handler(this, static_cast<TPelluxToolbarItemData*>(Item), Allow);
        if (!Alive.Alive() || !Tab.Alive()) return;
    }
    // The set is updated at every paint, so hit testing in ItemZoneAt follows what the handler
    // decided last.
    if (Allow)
        FCloseRefused.erase(Item);
    else
        FCloseRefused.insert(Item);
    if (!FCloseButtonVisible || !Allow) return;
    const int Index = Item->Index();
    TPelluxImage Frame;
    // Only the hot tab's button changes frame: the pressed frame while the press holds its close
    // zone, otherwise the hot frame.
    const bool Got = Index != FCBHotIndex                      ? FCloseButton->GetNormalImage(&Frame)
                     : Press().Holds(ZonePart(Index, izClose)) ? FCloseButton->GetPressedImage(&Frame)
                                                               : FCloseButton->GetHotImage(&Frame);
    if (!Got) return;
    const TRect C = CloseButtonRect(Item);
    Frame.SetDrawMode(dmBlend);
    Frame.DrawTo(Bitmap, C.Left, C.Top);
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxTabsets() {
    // TPelluxTabset publishes the same look defaults that the constructor sets.
    RegisterClass<TPelluxCustomTabset, TPelluxCustomToolbar>(u"TPelluxCustomTabset").Default(u"ParentFont", false);
    using T = TPelluxTabset;
    auto B = RegisterClass<T, TPelluxCustomTabset>(u"TPelluxTabset");
    PublishToolbarLook(B, 110, 38, 0).Default(u"Alpha", 255).Default(u"BorderSides", TSides{});
    B.Object(u"CloseButton", &T::CloseButton)
        .Prop(u"CloseButtonVisible", &T::CloseButtonVisible, &T::SetCloseButtonVisible, false)
        .Object(u"CloseButtonOffset", &T::CloseButtonOffset)
        .Prop(u"AllowDragTab", &T::AllowDragTab, &T::SetAllowDragTab, false)
        .Prop(u"DelayRefresh", &T::DelayRefresh, &T::SetDelayRefresh, true);
}
