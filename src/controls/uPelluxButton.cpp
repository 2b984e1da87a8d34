/*
 * Implements the push-button family: offset objects, the shared button behaviour, its painting and
 * the registration of stored properties. Mouse, key and dialog messages all lead to Down, the
 * arrow flags and Click. A press can latch Down, and setting Down releases every sibling with the
 * same GroupIndex. A drop-down menu opens from its arrow zone, or from the whole button when
 * OnClick is empty, and the state is repaired after the menu's loop returns. DrawSkin paints the
 * frame, layers, arrow, caption and overlay, and subclasses change only DrawFrame and CaptionRect.
 */
#include "controls/uPelluxButton.h"

#include "draw/uPelluxDPI.h"
#include "draw/uPelluxGraphics.h"
#include "draw/uPelluxStrips.h"
#include "draw/uPelluxText.h"
#include "framework/uQvForms.h"
#include "framework/uQvMenus.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvInput.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinPos.h"

namespace {

// The caption of a disabled strip button.
constexpr TColor ButtonDisabledTextColor = RGB(178, 178, 178);

// True only when none of Alt, Ctrl or Shift is held, so Escape pressed with any modifier never
// triggers the cancel role.
bool NoModifiers(LPARAM KeyData) {
    const TShiftState S = KeyDataToShiftState(KeyData);
    return !S.Contains(ssAlt) && !S.Contains(ssCtrl) && !S.Contains(ssShift);
}

}  // namespace

// ---- TQvBtnItemOffset -----------------------------------------------------------------

void TQvBtnItemOffset::SetX(int Value) {
    // The equality guard skips the repaint when the value is unchanged.
    if (FX == Value) return;
    FX = Value;
    Changed();
}

void TQvBtnItemOffset::SetY(int Value) {
    if (FY == Value) return;
    FY = Value;
    Changed();
}

// Copying through the setters repaints the owner only for the coordinates that actually change;
// any other source type falls back to the base Assign.
void TQvBtnItemOffset::Assign(const TPersistent* Source) {
    if (const auto* O = dynamic_cast<const TQvBtnItemOffset*>(Source)) {
        SetX(O->FX);
        SetY(O->FY);
        return;
    }
    TPersistent::Assign(Source);
}

void TQvBtnItemOffset::Changed() {
    // An offset built without an owner only stores its values.
    if (FOwner != nullptr) FOwner->Invalidate();
}

// ---- TPelluxCustomButton --------------------------------------------------------------

TPelluxCustomButton::TPelluxCustomButton(TComponent* AOwner)
    : TPelluxCustomControl(AOwner),
      FHotFont(std::make_unique<TFont>()),
      FDropdownMenuOffset(std::make_unique<TQvBtnItemOffset>(this, -4, -4)),
      FPictures(std::make_unique<TPngPictures>()),
      FLayers(std::make_unique<TPngPictures>()),
      FArrow(std::make_unique<TPngPictures>()),
      FLayersOffset(std::make_unique<TQvBtnItemOffset>(this)),
      FImageOffset(std::make_unique<TQvBtnItemOffset>(this)),
      FCaptionOffset(std::make_unique<TQvBtnItemOffset>(this)),
      FRepeatDelay(std::make_unique<TSimpleTimer>(300, nullptr)),
      FRepeat(std::make_unique<TSimpleTimer>(10, nullptr)) {
    // csClickEvents is removed because clicks come from this class's own rules in MouseUp, the key
    // handlers and WndProc.
    SetControlStyle(ControlStyle() + csCaptureMouse + csDoubleClicks + csSetCaption - csClickEvents);
    SetTabStop(true);
    SetBounds(Left(), Top(), 75, 25);
    SetAutoInvalidate(true);
    // The arrow strip has four frames, but only normal, hot and pressed are assigned, so the arrow
    // has no disabled look.
    FArrow->SetImage(u"PelluxDropdownMenu");
    FArrow->SetCount(4);
    FArrow->SetNormal(0);
    FArrow->SetHot(1);
    FArrow->SetPressed(2);
    // Any change to the pictures, layers or hot font repaints the button.
    const auto Repaint = [this](TObject*) { Invalidate(); };
    FPictures->SetPicturesChanged(Repaint);
    FLayers->SetPicturesChanged(Repaint);
    FHotFont->OnChange = Repaint;
    SetCanFocused(true);
    // This one-shot 300 ms delay hands over to the 10 ms repeat timer.
    FRepeatDelay->SetOnTimer([this](TObject*) {
        FRepeatDelay->SetEnabled(false);
        FRepeat->SetEnabled(true);
    });
    FRepeat->SetOnTimer([this](TObject*) {
        // The repeat timer keeps running while the pointer is held, but it fires OnCycleDownClick
        // only while CycleDownClick is set.
        if (FCycleDownClick) Fire(OnCycleDownClick);
    });
}

TPelluxCustomButton::~TPelluxCustomButton() = default;

void TPelluxCustomButton::SetDown(bool Value) {
    if (FDown == Value) return;
    FDown = Value;
    // Only a press releases siblings, and buttons with GroupIndex 0 count as a group too; setting
    // false leaves the others as they are.
    if (Value) ReleaseGroupSiblings();
    Invalidate();
}

void TPelluxCustomButton::SetGroupIndex(int Value) {
    Change(FGroupIndex, Value);
}

void TPelluxCustomButton::SetPressedOffset(int Value) {
    Change(FPressedOffset, Value);
}

void TPelluxCustomButton::SetShowFocusFrame(bool Value) {
    Change(FShowFocusFrame, Value);
}

void TPelluxCustomButton::SetLayerMode(bool Value) {
    Change(FLayerMode, Value);
}

void TPelluxCustomButton::SetCaptionVisible(bool Value) {
    Change(FCaptionVisible, Value);
}

void TPelluxCustomButton::SetStreach(bool Value) {
    Change(FStreach, Value);
}

void TPelluxCustomButton::SetDropdownMenu(TPopupMenu* Value) {
    if (FDropdownMenu == Value) return;
    // The free notification lets Notification clear the pointer when the menu is destroyed, so the
    // button never keeps a dangling menu.
    if (FDropdownMenu != nullptr) FDropdownMenu->RemoveFreeNotification(this);
    FDropdownMenu = Value;
    if (Value != nullptr) Value->FreeNotification(this);
    UpdateArrowRect();
    Invalidate();
}

void TPelluxCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
    TPelluxCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropdownMenu) {
        FDropdownMenu = nullptr;
        // Clearing the arrow flags together with the pointer keeps the arrow from painting a hot
        // or pressed look for a menu that no longer exists.
        FMouseInArrow = FPressedInArrow = false;
        Invalidate();
    }
}

void TPelluxCustomButton::SetCanFocused(bool Value) {
    FCanFocused = Value;
    // pboAutoFocus follows CanFocused, so a button that cannot take focus is not focused by a
    // press.
    SetOptions(Value ? Options() + pboAutoFocus : Options() - pboAutoFocus);
}

void TPelluxCustomButton::SetDefault(bool Value) {
    FDefault = Value;
    if (!FCanFocused) return;
    TWinControl* Root = GetRootControl(this);
    // Recomputes Active against the root's current active control at once, instead of waiting for
    // the next focus change.
    FocusChanged(Root != nullptr ? Root->ActiveControl() : nullptr);
}

void TPelluxCustomButton::SetActive(bool Value) {
    Change(FActive, Value);
}

void TPelluxCustomButton::FocusChanged(TWinControl* NowFocused) {
    const bool Family = dynamic_cast<TPelluxCustomButton*>(NowFocused) != nullptr;
    // When another family button gains focus, only that button becomes Active. When a non-button
    // control gains focus, Active falls back to Default; for example, focusing an edit box makes
    // the default button Active again.
    SetActive(Family ? NowFocused == this : FDefault);
    // A default button that loses the Enter key to another button drops its hover look,
    // so only one button shows it.
    if (FDefault && FCanFocused && Family && NowFocused != this && Press().Inside()) PressMachine().Leave(false);
}

void TPelluxCustomButton::ReleaseGroupSiblings() {
    TWinControl* P = Parent();
    if (P == nullptr) return;
    for (int I = 0; I < P->ControlCount(); ++I)
        if (auto* B = dynamic_cast<TPelluxCustomButton*>(P->Controls(I));
            B != nullptr && B != this && B->FGroupIndex == FGroupIndex)
            B->SetDown(false);
}

void TPelluxCustomButton::Click() {
    // Records the tick for the 100 ms mnemonic debounce in WndProc.
    FLastClick = GetTickCount64();
    FLastClickValid = true;
    if (FCanFocused)
        if (TCustomForm* Form = GetParentForm(this); Form != nullptr && Form->Modal())
            Form->SetModalResult(FModalResult);
    TPelluxCustomControl::Click();
}

void TPelluxCustomButton::StopRepeat() {
    // Both timers are stopped, so a pending delay cannot switch the repeat timer on afterwards.
    FRepeatDelay->SetEnabled(false);
    FRepeat->SetEnabled(false);
}

void TPelluxCustomButton::UpdateArrowRect() {
    if (FDropdownMenu == nullptr) return;
    const TRect C = ClientRect();
    FArrowRect = C;
    // The zone is the right-hand strip: arrow width plus 2 scaled pixels. For example, with a
    // client width of 75, an arrow width of 12 and a scaled margin of 2, Left = 75 - 12 - 2 = 61.
    FArrowRect.Left = C.Right - FArrow->GetSingleWidth() - ScaleByDPI(this, 2);
}

void TPelluxCustomButton::Resize() {
    TPelluxCustomControl::Resize();
    UpdateArrowRect();
}

void TPelluxCustomButton::ScaledForPPI(int NewPPI) {
    UpdateArrowRect();
    TPelluxCustomControl::ScaledForPPI(NewPPI);
}

// ---- mouse ----------------------------------------------------------------------------

void TPelluxCustomButton::MouseLeft() {
    TPelluxCustomControl::MouseLeft();
    // When the pointer is ignored, the arrow flags are left alone.
    if (!HandlesPointer()) return;
    FMouseInArrow = FPressedInArrow = false;
    Invalidate();
}

void TPelluxCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
    // Survives runs the base handler; when it reports false, no field of this object is touched.
    if (!Survives([&] { TPelluxCustomControl::MouseMove(Shift, X, Y); })) return;
    if (FIgnoreMouse || FDropdownMenu == nullptr) return;
    const bool In = PtInRect(FArrowRect, TPoint{X, Y});
    // Repaints only when the pointer crosses the arrow zone's edge, not on every move.
    if (In == FMouseInArrow) return;
    FMouseInArrow = In;
    Invalidate();
}

void TPelluxCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FIgnoreMouse) {
        // With IgnoreMouse set, the base still receives the press, but there is no latch, no menu
        // and no repeat.
        TPelluxCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // A grouped button latches before the base handles the press, unless AllowAllUp leaves
    // toggling to MouseUp.
    if (FGroupIndex > 0 && !FDown && !FAllowAllUp) SetDown(true);
    if (!Survives([&] { TPelluxCustomControl::MouseDown(Button, Shift, X, Y); }) || Button != mbLeft) return;
    // A press in the arrow zone only opens the menu: no latch and no repeat.
    if (FMouseInArrow) {
        OpenDropdownMenu();
        return;
    }
    // A press inside the zone before any move has set FMouseInArrow is ignored, so it neither
    // latches nor clicks.
    if (FDropdownMenu != nullptr && PtInRect(FArrowRect, TPoint{X, Y})) return;
    // The button latches first and the menu opens last: the menu's loop swallows the
    // release, so what the press set up is undone once the menu is gone.
    const bool OpensMenu = !OnClick && FDropdownMenu != nullptr;
    if (!OpensMenu) FRepeatDelay->SetEnabled(true);
    if (!FDown && !FAllowAllUp) SetDown(true);
    if (OpensMenu) OpenDropdownMenu();
}

void TPelluxCustomButton::OpenDropdownMenu() {
    if (FDropdownMenu == nullptr) return;
    // Popup runs the menu's loop, and a menu command can destroy the button; the alive check
    // guards everything after it.
    const TQvAliveCheck Alive = AliveCheck();
    FPressedInArrow = true;
    Invalidate();
    // The point is the button's bottom-left in parent coordinates plus the unscaled offset. With
    // the default offset of (-4, -4), Left 10, Top 20 and Height 25 give (6, 41) before conversion
    // to screen coordinates.
    TPoint P{Left() + FDropdownMenuOffset->X(), Top() + Height() + FDropdownMenuOffset->Y()};
    if (Parent() != nullptr) P = Parent()->ClientToScreen(P);
    FDropdownMenu->Popup(P.X, P.Y);
    if (!Alive.Alive()) return;
    StopRepeat();
    FPressedInArrow = false;
    // The menu's loop swallowed the release: where the pointer is now decides the hover.
    POINT Cursor;
    // The hover is kept only when the window under the cursor is this button's own handle.
    const bool Inside = HandleAllocated() && GetCursorPos(&Cursor) && WindowFromPoint(Cursor) == Handle();
    if (!Inside) PressMachine().Leave(false);
    PressMachine().Cancel();
    // The arrow can stay hot only if the pointer is still inside.
    FMouseInArrow = Inside && FMouseInArrow;
    SetDown(false);
    Invalidate();
}

void TPelluxCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Survives([&] { TPelluxCustomControl::MouseUp(Button, Shift, X, Y); })) return;
    if (FIgnoreMouse || Button != mbLeft) return;
    // Any release of the left button ends the auto-repeat, whether or not it clicks.
    StopRepeat();
    // The button's click rule: a release over the button clicks when the press latched it
    // (every ungrouped press does) or when no menu took the press; grouped buttons latch.
    const bool WasDown = FDown;
    const bool Inside = LastRelease().Inside;
    bool Clicks = false;
    if (FGroupIndex == 0) {
        SetDown(false);
        Clicks = Inside && (WasDown || FDropdownMenu == nullptr);
    } else if (Inside) {
        // A grouped button with AllowAllUp toggles: already Down plus a release inside gives Up
        // and a click. Without AllowAllUp it stays Down.
        SetDown(FAllowAllUp ? !WasDown : true);
        Clicks = true;
    }
    // Click can close the form or destroy the button; in that case the flags below are not
    // touched.
    if (Clicks && !Survives([this] { Click(); })) return;
    if (FDropdownMenu != nullptr) FPressedInArrow = false;
    Invalidate();
}

// ---- keys -----------------------------------------------------------------------------

void TPelluxCustomButton::KeyDown(WORD& Key, TShiftState Shift) {
    // The alive checks cover base handlers that free the button. Space shows the pressed look and
    // waits for KeyUp, while Enter clicks at once.
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxCustomControl::KeyDown(Key, Shift);
    if (!Alive.Alive() || !FCanFocused) return;
    if (Key == VK_SPACE)
        SetDown(true);
    else if (Key == VK_RETURN)
        Click();
}

void TPelluxCustomButton::KeyUp(WORD& Key, TShiftState Shift) {
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxCustomControl::KeyUp(Key, Shift);
    if (!Alive.Alive() || !FCanFocused || Key != VK_SPACE) return;
    // Releasing Space ends the pressed look and then clicks, as a mouse release inside does.
    SetDown(false);
    Click();
}

void TPelluxCustomButton::WndProc(TMessage& M) {
    switch (M.Msg) {
        case CM_DIALOGKEY:
            // Enter goes to the Active, enabled button; Escape goes to a Cancel button that can
            // focus, when no modifier is held. Result 1 marks the key as consumed and skips the
            // base.
            if ((M.WParam == VK_RETURN && FActive && Enabled()) ||
                (M.WParam == VK_ESCAPE && FCancel && FCanFocused && NoModifiers(M.LParam) && CanFocus())) {
                M.Result = 1;
                Click();
                return;
            }
            break;
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<WORD>(M.WParam), Caption()) && CanFocus() && FCanFocused) {
                M.Result = 1;
                // A mnemonic held down repeats; clicks closer than 100 ms count once.
                if (!FLastClickValid || GetTickCount64() - FLastClick > 100 || FCycleDownClick) Click();
                return;
            }
            break;
        case CM_FOCUSCHANGED:
            // CM_FOCUSCHANGED carries the newly focused control in LParam.
            FocusChanged(reinterpret_cast<TWinControl*>(M.LParam));
            break;
        case WM_KILLFOCUS:
        case WM_SETFOCUS:
            if (FShowFocusFrame) Invalidate();
            break;
        case WM_CAPTURECHANGED:
            // Losing capture means MouseUp may never arrive, so the repeat is stopped here.
            StopRepeat();
            break;
        default:
            break;
    }
    TPelluxCustomControl::WndProc(M);
}

// ---- painting -------------------------------------------------------------------------

bool TPelluxCustomButton::FetchFrame(TPngPictures* Strip, TQvVisualState State, TPelluxImage& Frame) {
    // An inactive strip yields no frame for any state; Normal falls through to the normal image.
    if (!Strip->Active()) return false;
    switch (State) {
        case TQvVisualState::Hot: return Strip->GetHotImage(&Frame);
        case TQvVisualState::Disabled: return Strip->GetDisableImage(&Frame);
        case TQvVisualState::Pressed: return Strip->GetPressedImage(&Frame);
        case TQvVisualState::Normal: break;
    }
    return Strip->GetNormalImage(&Frame);
}

void TPelluxCustomButton::PrepareHotFont() {
    const auto Saved = FHotFont->OnChange;
    // OnChange is detached while copying, so the copy made during painting does not call
    // Invalidate and schedule another paint.
    FHotFont->OnChange = nullptr;
    CopyFontKeepStyle(Font(), FHotFont.get());
    FHotFont->OnChange = Saved;
}

void TPelluxCustomButton::DrawCaptionText(TSurface32* Bitmap, TRect R, TFont* TextFont, TColor DisabledColor) {
    Bitmap->SetFont(TextFont);
    if (!Enabled()) Bitmap->Font()->SetColor(DisabledColor);
    // DrawText's vertical centring works only with DT_SINGLELINE, so word wrap drops that flag and
    // sets Top by hand.
    UINT Flags = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE;
    if (FWordWrap) {
        Flags &= ~static_cast<UINT>(DT_SINGLELINE);
        const int LineHeight = Bitmap->TextHeight(Caption());
        // Top becomes half the spare height, measured from zero. For example, a rectangle 27 high
        // with a 15-pixel line gives Top = 6.
        R.Top = (R.Bottom - R.Top - LineHeight) / 2;
    }
    Bitmap->Textout(R, Flags, Caption());
}

void TPelluxCustomButton::DrawLayers(TSurface32* Bitmap) {
    TPelluxImage Frame;
    const TQvVisualState S = VisualState();
    if (!FetchFrame(FLayers.get(), S, Frame)) return;
    // The layer offset is DPI-scaled, but the pressed shift is added in raw pixels.
    int X = ScaleByDPI(this, FLayersOffset->X()), Y = ScaleByDPI(this, FLayersOffset->Y());
    if (S == TQvVisualState::Pressed) {
        X += FPressedOffset;
        Y += FPressedOffset;
    }
    Frame.SetDrawMode(dmBlend);
    Frame.DrawTo(Bitmap, X, Y);
}

void TPelluxCustomButton::DrawDropdownArrow(TSurface32* Bitmap) {
    if (FDropdownMenu == nullptr) return;
    TPelluxImage Frame;
    // Pressed wins over hot, which wins over normal.
    const bool Got = FPressedInArrow  ? FArrow->GetPressedImage(&Frame)
                     : FMouseInArrow ? FArrow->GetHotImage(&Frame)
                                     : FArrow->GetNormalImage(&Frame);
    if (!Got) return;
    TSurface32* Draw = &Frame;
    std::unique_ptr<TPelluxImage> Band;
    // An arrow taller than the height minus 4 scaled pixels is cut to its middle band. With Height
    // 25, a scaled margin of 4 and a 24-pixel arrow, Room is 21, and the band is drawn at y = (25
    // - 21) / 2 = 2.
    const int Room = Height() - ScaleByDPI(this, 4);
    if (Frame.Height() > Room) {
        Band = CropMiddleBand(&Frame, Room, Frame.Width());
        Draw = Band.get();
    }
    Draw->SetDrawMode(dmBlend);
    Draw->DrawTo(Bitmap, FArrowRect.Left, (Height() - Draw->Height()) / 2);
}

void TPelluxCustomButton::DrawSkin(TSurface32* Buffer) {
    const TQvVisualState S = VisualState();
    TPelluxImage Frame;
    // A missing frame skips only the background; layers, arrow and caption still draw.
    if (FetchFrame(FPictures.get(), S, Frame)) {
        Frame.SetDrawMode(dmBlend);
        DrawFrame(Buffer, Frame, S);
    }
    if (FLayerMode) DrawLayers(Buffer);
    DrawDropdownArrow(Buffer);
    if (FCaptionVisible) {
        // The hot font is refreshed on every paint, so it tracks later Font changes.
        PrepareHotFont();
        DrawCaptionText(Buffer, CaptionRect(S), S == TQvVisualState::Hot ? FHotFont.get() : Font(),
                        ButtonDisabledTextColor);
    }
    DrawOverlay(Buffer);
    // The custom paint handler runs last, so it draws over everything else.
    if (OnCustomPaint) OnCustomPaint(this, Buffer);
}

void TPelluxCustomButton::DrawFrame(TSurface32* Buffer, TPelluxImage& Frame, TQvVisualState State) {
    const TRect Client = ClientRect();
    // Stretching ignores ImageOffset and PressedOffset.
    if (FStreach) {
        Frame.DrawTo(Buffer, Client);
        return;
    }
    // The pressed shift moves the frame only horizontally.
    const int Pressed = State == TQvVisualState::Pressed ? FPressedOffset : 0;
    Frame.DrawTo(Buffer, Client.Left + ScaleByDPI(this, FImageOffset->X()) + Pressed,
                 Client.Top + ScaleByDPI(this, FImageOffset->Y()));
}

TRect TPelluxCustomButton::CaptionRect(TQvVisualState State) const {
    TRect C = ClientRect();
    C.Left += ScaleByDPI(this, FCaptionOffset->X());
    C.Top += ScaleByDPI(this, FCaptionOffset->Y());
    if (State == TQvVisualState::Pressed) {
        // With PressedOffset 1, Left grows by 2 and Bottom by 1, so centred text moves 1 pixel
        // right and half a pixel down.
        C.Left += FPressedOffset + 1;
        C.Bottom += FPressedOffset;
    }
    return C;
}

// ---- TPelluxButton --------------------------------------------------------------------

TPelluxButton::TPelluxButton(TComponent* AOwner) : TPelluxCustomButton(AOwner) {
    // This kind shows its caption by default; the image button does not.
    SetCaptionVisible(true);
    TPngPictures* P = Pictures();
    P->SetImage(u"PelluxButton");
    P->SetCount(5);
    P->SetNormal(0);
    P->SetHot(1);
    P->SetPressed(2);
    P->SetDisable(3);
    // The strip must be active, or FetchFrame returns no frame and only the caption draws.
    P->SetActive(true);
    SetBounds(Left(), Top(), 75, 27);
}

void TPelluxButton::DrawFrame(TSurface32* Buffer, TPelluxImage& Frame, TQvVisualState) {
    // State is ignored: the nine-grid covers the whole button, so the pressed state changes only
    // the frame image, not its place.
    DrawNineGridThirds(&Frame, Buffer, false);
}

TRect TPelluxButton::CaptionRect(TQvVisualState State) const {
    TRect C = ClientRect();
    // Unlike the base CaptionRect, the pressed state shifts the whole rectangle equally, and the
    // offsets do not apply.
    if (State == TQvVisualState::Pressed) OffsetRect(C, PressedOffset(), PressedOffset());
    // The caption is centred to the left of the arrow zone; without a menu ArrowWidth is 0.
    C.Right -= ArrowWidth();
    return C;
}

// ---- registration ---------------------------------------------------------------------

namespace {

template <typename T>
void PublishCommon(TClassBuilder<T>&& B) {
    B.Prop(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp, false)
        .Prop(u"IgnoreMouse", &T::IgnoreMouse, &T::SetIgnoreMouse, false)
        .Prop(u"CycleDownClick", &T::CycleDownClick, &T::SetCycleDownClick, false)
        .Prop(u"WordWrap", &T::WordWrap, &T::SetWordWrap, false)
        .Prop(u"Down", &T::Down, &T::SetDown, false)
        .Object(u"HotFont", &T::HotFont)
        .Prop(u"GroupIndex", &T::GroupIndex, &T::SetGroupIndex, 0)
        .Object(u"DropdownMenuOffset", &T::DropdownMenuOffset)
        .Prop(u"PressedOffset", &T::PressedOffset, &T::SetPressedOffset, 1)
        .Prop(u"CanFocused", &T::CanFocused, &T::SetCanFocused, true)
        .Prop(u"Default", &T::Default, &T::SetDefault, false)
        .Prop(u"Cancel", &T::Cancel, &T::SetCancel, false)
        .Prop(u"ModalResult", &T::ModalResult, &T::SetModalResult, mrNone)
        .Prop(u"ShowFocusFrame", &T::ShowFocusFrame, &T::SetShowFocusFrame, false)
        .Object(u"Pictures", &T::Pictures)
        .template Component<TPopupMenu>(u"DropdownMenu", &T::DropdownMenu, &T::SetDropdownMenu)
        .Prop(u"LayerMode", &T::LayerMode, &T::SetLayerMode, false)
        .Object(u"Layers", &T::Layers)
        .Object(u"LayersOffset", &T::LayersOffset);
}

}  // namespace

void RegisterPelluxButtons() {
    // The picture classes are registered first, because both buttons publish TPngPictures objects.
    RegisterPngPictures();
    RegisterClass<TQvBtnItemOffset, TPersistent>(u"TQvBtnItemOffset")
        .Prop(u"X", &TQvBtnItemOffset::X, &TQvBtnItemOffset::SetX, 0)
        .Prop(u"Y", &TQvBtnItemOffset::Y, &TQvBtnItemOffset::SetY, 0);
    // The TabStop default of true matches the constructor's SetTabStop(true).
    RegisterClass<TPelluxCustomButton, TPelluxCustomControl>(u"TPelluxCustomButton").Default(u"TabStop", true);
    auto Image = RegisterClass<TPelluxImageButton, TPelluxCustomButton>(u"TPelluxImageButton");
    // Only the image button publishes Streach, ImageOffset and CaptionOffset; TPelluxButton's
    // drawing ignores them.
    Image.Prop(u"Streach", &TPelluxImageButton::Streach, &TPelluxImageButton::SetStreach, false)
        .Prop(u"CaptionVisible", &TPelluxImageButton::CaptionVisible, &TPelluxImageButton::SetCaptionVisible, false)
        .Object(u"CaptionOffset", &TPelluxImageButton::CaptionOffset)
        .Object(u"ImageOffset", &TPelluxImageButton::ImageOffset);
    PublishCommon(std::move(Image));
    auto Button = RegisterClass<TPelluxButton, TPelluxCustomButton>(u"TPelluxButton");
    // The CaptionVisible default of true matches TPelluxButton's constructor, while the image
    // button's default is false.
    Button.Prop(u"CaptionVisible", &TPelluxButton::CaptionVisible, &TPelluxButton::SetCaptionVisible, true);
    PublishCommon(std::move(Button));
}
