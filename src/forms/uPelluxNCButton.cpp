/*
 * Buttons drawn in a skinned form's non-client area. The base button turns FPress's press and
 * hover state, plus its own Down flag, into normal, hot or pressed. It picks the matching picture
 * frame, or the disabled one, and draws it with an optional caption. Setting Down releases the
 * other buttons of the parent skin that share its group index. TPelluxNCButton passes caption
 * fonts through. TPelluxSystemButton maps its kind to one of four image names and, on click, sends
 * the matching WM_SYSCOMMAND to its command form. Its maximize kind switches images and commands
 * by the form's zoomed state.
 */
#include "forms/uPelluxNCButton.h"

#include "draw/uPelluxImage.h"
#include "forms/uPelluxForm.h"
#include "framework/uQvForms.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvInput.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

// ---- TPelluxCustomNCButton ----------------------------------------------------------------

TPelluxCustomNCButton::TPelluxCustomNCButton(TComponent* AOwner)
    : TPelluxNCCtrlBase(AOwner),
      FPicture(std::make_unique<TPngPictures>()),
      FFont(std::make_unique<TFont>()),
      FHotFont(std::make_unique<TFont>()),
      FCaptionOffset(std::make_unique<TQvOffset>()) {
    FPicture->SetActive(true);
    // Each picture change resizes the button to one frame and repaints.
    FPicture->SetPicturesChanged([this](TObject*) { PictureChanged(); });
    FFont->OnChange = [this](TObject*) { Invalidate(); };
    FHotFont->OnChange = [this](TObject*) { Invalidate(); };
    FCaptionOffset->OnChanged = [this](TObject*) { Invalidate(); };
}

TPelluxCustomNCButton::~TPelluxCustomNCButton() {
    // No change may reach a half-destroyed button.
    FPicture->SetPicturesChanged(nullptr);
}

TNCButtonState TPelluxCustomNCButton::State() const {
    // Pressed and Hot map to their own states; any other visual state counts as normal.
    switch (FPress.State(TQvStateOrder::PressedFirst, true, FDown)) {
        case TQvVisualState::Pressed: return bsPressed;
        case TQvVisualState::Hot: return bsHot;
        default: return bsNormal;
    }
}

void TPelluxCustomNCButton::SetDown(bool Value) {
    if (FDown == Value) return;
    FDown = Value;
    // Only going down releases the group, so the SetDown(false) calls made by ReleaseGroup do not
    // recurse.
    if (Value) ReleaseGroup();
    Invalidate();
}

void TPelluxCustomNCButton::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Invalidate();
}

void TPelluxCustomNCButton::SetCaptionText(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Invalidate();
}

void TPelluxCustomNCButton::ReleaseGroup() {
    TPelluxForm* Skin = ParentObject();
    if (Skin == nullptr) return;
    // The list is copied before the loop, and each button is checked with Listed again before it
    // is changed. The group test includes index 0, so toggled buttons with group 0 also release
    // one another.
    const std::vector<TPelluxNCCtrlBase*> List = Skin->NCCtrlList();
    for (TPelluxNCCtrlBase* C : List) {
        auto* B = dynamic_cast<TPelluxCustomNCButton*>(C);
        if (B != nullptr && B != this && B->FGroupIndex == FGroupIndex && Skin->Listed(B)) B->SetDown(false);
    }
}

void TPelluxCustomNCButton::MouseEnter() {
    // The shared PelluxNCCursorShown flag records that a button set its own cursor, so MouseLeave
    // restores the arrow only in that case.
    if (Visible() && FEnabled && FCursor != crDefault) {
        ::SetCursor(CursorHandle(FCursor));
        PelluxNCCursorShown = true;
    }
    TPelluxNCCtrlBase::MouseEnter();
}

void TPelluxCustomNCButton::MouseLeave() {
    if (Visible() && PelluxNCCursorShown) {
        PelluxNCCursorShown = false;
        ::SetCursor(CursorHandle(crArrow));
    }
    TPelluxNCCtrlBase::MouseLeave();
}

void TPelluxCustomNCButton::MouseHover() {
    if (!Visible() || !FEnabled || FCursor == crDefault) return;
    const HCURSOR Own = CursorHandle(FCursor);
    // Puts the button's cursor back if something else has replaced it while hovering.
    if (::GetCursor() != Own) ::SetCursor(Own);
}

void TPelluxCustomNCButton::LMouseDown() {
    // A disabled button starts no press, but the base class still gets the event.
    if (FEnabled) FPress.Press();
    TPelluxNCCtrlBase::LMouseDown();
}

void TPelluxCustomNCButton::LMouseUp() {
    const TBusy Busy(this);
    // Whether the press began on this very button.
    const bool OwnPress = FPress.Release(true).Click;
    if (!FEnabled || !Visible()) return TPelluxNCCtrlBase::LMouseUp();
    // A release whose press began elsewhere only repaints.
    if (!OwnPress) return Invalidate();
    const TQvAliveCheck Alive = AliveCheck();
    // AllowAllUp toggles Down; otherwise a grouped button stays down, and a plain button never
    // stays down.
    if (FAllowAllUp) {
        SetDown(!FDown);
    } else if (FGroupIndex > 0) {
        SetDown(true);
    }
    TPelluxNCCtrlBase::LMouseUp();
    // The base handler may free the button, so Click runs only if it is still alive.
    if (Alive.Alive()) Click();
}

void TPelluxCustomNCButton::Click() {
    if (FEnabled) Raise(OnClick);
}

void TPelluxCustomNCButton::PictureChanged() {
    // The button takes the size of one picture frame, whatever the caption needs.
    Pos()->SetWidth(FPicture->GetSingleWidth());
    Pos()->SetHeight(FPicture->GetSingleHeight());
    Invalidate();
}

void TPelluxCustomNCButton::Paint(TSurface32* Surface) {
    TPelluxNCCtrlBase::Paint(Surface);
    const int X = Pos()->DisplayX(), Y = Pos()->DisplayY();
    const TNCButtonState S = State();
    if (FPicture->Active()) {
        TPelluxImage Frame;
        // Frame priority: disabled first, then hot, then pressed, then normal.
        const bool Got = !FEnabled        ? FPicture->GetDisableImage(&Frame)
                         : S == bsHot     ? FPicture->GetHotImage(&Frame)
                         : S == bsPressed ? FPicture->GetPressedImage(&Frame)
                                          : FPicture->GetNormalImage(&Frame);
        if (Got) {
            Frame.SetDrawMode(dmBlend);
            Frame.DrawTo(Surface, X, Y);
        }
    }
    if (FCaption.empty()) return;
    // Hot and pressed both use the hot font.
    Surface->SetFont(S == bsNormal ? FFont.get() : FHotFont.get());
    const TSize Text = Surface->TextExtent(FCaption);
    // The caption can grow the button but never shrinks it. The new size takes effect for layout
    // after this paint.
    if (Pos()->Width() < Text.cx) Pos()->SetWidth(Text.cx);
    if (Pos()->Height() < Text.cy) Pos()->SetHeight(Text.cy);
    Surface->Textout(X + FCaptionOffset->X(), Y + FCaptionOffset->Y(), FCaption);
}

// ---- TPelluxNCButton ----------------------------------------------------------------------

void TPelluxNCButton::SetFont(const TFont* Value) {
    // The value is copied into the button's own font; the caller keeps its object.
    CaptionFont()->Assign(Value);
}

void TPelluxNCButton::SetHotFont(const TFont* Value) {
    CaptionHotFont()->Assign(Value);
}

// ---- TPelluxSystemButton ------------------------------------------------------------------

TPelluxSystemButton::TPelluxSystemButton(TComponent* AOwner) : TPelluxCustomNCButton(AOwner) {
    Pos()->SetAlign(caRight);
    Pos()->SetXValue(40);
    Pos()->SetYValue(-1);
    Pos()->SetUseDefault(true);
    // The close image is only a starting value; KindChanged then picks the kind's image and X.
    Picture()->SetImage(FCloseImage);
    KindChanged();
}

void TPelluxSystemButton::SetKind(TSystemButtonKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    KindChanged();
}

void TPelluxSystemButton::SetImageName(TQvResID& Field, const TQvResID& Value) {
    if (Field == Value) return;
    Field = Value;
    // The overridden PictureChanged re-applies the image chosen by kind, so renaming an unused
    // image still resizes the button to the current one.
    PictureChanged();
}

void TPelluxSystemButton::SetCloseImage(const TQvResID& Value) {
    SetImageName(FCloseImage, Value);
}

void TPelluxSystemButton::SetMinimizeImage(const TQvResID& Value) {
    SetImageName(FMinimizeImage, Value);
}

void TPelluxSystemButton::SetMaximizeImage(const TQvResID& Value) {
    SetImageName(FMaximizeImage, Value);
}

void TPelluxSystemButton::SetRestoresizeImage(const TQvResID& Value) {
    SetImageName(FRestoresizeImage, Value);
}

void TPelluxSystemButton::PictureChanged() {
    TPelluxCustomNCButton::PictureChanged();
    KindChanged();
}

namespace {

bool FormZoomed(const TCustomForm* F) {
    // A missing form, or one without a handle, counts as not zoomed, so a maximize button shows
    // the maximize image.
    return F != nullptr && F->HandleAllocated() && IsZoomed(const_cast<TCustomForm*>(F)->Handle());
}

}  // namespace

const TQvResID& TPelluxSystemButton::KindImage() const {
    if (FKind == bkClose) return FCloseImage;
    if (FKind == bkMinimize) return FMinimizeImage;
    return FormZoomed(Form()) ? FRestoresizeImage : FMaximizeImage;
}

void TPelluxSystemButton::KindChanged() {
    // X offsets per kind, indexed in the enum order close, minimize, maximize.
    static constexpr int DefaultX[] = {40, 96, 68};
    // The image the paint would choose, so a change of pictures while the form is
    // maximized does not swing back and forth between the two maximize images.
    Picture()->SetImage(KindImage());
    // With UseDefault off, the position set by the caller is kept, as NewTipsCloseButton relies
    // on.
    if (!Pos()->UseDefault()) return;
    Pos()->SetXValue(DefaultX[FKind]);
    Pos()->SetYValue(-1);
}

UINT TPelluxSystemButton::Command() const {
    switch (FKind) {
        case bkClose:
            return SC_CLOSE;
        case bkMinimize:
            return SC_MINIMIZE;
        case bkMaximize:
            break;
    }
    // Maximize toggles: a zoomed command form is restored, any other form is maximized.
    return FormZoomed(CommandForm()) ? SC_RESTORE : SC_MAXIMIZE;
}

void TPelluxSystemButton::Click() {
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxCustomNCButton::Click();
    // An OnClick handler may free or disable the button; then no command is sent.
    if (!Alive.Alive() || !Enabled()) return;
    TCustomForm* F = CommandForm();
    // SendMessage carries out the command before Click returns.
    if (F != nullptr && F->HandleAllocated()) SendMessage(F->Handle(), WM_SYSCOMMAND, Command(), 0);
}

void TPelluxSystemButton::Paint(TSurface32* Surface) {
    // The zoom state is read on every paint, so the image follows a maximize or restore done by
    // any means.
    if (FKind == bkMaximize) {
        Picture()->Lock();
        Picture()->SetImage(KindImage());
        Picture()->UnLock();
    }
    TPelluxCustomNCButton::Paint(Surface);
}

TPelluxSystemButton* NewTipsCloseButton(TComponent* AOwner) {
    auto* B = new TPelluxSystemButton(AOwner);
    // UseDefault is turned off before the image changes, so KindChanged leaves this X and Y alone.
    B->Pos()->SetUseDefault(false);
    B->Pos()->SetXValue(22);
    B->Pos()->SetYValue(4);
    B->SetCloseImage(u"PelluxTips_close");
    return B;
}

// ---- Registration -------------------------------------------------------------------------

void RegisterPelluxNCButtons() {
    RegisterEnum<TNCButtonState>(u"TNCButtonState", {u"bsNormal", u"bsHot", u"bsPressed"});
    // The names are in value order, which is the order DefaultX uses.
    RegisterEnum<TSystemButtonKind>(u"TSystemButtonKind", {u"bkClose", u"bkMinimize", u"bkMaximize"});
    RegisterClass<TPelluxCustomNCButton, TPelluxNCCtrlBase>(u"TPelluxCustomNCButton")
        .Object(u"Picture", &TPelluxCustomNCButton::Picture)
        .Prop(u"Down", &TPelluxCustomNCButton::Down, &TPelluxCustomNCButton::SetDown, false)
        .Prop(u"GroupIndex", &TPelluxCustomNCButton::GroupIndex, &TPelluxCustomNCButton::SetGroupIndex, 0)
        .Prop(u"Enabled", &TPelluxCustomNCButton::Enabled, &TPelluxCustomNCButton::SetEnabled, true)
        .Prop(u"Cursor", &TPelluxCustomNCButton::Cursor, &TPelluxCustomNCButton::SetCursor, crDefault)
        .Prop(u"AllowAllUp", &TPelluxCustomNCButton::AllowAllUp, &TPelluxCustomNCButton::SetAllowAllUp,
              false);
    RegisterClass<TPelluxNCButton, TPelluxCustomNCButton>(u"TPelluxNCButton")
        .Object(u"Font", &TPelluxNCButton::Font)
        .Object(u"HotFont", &TPelluxNCButton::HotFont)
        .Prop(u"Caption", &TPelluxNCButton::Caption, &TPelluxNCButton::SetCaption, u"")
        .Object(u"CaptionOffset", &TPelluxNCButton::CaptionOffset);
    RegisterClass<TPelluxSystemButton, TPelluxCustomNCButton>(u"TPelluxSystemButton")
        .Prop(u"Kind", &TPelluxSystemButton::Kind, &TPelluxSystemButton::SetKind, bkClose)
        .Prop(u"CloseImage", &TPelluxSystemButton::CloseImage, &TPelluxSystemButton::SetCloseImage,
              u"PelluxBtn_close")
        .Prop(u"MinimizeImage", &TPelluxSystemButton::MinimizeImage, &TPelluxSystemButton::SetMinimizeImage,
              u"PelluxBtn_mini")
        .Prop(u"MaximizeImage", &TPelluxSystemButton::MaximizeImage, &TPelluxSystemButton::SetMaximizeImage,
              u"PelluxBtn_max")
        .Prop(u"RestoresizeImage", &TPelluxSystemButton::RestoresizeImage,
              &TPelluxSystemButton::SetRestoresizeImage, u"PelluxBtn_restore");
}
