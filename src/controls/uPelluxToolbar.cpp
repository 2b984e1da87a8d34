/*
 * Draws and runs a toolbar whose items are laid out in a row, or in a column in multi-line mode,
 * and can be scrolled with back and front buttons when they don't fit. ArrangeItems turns the
 * items and the scaled metrics into FLayout and each item's rectangle; painting, hit testing and
 * scrolling all read those rectangles. Pointer input goes through the panel's press machine:
 * PressPartAt names the part under the pointer, PressChanged turns the hot part into FHotItemIndex
 * and FHotOther, and LeftPress and LeftRelease handle focus, down state, clicks, drop-down menus
 * and the scroll timer. Handlers that may free the toolbar are run through alive checks, and later
 * steps stop when it is gone.
 */
#include "controls/uPelluxToolbar.h"

#include "draw/uPelluxDPI.h"
#include "draw/uPelluxGraphics.h"
#include "draw/uPelluxScale.h"
#include "draw/uPelluxStrips.h"
#include "draw/uPelluxText.h"
#include "framework/uQvImgList.h"
#include "framework/uQvHints.h"
#include "framework/uQvMenus.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvInput.h"

namespace {

constexpr TColor DisabledText = RGB(209, 209, 209);

// Sets up a picture strip of Count frames and picks which frame each state draws. Vertical
// switches the strip to multi-line mode.
void SetStrip(TPngPictures* P, const TQvResID& Image, int Count, int Normal, int Hot, int Pressed,
              int Disable, bool Vertical = false) {
    P->SetImage(Image);
    P->SetCount(Count);
    P->SetNormal(Normal);
    P->SetHot(Hot);
    P->SetPressed(Pressed);
    P->SetDisable(Disable);
    P->SetMultiLineMode(Vertical);
    P->SetActive(true);
}

// Returns the size of one frame of the strip, which gives the size of the scroll buttons.
TSize FrameSize(TPngPictures* P) {
    return TSize{P->GetSingleWidth(), P->GetSingleHeight()};
}

// A font prepared from the toolbar's, as the button family prepares its hot font: the
// face and size follow, style and colour stay (high-DPI runs only), telling nobody.
void PrepareFont(const TFont* Source, TFont* Target) {
    // OnChange is detached while copying, because the hot and down fonts repaint on change and
    // this runs during painting. It is put back afterwards so that later changes still repaint.
    const auto Saved = Target->OnChange;
    Target->OnChange = nullptr;
    CopyFontKeepStyle(Source, Target);
    Target->OnChange = Saved;
}

}  // namespace

// ---- TPelluxCustomToolbar: construction and properties ------------------------------

TPelluxCustomToolbar::TPelluxCustomToolbar(TComponent* AOwner)
    : TPelluxCustomPanel(AOwner),
      FItems(std::make_unique<TPelluxToolbarItems>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()),
      FButtonImage(std::make_unique<TPngPictures>()),
      FTextOffset(std::make_unique<TQvOffset>()),
      FDropdownMenuOffset(std::make_unique<TQvOffset>()),
      FFontHot(std::make_unique<TFont>()),
      FFontDown(std::make_unique<TFont>()),
      FArrow(std::make_unique<TPngPictures>()),
      FBackStrip(std::make_unique<TPngPictures>()),
      FFrontStrip(std::make_unique<TPngPictures>()),
      FUpStrip(std::make_unique<TPngPictures>()),
      FDownStrip(std::make_unique<TPngPictures>()),
      FScrollTimer(std::make_unique<TSimpleTimer>(10, nullptr)),
      FBody(std::make_unique<TSurface32>()) {
    // The toolbar starts 52 pixels high, aligned to the top, with no border sides and no press
    // part active until the pointer picks one.
    SetControlStyle(ControlStyle() + csActionClient);
    SetBounds(Left(), Top(), Width(), 52);
    SetAlign(alTop);
    SetBorderSides({});
    SetDelayRefresh(true);
    PressMachine().SetEntryPart(TQvPressMachine::NoPart);
    const auto Repaint = [this](TObject*) { Invalidate(); };
    // The button background has three frames: normal, hot and pressed. A change to its picture
    // marks the shared backgrounds for rebuilding.
    SetStrip(FButtonImage.get(), u"PelluxFlatBtn", 3, 0, 1, 2, 0);
    FButtonImage->SetPicturesChanged([this](TObject*) {
        FRebuildButtonImages = true;
        Invalidate();
    });
    SetStrip(FArrow.get(), u"PelluxDropdownMenu", 4, 0, 1, 2, 3);
    SetStrip(FBackStrip.get(), u"PelluxBrower_back", 4, 0, 1, 2, 3);
    // The front and down strips store their frames in reverse order, so normal is frame 3 and
    // disable is frame 0.
    SetStrip(FFrontStrip.get(), u"PelluxBrower_front", 4, 3, 2, 1, 0);
    SetStrip(FUpStrip.get(), u"PelluxBrower_up", 4, 0, 1, 2, 3, true);
    SetStrip(FDownStrip.get(), u"PelluxBrower_down", 4, 3, 2, 1, 0, true);
    // By default the drop-down menu opens 4 pixels left of and above the item's bottom-left
    // corner, before DPI scaling.
    FDropdownMenuOffset->SetX(-4);
    FDropdownMenuOffset->SetY(-4);
    FTextOffset->OnChanged = Repaint;
    FFontHot->OnChange = Repaint;
    FFontDown->OnChange = Repaint;
    FImageChangeLink->OnChange = Repaint;
    // The scroll timer repeats a scroll step on each tick while a scroll button is held. LeftPress
    // starts it, and LeftRelease and a capture change stop it.
    FScrollTimer->SetOnTimer([this](TObject*) { TimerTick(); });
}

TPelluxCustomToolbar::~TPelluxCustomToolbar() {
    // Set first so the collection notices raised by Clear (ItemAdded, ItemsChanged, ItemDeleting)
    // return early instead of laying out a toolbar being torn down.
    FDestroying = true;
    if (FImages != nullptr) FImages->UnRegisterChanges(FImageChangeLink.get());
    FItems->Clear();
}

void TPelluxCustomToolbar::SetImages(TCustomImageList* Value) {
    // Repaints only when the helper reports that the image list changed.
    if (QvFollowImageList(FImages, Value, FImageChangeLink.get(), this)) Invalidate();
}

void TPelluxCustomToolbar::SetAllowArrowKeys(bool Value) {
    FAllowArrowKeys = Value;
    SetTabStop(Value);
    // Arrow keys are wanted, and focus is taken on click, exactly while AllowArrowKeys is on. The
    // toolbar is a tab stop under the same condition.
    const TPaintBoxOptions Own{pboWantArrowKeys, pboAutoFocus};
    SetOptions(Value ? Options() + Own : Options() - Own);
}

void TPelluxCustomToolbar::Notification(TComponent* AComponent, TOperation Operation) {
    TPelluxCustomPanel::Notification(AComponent, Operation);
    // Only removals matter: every reference an item or the toolbar holds to the component going
    // away is cleared.
    if (Operation != opRemove) return;
    if (AComponent == FImages) {
        FImages = nullptr;
        Invalidate();
    }
    for (int I = 0; I < FItems->Count(); ++I) {
        TPelluxToolbarItem* Item = FItems->Items(I);
        if (Item->FDropdownMenu == AComponent) {
            Item->FDropdownMenu = nullptr;
            Invalidate();
        }
        // The link has let go of a freed action already.
        if (Item->FActionLink &&
            (Item->FActionLink->Action() == AComponent || Item->FActionLink->Action() == nullptr))
            Item->FActionLink.reset();
    }
}

void TPelluxCustomToolbar::InitiateAction() {
    // Lets each item's action link refresh the item from its action, for example its enabled state
    // or caption.
    for (int I = 0; I < FItems->Count(); ++I)
        if (const auto& Link = FItems->Items(I)->FActionLink) Link->Update();
}

// ---- the collection's notices ---------------------------------------------------------

void TPelluxCustomToolbar::ItemAdded() {
    if (!FDestroying) CheckButtonImageSize();
}

void TPelluxCustomToolbar::ItemsChanged(TCollectionItem*) {
    if (FDestroying) return;
    // An empty toolbar has nothing to scroll, so the scroll offset goes back to zero.
    if (FItems->Count() == 0) FOffset = TPoint{};
    // The focus follows its item when items are inserted or moved.
    if (FFocusItem != nullptr) FFocusItemIndex = FFocusItem->Index();
    ArrangeItems(false);
    Invalidate();
    CheckButtonImageSize();
}

// Called before the item leaves the collection, so its rectangle and the others' are still valid
// here.
void TPelluxCustomToolbar::ItemDeleting(TPelluxToolbarItem* Item) {
    if (FDestroying) return;
    // A press or hover on the leaving item must not end on whatever takes its place.
    PressMachine().Cancel();
    FHotItemIndex = -1;
    // The focus follows its item (ItemsChanged); a leaving focus item takes it along.
    if (Item == FFocusItem) {
        FFocusItem = nullptr;
        FFocusItemIndex = -1;
    }
    // If the toolbar is scrolled, the extents of the remaining visible items are summed along the
    // axis, with one space before each item and one after the last. For example, two items 48 wide
    // with space 3 give 96 + 9 = 105; in a toolbar 200 wide the offset is reset to zero.
    const int Along = FMultiLine ? FOffset.Y : FOffset.X;
    if (Along < 0) {
        int Sum = 0, Shown = 0;
        for (int I = 0; I < FItems->Count(); ++I) {
            const TPelluxToolbarItem* Other = FItems->Items(I);
            if (Other == Item || !Other->FVisible) continue;
            Sum += FMultiLine ? Other->FRect.Height() : Other->FRect.Width();
            ++Shown;
        }
        Sum += (Shown + 1) * FSpaceSize;
        if (Sum < (FMultiLine ? Height() : Width())) FOffset = TPoint{};
    }
    Invalidate();
    CheckButtonImageSize();
}

void TPelluxCustomToolbar::CheckButtonImageSize() {
    // A button width of zero means widths come from the items, so the shared backgrounds must be
    // rebuilt for the new sizes.
    if (FButtonWidth == 0) FRebuildButtonImages = true;
}

// ---- focus, down and click ------------------------------------------------------------

void TPelluxCustomToolbar::SetFocusItemIndex(int Value) {
    FFocusItemIndex = Value;
    // An index out of range leaves no focus item, and DoFocusItemChanged then does nothing.
    FFocusItem = Value >= 0 && Value < FItems->Count() ? FItems->Items(Value) : nullptr;
    DoFocusItemChanged();
}

// Pushes the focus item down and releases every other item with the same group index. This
// includes group 0, so group 0 also behaves as one group here.
void TPelluxCustomToolbar::DoFocusItemChanged() {
    const int I = FFocusItemIndex;
    if (I < 0 || I >= FItems->Count()) return;
    TPelluxToolbarItem* Item = FItems->Items(I);
    // The update bracket gathers the down-state changes into one collection notice.
    FItems->BeginUpdate();
    Item->FDown = true;
    for (int J = 0; J < FItems->Count(); ++J) {
        TPelluxToolbarItem* Other = FItems->Items(J);
        if (Other != Item && Other->FGroupIndex == Item->FGroupIndex) Other->FDown = false;
    }
    FItems->EndUpdate();
    // When the OnItemDown handler freed the toolbar, nothing more may touch it.
    if (!ItemDown(Item, I)) return;
    Invalidate();
    Fire(OnItemFocusChanged);
}

// Returns true when there is no handler or the toolbar survived the handler.
bool TPelluxCustomToolbar::ItemDown(TPelluxToolbarItem* Item, int Index) {
    if (!OnItemDown) return true;
    const TQvAliveCheck Alive = AliveCheck();
    // The handler is copied before the call, so a handler that reassigns OnItemDown doesn't
    // destroy the callable while it runs.
    const TToolbarClickEvent Handler = OnItemDown;
    Handler(Item, Index);
    return Alive.Alive();
}

void TPelluxCustomToolbar::DoItemClick(int Index) {
    Fire(OnItemClick, Index);
}

void TPelluxCustomToolbar::PopupItemMenu(TPelluxToolbarItem* Item, TPoint Offset) {
    TPopupMenu* Menu = Item->FDropdownMenu;
    const TRect& R = Item->FRect;
    // The menu opens at the item's bottom-left corner plus Offset, converted to screen
    // coordinates.
    const TPoint P = ClientToScreen(TPoint{R.Left + Offset.X, R.Top + R.Height() + Offset.Y});
    const TQvAliveCheck Alive = AliveCheck();
    Menu->Popup(P.X, P.Y);
    // The menu's loop took the release: where the pointer is now decides the hover.
    if (Alive.Alive()) PressMachine().Cancel();
}

// ---- scrolling ------------------------------------------------------------------------

bool TPelluxCustomToolbar::ScrollBackStep() {
    // A back button showing its Disable frame stops the stepping.
    if (!FLayout.ScrollEnabled || !FLayout.BackEnabled) return false;
    (FMultiLine ? FOffset.Y : FOffset.X) += ScaleByDPI(this, FScrollSize);
    ArrangeItems(false);
    Invalidate();
    return true;
}

bool TPelluxCustomToolbar::ScrollFrontStep() {
    if (!FLayout.ScrollEnabled || !FLayout.FrontEnabled) return false;
    (FMultiLine ? FOffset.Y : FOffset.X) -= ScaleByDPI(this, FScrollSize);
    ArrangeItems(false);
    Invalidate();
    return true;
}

// Marks the back button hot and takes one step. If no step is possible it still repaints, so the
// hot state shows.
void TPelluxCustomToolbar::ScrollBack() {
    FHotItemIndex = -1;
    FHotOther = gbBack;
    if (!ScrollBackStep()) Invalidate();
}

void TPelluxCustomToolbar::ScrollFront() {
    FHotItemIndex = -1;
    FHotOther = gbFront;
    if (!ScrollFrontStep()) Invalidate();
}

void TPelluxCustomToolbar::ResetDispOffset() {
    FOffset = TPoint{};
    ArrangeItems(false);
    Invalidate();
}

// Steps in the direction of the hot scroll button. Nothing moves when the buttons are hidden or
// neither button is hot.
void TPelluxCustomToolbar::TimerTick() {
    if (!FScrollButtonVisible) return;
    if (FHotOther == gbBack) ScrollBackStep();
    if (FHotOther == gbFront) ScrollFrontStep();
}

// ---- layout ---------------------------------------------------------------------------

TSize TPelluxCustomToolbar::IconSize() const {
    if (FImages == nullptr) return TSize{0, 0};
    // Icons grow only when the scale is above 1, rounded half to even. For example, 18 pixels at
    // 1.25 gives 22.5, which rounds to 22.
    const double F = GetDPIScale(nullptr);
    if (F > 1) return TSize{RoundHalfEven(FImages->Width() * F), RoundHalfEven(FImages->Height() * F)};
    return TSize{FImages->Width(), FImages->Height()};
}

// Returns false only when an OnButtonWidthChanged handler freed the toolbar. Measure is true only
// during painting, and auto widths are measured only on a single line.
bool TPelluxCustomToolbar::ArrangeItems(bool Measure) {
    const bool Auto = FAutoButtonWidth && !FMultiLine;
    if (Measure && Auto) {
        const TQvAliveCheck Alive = AliveCheck();
        TSurface32* B = Buffer();
        B->SetFont(Font());
        // An icon beside the text adds its width plus 14. For example, text 40 wide gives 54, or
        // 92 with a 24-pixel icon to its left or right.
        const int Extra = FImages != nullptr ? IconSize().cx + 14 : 0;
        for (int I = 0; I < FItems->Count(); ++I) {
            TPelluxToolbarItem* Item = FItems->Items(I);
            if (!Item->FVisible || Item->FKind == tkSpacer) continue;
            int W = B->TextWidth(Item->FText->Text()) + 14;
            if (Item->FTextLayout == ilLeft || Item->FTextLayout == ilRight) W += Extra;
            // The handler may change W through its reference before it is stored.
            DoButtonWidthChanged(Item, W);
            if (!Alive.Alive()) return false;
            // The handler may have taken items out.
            if (I < FItems->Count() && FItems->Items(I) == Item) Item->FAutoWidth = W;
        }
    }
    // Hidden and spacer items still get a box, so FLayout.Rects stays indexed like the collection.
    std::vector<TToolbarItemBox> Boxes(static_cast<size_t>(FItems->Count()));
    for (int I = 0; I < FItems->Count(); ++I) {
        const TPelluxToolbarItem* Item = FItems->Items(I);
        Boxes[static_cast<size_t>(I)] =
            TToolbarItemBox{Item->FVisible, Item->FKind == tkSpacer, Item->FAutoWidth};
    }
    TToolbarMetrics M;
    M.Width = Width();
    M.Height = Height();
    M.ButtonWidth = ScaleByDPI(this, FButtonWidth);
    M.ButtonHeight = ScaleByDPI(this, FButtonHeight);
    M.Space = ScaleByDPI(this, FSpaceSize);
    M.MultiLine = FMultiLine;
    M.AutoButtonWidth = FAutoButtonWidth;
    M.Offset = FOffset;
    FLayout = LayoutToolbar(M, Boxes);
    // Button items with a drop-down menu give their rightmost 16 pixels, DPI scaled, to the menu
    // zone. Other items get an empty zone.
    const int MW = ScaleByDPI(this, 16);
    for (int I = 0; I < FItems->Count(); ++I) {
        TPelluxToolbarItem* Item = FItems->Items(I);
        const TRect& R = FLayout.Rects[static_cast<size_t>(I)];
        if (!Item->FVisible) continue;
        Item->FRect = R;
        Item->FMenuButtonRect = Item->FDropdownMenu != nullptr && Item->FKind == tkButton
                                    ? Rect(R.Right - MW, R.Top, R.Right, R.Bottom)
                                    : TRect();
    }
    // The scroll buttons take their size from the current frame of their strips: up and down in a
    // column, back and front in a row.
    LayoutToolbarScrollButtons(
        FMultiLine, Width(), Height(), FrameSize(FMultiLine ? FUpStrip.get() : FBackStrip.get()),
        FrameSize(FMultiLine ? FDownStrip.get() : FFrontStrip.get()), FBackRect, FFrontRect);
    return true;
}

void TPelluxCustomToolbar::DoButtonWidthChanged(TPelluxToolbarItem* Item, int& Width) {
    if (!OnButtonWidthChanged) return;
    const TToolbarButtonWidthEvent Handler = OnButtonWidthChanged;
    Handler(Item, Width);
}

void TPelluxCustomToolbar::Resize() {
    TPelluxCustomPanel::Resize();
    // Any resize scrolls back to the start. A zero button width also marks the shared backgrounds
    // for rebuilding.
    FOffset = TPoint{};
    if (FButtonWidth == 0) FRebuildButtonImages = true;
    ArrangeItems(false);
}

void TPelluxCustomToolbar::ScaledForPPI(int NewPPI) {
    // The button images and the layout are redone before the panel applies the new PPI.
    RezieButtonImage();
    ArrangeItems(false);
    TPelluxCustomPanel::ScaledForPPI(NewPPI);
}

// Returns the first visible item containing P, disabled items included, or -1.
int TPelluxCustomToolbar::ItemAtPos(TPoint P) const {
    for (int I = 0; I < FItems->Count(); ++I) {
        const TPelluxToolbarItem* Item = FItems->Items(I);
        if (Item->FVisible && PtInRect(Item->FRect, P)) return I;
    }
    return -1;
}

// ---- the pointer ----------------------------------------------------------------------

TPelluxCustomToolbar::TItemZone TPelluxCustomToolbar::ItemZoneAt(int Index, TPoint P) const {
    const TPelluxToolbarItem* Item = FItems->Items(Index);
    // The menu zone counts only while the item still has a drop-down menu.
    return Item->FDropdownMenu != nullptr && PtInRect(Item->FMenuButtonRect, P) ? izMenu : izBody;
}

int TPelluxCustomToolbar::PressPartAt(int X, int Y) const {
    const TPoint P{X, Y};
    // The scroll buttons lie over the items and are checked first, but only while scrolling is
    // possible and they are shown. Disabled items give no part.
    if (FLayout.ScrollEnabled && FScrollButtonVisible) {
        if (PtInRect(FBackRect, P)) return BackPart;
        if (PtInRect(FFrontRect, P)) return FrontPart;
    }
    for (int I = 0; I < FItems->Count(); ++I) {
        const TPelluxToolbarItem* Item = FItems->Items(I);
        if (Item->FVisible && Item->FEnabled && PtInRect(Item->FRect, P))
            return ZonePart(I, ItemZoneAt(I, P));
    }
    return TQvPressMachine::NoPart;
}

void TPelluxCustomToolbar::PressChanged() {
    int Hot = -1;
    TOtherButtonKind Other = gbNone;
    // The hot part counts only while the pointer is inside it. An item's menu zone makes the item
    // hot and sets FHotOther to gbMenu.
    const int Part = Press().Inside() ? Press().HotPart() : TQvPressMachine::NoPart;
    if (Part == BackPart) {
        Other = gbBack;
    } else if (Part == FrontPart) {
        Other = gbFront;
    } else if (Part != TQvPressMachine::NoPart) {
        Hot = PartItem(Part);
        if (PartZone(Part) == izMenu) Other = gbMenu;
    }
    // A held zone repaints even when the hover stays (its frame shows the press).
    Invalidate();
    FHotItemIndex = Hot;
    FHotOther = Other;
}

void TPelluxCustomToolbar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Survives reports false when the panel's handling freed the toolbar, and nothing further
    // runs.
    if (!Survives([&] { TPelluxCustomPanel::MouseDown(Button, Shift, X, Y); })) return;
    if (Button == mbLeft) LeftPress(X, Y);
}

void TPelluxCustomToolbar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Survives([&] { TPelluxCustomPanel::MouseUp(Button, Shift, X, Y); })) return;
    if (Button == mbLeft) LeftRelease(X, Y);
}

void TPelluxCustomToolbar::LeftPress(int X, int Y) {
    const int Held = Press().HeldPart();
    // A press on a scroll button only starts the repeating timer.
    if (Held == BackPart || Held == FrontPart) {
        FScrollTimer->SetEnabled(true);
        return;
    }
    const int I = ItemAtPos(TPoint{X, Y});
    // The focus moves to the item under the pointer even when it is disabled or the pointer is on
    // no item.
    FFocusItemIndex = I;
    FFocusItem = I >= 0 ? FItems->Items(I) : nullptr;
    if (I < 0) return;
    // A press in the menu zone only repaints; the menu opens on release.
    if (PartZone(Held) == izMenu) {
        Invalidate();
        return;
    }
    TPelluxToolbarItem* Item = FItems->Items(I);
    if (!Item->FEnabled) return;
    // An AllowAllUp item toggles its down state. Other items go down and release their group
    // through DoFocusItemChanged.
    if (Item->FAllowAllUp)
        Item->Change(Item->FDown, !Item->FDown);
    else
        DoFocusItemChanged();
}

void TPelluxCustomToolbar::LeftRelease(int, int) {
    FScrollTimer->SetEnabled(false);
    // R tells whether the release completed a click and on which part it began.
    const TQvRelease R = LastRelease();
    const int I = FFocusItemIndex;
    if (I < 0 || I >= FItems->Count()) {
        Invalidate();
        return;
    }
    TPelluxToolbarItem* Item = FItems->Items(I);
    const bool OnItem = R.Click && PartItem(R.Part) == I;
    if (PartZone(R.Part) == izMenu) {
        // A press on the menu zone opens the menu when released on it; the item never clicks.
        if (OnItem && Item->FDropdownMenu != nullptr)
            PopupItemMenu(Item, TPoint{ScaleByDPI(this, FDropdownMenuOffset->X()),
                                       ScaleByDPI(this, FDropdownMenuOffset->Y())});
        else
            Invalidate();
        return;
    }
    // A group 0 item without AllowAllUp pops up on release, so it acts as a momentary button.
    if (Item->FGroupIndex == 0 && !Item->FAllowAllUp && Item->FDown) Item->Change(Item->FDown, false);
    // Only a click released on the body of the same enabled button item clicks it. If Click freed
    // the toolbar, nothing more runs.
    if (OnItem && PartZone(R.Part) == izBody && Item->FEnabled && Item->FKind == tkButton &&
        !Survives([Item] { Item->Click(); }))
        return;
    Invalidate();
}

void TPelluxCustomToolbar::KeyDown(WORD& Key, TShiftState Shift) {
    if (!Survives([&] { TPelluxCustomPanel::KeyDown(Key, Shift); }) || !FAllowArrowKeys) return;
    // The arrow keys follow the orientation: up and down in a column, left and right in a row. The
    // focus stops at either end without wrapping.
    const WORD Back = FMultiLine ? VK_UP : VK_LEFT, Next = FMultiLine ? VK_DOWN : VK_RIGHT;
    if (Key == Back && FFocusItemIndex - 1 >= 0) SetFocusItemIndex(FFocusItemIndex - 1);
    if (Key == Next && FFocusItemIndex + 1 <= FItems->Count() - 1) SetFocusItemIndex(FFocusItemIndex + 1);
}

void TPelluxCustomToolbar::WndProc(TMessage& M) {
    switch (M.Msg) {
        case CM_HINTSHOW:
            // Each item shows its own hint, and another item starts the hint over.
            if (FHotItemIndex >= 0 && FHotItemIndex < FItems->Count()) {
                auto* Info = reinterpret_cast<THintInfo*>(M.LParam);
                const TPelluxToolbarItem* Item = FItems->Items(FHotItemIndex);
                Info->HintStr = GetShortHint(Item->FHint);
                // CursorRect limits the hint to the item, so moving to another item starts the
                // hint over. Returning here skips the panel's own hint handling.
                Info->CursorRect = Item->FRect;
                M.Result = 0;
                return;
            }
            break;
        case WM_CAPTURECHANGED:
            // Losing capture ends any held scroll button, since its release won't arrive.
            FScrollTimer->SetEnabled(false);
            break;
        default:
            break;
    }
    TPelluxCustomPanel::WndProc(M);
}

// ---- painting -------------------------------------------------------------------------

void TPelluxCustomToolbar::DoDrawItem(TSurface32* Bitmap, TPelluxToolbarItem* Item) {
    Fire(OnDrawItem, Bitmap, static_cast<TPelluxToolbarItemData*>(Item));
}

void TPelluxCustomToolbar::DrawSkin(TSurface32* Buffer) {
    TPelluxCustomPanel::DrawSkin(Buffer);
    // While body drawing is stopped at run time, the last finished paint kept in FBody is drawn
    // again.
    if (StopDrawBody() && !Designing()) {
        FBody->DrawTo(Buffer, 0, 0);
        return;
    }
    const TQvAliveCheck Alive = AliveCheck();
    if (!ArrangeItems(true)) return;
    const TSize Icon = IconSize();
    for (int I = 0; I < FItems->Count(); ++I) {
        TPelluxToolbarItem* Item = FItems->Items(I);
        if (!Item->FVisible) continue;
        const TRect& R = Item->FRect;
        if (Item->FKind == tkSpacer) {
            // The spacer line is forced opaque and drawn across the middle of the spacer. For
            // example, a spacer 10 wide gets its line at x offset 4.
            const TColor32 Line = ToColor32(Item->FLineColor) | 0xFF000000u;
            if (FMultiLine)
                Buffer->HorzLineS(R.Left, R.Top + (R.Height() - 2) / 2, R.Right, Line);
            else
                Buffer->VertLineS(R.Left + (R.Width() - 2) / 2, R.Top, R.Bottom, Line);
            continue;
        }
        DrawItem(Buffer, Item, I, Icon);
        DoDrawItem(Buffer, Item);
        if (!Alive.Alive()) return;
    }
    DrawScrollButtons(Buffer);
    // When Fire reports false, the body isn't cached. Otherwise the finished buffer is kept in
    // FBody for the stopped-drawing path.
    if (!Fire(OnCustomDraw, Buffer)) return;
    FBody->SetSize(Width(), Height());
    FBody->Draw(0, 0, Rect(0, 0, Width(), Height()), Buffer);
}

void TPelluxCustomToolbar::DrawItem(TSurface32* Buffer, TPelluxToolbarItem* Item, int Index, TSize Icon) {
    const TRect& R = Item->FRect;
    if (R.Width() <= 0 || R.Height() <= 0) return;
    const bool Hot = Index == FHotItemIndex;
    const bool ScrollHot = FHotOther == gbBack || FHotOther == gbFront;
    // The three backgrounds are shared: built again only for another size or when asked.
    const int State = Item->FDown ? 2 : !ScrollHot && Hot ? 1 : 0;
    if (FButtonImage->Active()) {
        const TSize Built =
            FButtonImages[0] ? TSize{FButtonImages[0]->Width(), FButtonImages[0]->Height()} : TSize{};
        // FButtonImages is shared by all items and holds the size it was last built for, so items
        // of different sizes rebuild it in turn. FButtonImageBuilds counts those rebuilds.
        if (FRebuildButtonImages || Built.cx != R.Width() || Built.cy != R.Height()) {
            TPelluxImage Frame;
            FButtonImages[0] = FButtonImage->GetNormalImage(&Frame)
                                   ? NineGridResize(&Frame, R.Width(), R.Height())
                                   : nullptr;
            FButtonImages[1] =
                FButtonImage->GetHotImage(&Frame) ? NineGridResize(&Frame, R.Width(), R.Height()) : nullptr;
            FButtonImages[2] = FButtonImage->GetPressedImage(&Frame)
                                   ? NineGridResize(&Frame, R.Width(), R.Height())
                                   : nullptr;
            FRebuildButtonImages = false;
            ++FButtonImageBuilds;
        }
        if (TPelluxImage* Image = FButtonImages[State].get()) {
            Image->SetDrawMode(dmBlend);
            Image->DrawTo(Buffer, R.Left, R.Top);
        }
    }
    TFont* TextFont = Font();
    if (State == 2) {
        PrepareFont(Font(), FFontDown.get());
        TextFont = FFontDown.get();
    } else if (State == 1) {
        PrepareFont(Font(), FFontHot.get());
        TextFont = FFontHot.get();
    }
    // The drop-down arrow and the room it and the control's own parts keep.
    int Reserve = 0;
    if (Item->FDropdownMenu != nullptr) {
        const TRect& Z = Item->FMenuButtonRect;
        const bool ZoneHot = FHotOther == gbMenu && Hot;
        TPelluxImage Frame;
        const bool Got = ZoneHot && Press().Holds(ZonePart(Index, izMenu)) ? FArrow->GetPressedImage(&Frame)
                         : ZoneHot                                         ? FArrow->GetHotImage(&Frame)
                                                                           : FArrow->GetNormalImage(&Frame);
        if (Got) {
            TSurface32* Draw = &Frame;
            std::unique_ptr<TPelluxImage> Band;
            // An arrow frame taller than the zone less 6 is cropped to its middle band. For
            // example, a 48-high frame in a 40-high zone is cut to 34 and centred, 3 pixels from
            // the zone's top.
            if (Frame.Height() > Z.Height() - 6 && Z.Height() > 6) {
                Band = CropMiddleBand(&Frame, Z.Height() - 6, Frame.Width());
                Draw = Band.get();
            }
            Draw->SetDrawMode(dmBlend);
            Draw->DrawTo(Buffer, Z.Left, Z.Top + (Z.Height() - Draw->Height()) / 2);
        }
        Reserve = Z.Width();
    }
    // Reserve is the width the text and icon layout must leave free: the menu zone plus what the
    // control keeps for itself.
    Reserve += ReservedItemWidth();
    const String& Caption = Item->FText->Text();
    Buffer->SetFont(TextFont);
    const TSize Extent = Buffer->TextExtent(Caption);
    TToolbarFaceInput In;
    In.Item = R;
    In.TextOffset = TPoint{FTextOffset->X(), FTextOffset->Y()};
    In.IconWidth = Icon.cx;
    In.IconHeight = Icon.cy;
    In.HasIcon = FImages != nullptr && Item->FImageIndex >= 0;
    In.TextVisible = Item->FText->Visible();
    In.TextWidth = Extent.cx;
    In.TextHeight = Extent.cy;
    In.Reserve = Reserve;
    In.Layout = Item->FTextLayout;
    In.Column = FMultiLine;
    In.MarginSize = ScaleByDPI(this, FMarginSize);
    In.MarginTextSize = ScaleByDPI(this, FMarginTextSize);
    In.MenuWidth = ScaleByDPI(this, 16);
    TToolbarItemFace Face = PlaceToolbarItemFace(In);
    // A down group 0 item shifts its icon and text by PressedOffset when nothing else is hot and
    // it is either hovered or an AllowAllUp item.
    if (Item->FGroupIndex == 0 && Item->FDown && FHotOther == gbNone && (Hot || Item->FAllowAllUp)) {
        Face.IconAt.X += FPressedOffset;
        Face.IconAt.Y += FPressedOffset;
        OffsetRect(Face.Text, FPressedOffset, FPressedOffset);
    }
    if (Face.Icon) {
        int Image = Item->FImageIndex;
        // An enabled item uses its down image when down, otherwise its hot image when hovered with
        // no scroll button hot. A disabled item uses its disable image when it has one.
        if (Item->FEnabled) {
            if (Item->FDown && Item->FImageDownIndex >= 0)
                Image = Item->FImageDownIndex;
            else if (Hot && !ScrollHot && Item->FImageHotIndex >= 0)
                Image = Item->FImageHotIndex;
        } else if (Item->FImageDisableIndex >= 0) {
            Image = Item->FImageDisableIndex;
        }
        TSurface32 Scaled;
        // Enabled icons are drawn scaled when scaling succeeds. Otherwise the image list draws the
        // icon itself, greyed when disabled.
        if (Item->FEnabled && ScaleImageListIcon(nullptr, FImages, Image, &Scaled))
            Scaled.DrawTo(Buffer, Face.IconAt.X, Face.IconAt.Y);
        else
            FImages->Draw(Buffer->Canvas(), Face.IconAt.X, Face.IconAt.Y, Image, Item->FEnabled);
    }
    if (!Item->FText->Visible()) return;
    const TQvLightClass* Light = Item->FText->Light();
    // The glow is painted under the text. The font is set again afterwards for the text itself,
    // and the colour is changed for disabled items.
    if (Light->Active())
        DrawGlowText(Buffer->Canvas(), Face.Text, Caption, Light->BlurRadius(), Light->Color(), Face.Flags);
    Buffer->SetFont(TextFont);
    if (!Item->FEnabled) Buffer->Font()->SetColor(DisabledText);
    Buffer->Textout(Face.Text, Face.Flags, Caption);
}

void TPelluxCustomToolbar::DrawScrollButtons(TSurface32* Buffer) {
    if (!FLayout.ScrollEnabled || !FScrollButtonVisible) return;
    const auto Button = [&](TPngPictures* Strip, const TRect& R, bool Enabled, TOtherButtonKind Kind,
                            int Part) {
        TPelluxImage Frame;
        // A disabled button shows its disable frame. A hot one shows its pressed frame while it is
        // held and its hot frame otherwise.
        const bool Got = !Enabled                                   ? Strip->GetDisableImage(&Frame)
                         : FHotOther == Kind && Press().Holds(Part) ? Strip->GetPressedImage(&Frame)
                         : FHotOther == Kind                        ? Strip->GetHotImage(&Frame)
                                                                    : Strip->GetNormalImage(&Frame);
        if (!Got) return;
        Frame.SetDrawMode(dmBlend);
        Frame.DrawTo(Buffer, R.Left, R.Top);
    };
    Button(FMultiLine ? FUpStrip.get() : FBackStrip.get(), FBackRect, FLayout.BackEnabled, gbBack, BackPart);
    Button(FMultiLine ? FDownStrip.get() : FFrontStrip.get(), FFrontRect, FLayout.FrontEnabled, gbFront,
           FrontPart);
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxToolbars() {
    RegisterPelluxToolbarItems();
    // The toolbar stretches along the top by default, anchored left, top and right.
    RegisterClass<TPelluxCustomToolbar, TPelluxCustomPanel>(u"TPelluxCustomToolbar")
        .Default(u"Align", alTop)
        .Default(u"Anchors", TAnchors{akLeft, akTop, akRight});
    using T = TPelluxToolbar;
    auto B = RegisterClass<T, TPelluxCustomToolbar>(u"TPelluxToolbar");
    // The published look defaults to buttons 48 by 48 with spacing 3 and no border sides.
    PublishToolbarLook(B, 48, 48, 3).Default(u"BorderSides", TSides{});
    B.Prop(u"PressedOffset", &T::PressedOffset, &T::SetPressedOffset, 0)
        .Object(u"DropdownMenuOffset", &T::DropdownMenuOffset)
        .Prop(u"ScrollButtonVisible", &T::ScrollButtonVisible, &T::SetScrollButtonVisible, true)
        .Prop(u"AllowArrowKeys", &T::AllowArrowKeys, &T::SetAllowArrowKeys, false)
        .Prop(u"DelayRefresh", &T::DelayRefresh, &T::SetDelayRefresh, true);
}
