/*
 * Provides three two-state controls drawn from skin image strips. TPelluxToggleBase owns the
 * strip, a glow setting and the text direction; its DrawSkin draws the frame that the subclass's
 * FrameIndex picks from a four-frame strip, then draws the caption beside it. The check box flips
 * on a left press and on Space. The radio box checks itself on a press, Space or an arrow key,
 * then unchecks the boxes of its parent that share its GroupIndex, and uses FOldChecked so that
 * Click reports each new state only once. The switch button keeps its own state and draws one of
 * two three-frame strips by visual state, and each call that can run user handlers is followed by
 * a liveness check.
 */
#include "controls/uPelluxCheckBox.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "draw/uPelluxDPI.h"
#include "draw/uPelluxStrips.h"
#include "draw/uPelluxText.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvDrawText.h"

namespace {

bool IsArrow(WPARAM Key) {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

}  // namespace

// ---- TPelluxToggleBase ----------------------------------------------------------------

TPelluxToggleBase::TPelluxToggleBase(TComponent* AOwner, const TQvResID& DefaultPictures)
    : TPelluxCustomControl(AOwner), FPictures(DefaultPictures), FLight(std::make_unique<TQvLightClass>()) {
    SetTabStop(true);
    SetBounds(Left(), Top(), 113, 17);
    // Changes to the glow settings repaint the control.
    FLight->OnChanged = [this](TObject*) { Invalidate(); };
    SetOptions(Options() + pboAutoFocus);
}

TPelluxToggleBase::~TPelluxToggleBase() = default;

void TPelluxToggleBase::SetPictures(const TQvResID& Value) {
    Change(FPictures, Value);
}

void TPelluxToggleBase::SetLight(const TQvLightClass* Value) {
    // A null value is ignored; otherwise the settings are copied into the owned object, which
    // stays the same object.
    if (Value != nullptr) FLight->Assign(Value);
}

void TPelluxToggleBase::SetBiDiMode(TBiDiMode Value) {
    Change(FBiDiMode, Value);
}

void TPelluxToggleBase::DoChanged() {
    Fire(OnChanged);
}

void TPelluxToggleBase::WndProc(TMessage& M) {
    switch (M.Msg) {
        case CM_DIALOGCHAR:
            // The mnemonic only focuses; it never changes the state.
            if (IsAccel(static_cast<WORD>(M.WParam), Caption()) && CanFocus()) {
                SetFocus();
                M.Result = 1;
                return;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // A focus change repaints the control.
            Invalidate();
            break;
        default:
            break;
    }
    TPelluxCustomControl::WndProc(M);
}

void TPelluxToggleBase::DrawSkin(TSurface32* Buffer) {
    TPelluxImageArray Frames;
    // The strip is always cut into four frames, and the subclass's FrameIndex decides what each
    // frame means.
    SplitStrip(SkinResManager().GetImageByName(FPictures, true), 4, Frames);
    const int Index = FrameIndex();
    // A missing image leaves only the background: no box and no caption.
    if (Index < 0 || Index >= static_cast<int>(Frames.size())) return;
    TPelluxImage* Frame = Frames[static_cast<size_t>(Index)].get();
    const bool RightToLeft = FBiDiMode == bdRightToLeft;
    const int W = Width(), H = Height(), FW = Frame->Width();
    // The box is centred vertically and sits at the left, or at the right for right-to-left; for
    // example a 13-pixel frame in a 17-pixel control is drawn at y = 8 - 6 = 2.
    Frame->DrawTo(Buffer, RightToLeft ? W - FW : 0, H / 2 - Frame->Height() / 2);

    const int Gap = CaptionGap();
    // The caption takes the rest of the width beyond the box and the subclass's gap, and is
    // right-aligned for right-to-left.
    const TRect R = RightToLeft ? Rect(0, 0, W - FW - Gap, H) : Rect(FW + Gap, 0, W, H);
    UINT Flags = DT_VCENTER | DT_SINGLELINE;
    if (RightToLeft) Flags |= DT_RIGHT;
    Buffer->SetFont(Font());
    // The canvas font is set as well because the glow is drawn through the canvas rather than
    // through the buffer.
    Buffer->Canvas()->Font()->Assign(Font());
    if (FLight->Active())
        DrawGlowText(Buffer->Canvas(), R, Caption(), FLight->BlurRadius(), FLight->Color(), Flags);
    // The disabled grey is set after the glow, so it affects only the caption text drawn next.
    if (!Enabled()) Buffer->Font()->SetColor(RGB(209, 209, 209));
    Buffer->Textout(R, Flags, Caption());
}

// ---- TPelluxCheckBox ------------------------------------------------------------------

TPelluxCheckBox::TPelluxCheckBox(TComponent* AOwner) : TPelluxToggleBase(AOwner, DefaultPictures) {}

void TPelluxCheckBox::SetChecked(bool Value) {
    // An unchanged state does nothing and raises no event.
    if (Checked() == Value) return;
    StoreChecked(Value);
    Invalidate();
    DoChanged();
}

int TPelluxCheckBox::FrameIndex() const {
    // Frames are 0 unchecked, 1 unchecked and hovered, 2 checked, and 3 checked and hovered.
    return (Checked() ? 2 : 0) + (Hovered() ? 1 : 0);
}

int TPelluxCheckBox::CaptionGap() const {
    // The gap is 3 pixels at 96 DPI, scaled to the current resolution.
    return ScaleByDPI(this, 3);
}

void TPelluxCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The box flips on the press; the click comes from the release.
    if (Button == mbLeft && !Survives([this] { SetChecked(!Checked()); })) return;
    // The base handler runs for every button unless the flip's handlers freed the box.
    TPelluxToggleBase::MouseDown(Button, Shift, X, Y);
}

void TPelluxCheckBox::KeyDown(WORD& Key, TShiftState Shift) {
    // The liveness check is taken before the base call, whose key handlers may free the box or
    // change Key; only a Space still in Key after them toggles the box.
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxToggleBase::KeyDown(Key, Shift);
    if (Alive.Alive() && Key == VK_SPACE) SetChecked(!Checked());
}

// ---- TPelluxRadioBox ------------------------------------------------------------------

TPelluxRadioBox::TPelluxRadioBox(TComponent* AOwner) : TPelluxToggleBase(AOwner, DefaultPictures) {}

void TPelluxRadioBox::SetChecked(bool Value) {
    // StoreChecked and FOldChecked change together, so the Click below finds nothing new to
    // report; unchecking raises only OnChanged.
    if (Checked() != Value) {
        const TQvAliveCheck Alive = AliveCheck();
        StoreChecked(Value);
        FOldChecked = Value;
        if (Value) {
            // A false result means a handler freed this box while the others were being unchecked.
            if (!UncheckGroup()) return;
            // Reports nothing: the state was just recorded as reported.
            Click();
            if (!Alive.Alive()) return;
        }
        DoChanged();
        if (!Alive.Alive()) return;
    }
    // The box repaints even when the state was unchanged.
    Invalidate();
}

// Returns false only when this box itself was freed; without a parent there is nothing to uncheck.
bool TPelluxRadioBox::UncheckGroup() {
    const TQvAliveCheck Alive = AliveCheck();
    TWinControl* P = Parent();
    if (P == nullptr) return true;
    // The matching boxes are collected first, each with its own liveness check, because unchecking
    // runs handlers that can change the parent's control list.
    std::vector<std::pair<TPelluxRadioBox*, TQvAliveCheck>> Others;
    for (int I = 0; I < P->ControlCount(); ++I)
        if (auto* R = dynamic_cast<TPelluxRadioBox*>(P->Controls(I));
            R != nullptr && R != this && R->FGroupIndex == FGroupIndex)
            Others.emplace_back(R, R->AliveCheck());
    for (auto& [R, RAlive] : Others) {
        // Handlers of the others may free boxes or move them away.
        if (RAlive.Alive() && R->Parent() == P) R->SetChecked(false);
        if (!Alive.Alive()) return false;
    }
    return true;
}

int TPelluxRadioBox::FrameIndex() const {
    // This layout differs from the check box strip: unchecked is 0 and 3 when hovered, checked is
    // 1 and 2 when hovered.
    static constexpr int Frames[2][2] = {{0, 3}, {1, 2}};
    return Frames[Checked() ? 1 : 0][Hovered() ? 1 : 0];
}

void TPelluxRadioBox::Click() {
    // Only a state not yet reported is reported; for example a click on a box that is already
    // checked and reported does nothing.
    if (Checked() == FOldChecked) return;
    FOldChecked = Checked();
    TPelluxToggleBase::Click();
}

TPelluxRadioBox* TPelluxRadioBox::NextInGroup(bool GoForward) const {
    TWinControl* P = Parent();
    if (P == nullptr) return nullptr;
    std::vector<TWinControl*> Order;
    // The group is taken in tab order: the boxes with the same parent and GroupIndex that can take
    // focus, plus this one.
    P->GetTabOrderList(Order);
    std::vector<TPelluxRadioBox*> Group;
    for (TWinControl* C : Order)
        if (auto* R = dynamic_cast<TPelluxRadioBox*>(C);
            R != nullptr && R->Parent() == P && R->FGroupIndex == FGroupIndex && (R == this || R->CanFocus()))
            Group.push_back(R);
    const int N = static_cast<int>(Group.size());
    // With fewer than two boxes there is nowhere to move, so the arrows are left to normal focus
    // movement.
    if (N < 2) return nullptr;
    const int Self = static_cast<int>(std::find(Group.begin(), Group.end(), this) - Group.begin());
    // Steps one place with wrap-around; for example with 3 boxes and this one first, backward
    // gives (0 + 2) % 3 = 2, the last box.
    return Group[static_cast<size_t>((Self + (GoForward ? 1 : N - 1)) % N)];
}

void TPelluxRadioBox::WndProc(TMessage& M) {
    // The arrows stay with a radio box that has a group to move in; otherwise they move
    // the focus as for any control.
    if (M.Msg == CM_WANTSPECIALKEY && IsArrow(M.WParam) && NextInGroup(true) != nullptr) {
        M.Result = 1;
        return;
    }
    TPelluxToggleBase::WndProc(M);
}

void TPelluxRadioBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && !Checked()) {
        // Checked directly: FOldChecked stays, so the release's click reports this.
        StoreChecked(true);
        Invalidate();
        // Returns before the base handler when unchecking the group or OnChanged freed this box.
        if (!UncheckGroup() || !Survives([this] { DoChanged(); })) return;
    }
    TPelluxToggleBase::MouseDown(Button, Shift, X, Y);
}

void TPelluxRadioBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // The release's click (if it came) has reported the new state; a release outside
        // reports nothing, and a later click on the checked box must not report it either.
        FOldChecked = Checked();
        Invalidate();
    }
    TPelluxToggleBase::MouseUp(Button, Shift, X, Y);
}

void TPelluxRadioBox::KeyDown(WORD& Key, TShiftState Shift) {
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxToggleBase::KeyDown(Key, Shift);
    if (!Alive.Alive()) return;
    if (Key == VK_SPACE) {
        // Space checks the box through SetChecked, which unchecks the group and raises OnChanged.
        SetChecked(true);
    } else if (IsArrow(Key)) {
        // Moving within the group checks the box moved to, as the focus follows.
        if (TPelluxRadioBox* Next = NextInGroup(Key == VK_RIGHT || Key == VK_DOWN)) {
            const TQvAliveCheck NextAlive = Next->AliveCheck();
            // Focusing can run handlers that free the target, so the target gets its own liveness
            // check before it is checked.
            Next->SetFocus();
            if (NextAlive.Alive()) Next->SetChecked(true);
        }
    }
}

void TPelluxRadioBox::KeyUp(WORD& Key, TShiftState Shift) {
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxToggleBase::KeyUp(Key, Shift);
    // The box repaints when Space is released.
    if (Alive.Alive() && Key == VK_SPACE) Invalidate();
}

// ---- TPelluxSwitchButton --------------------------------------------------------------

TPelluxSwitchButton::TPelluxSwitchButton(TComponent* AOwner)
    : TPelluxCustomControl(AOwner),
      FImageON(std::make_unique<TPngPictures>()),
      FImageOFF(std::make_unique<TPngPictures>()) {
    // Both strips hold three frames, normal 0, hot 1 and pressed 2, and a change to their pictures
    // repaints the control.
    const auto Setup = [this](TPngPictures* P, const TQvResID& Image) {
        P->SetImage(Image);
        P->SetActive(true);
        P->SetCount(3);
        P->SetNormal(0);
        P->SetHot(1);
        P->SetPressed(2);
        P->SetPicturesChanged([this](TObject*) { Invalidate(); });
    };
    Setup(FImageON.get(), u"PelluxSwitch_on");
    Setup(FImageOFF.get(), u"PelluxSwitch_off");
    SetBounds(Left(), Top(), 34, 18);
    SetTabStop(true);
    // Applies the field's initial value so that the auto-focus option matches it from the start.
    SetCanFocused(FCanFocused);
}

void TPelluxSwitchButton::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetOptions(Value ? Options() + pboAutoFocus : Options() - pboAutoFocus);
}

TPelluxSwitchButton::~TPelluxSwitchButton() = default;

void TPelluxSwitchButton::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    Invalidate();
    Fire(OnChanged);
}

void TPelluxSwitchButton::SetCaptionVisible(bool Value) {
    Change(FCaptionVisible, Value);
}

void TPelluxSwitchButton::SetCaptionON(const String& Value) {
    Change(FCaptionON, Value);
}

void TPelluxSwitchButton::SetCaptionOFF(const String& Value) {
    Change(FCaptionOFF, Value);
}

void TPelluxSwitchButton::SetCaptionAlign(TQvSwitchButtonCaptionAlign Value) {
    Change(FCaptionAlign, Value);
}

void TPelluxSwitchButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The state flips on the press, not on the release.
    if (Button == mbLeft && !Survives([this] { SetChecked(!FChecked); })) return;
    TPelluxCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPelluxSwitchButton::KeyDown(WORD& Key, TShiftState Shift) {
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxCustomControl::KeyDown(Key, Shift);
    // Space toggles the switch only when CanFocused is set.
    if (Alive.Alive() && FCanFocused && Key == VK_SPACE) SetChecked(!FChecked);
}

void TPelluxSwitchButton::DrawSkin(TSurface32* Buffer) {
    TPngPictures* Strip = FChecked ? FImageON.get() : FImageOFF.get();
    TPelluxImageArray Frames;
    // The strip of the current state is cut into as many frames as its Count; with no frames
    // nothing is drawn, not even the caption.
    SplitStrip(SkinResManager().GetImageByName(Strip->Image(), true), Strip->Count(), Frames);
    if (Frames.empty()) return;
    const TQvVisualState S = VisualState();
    // Pressed takes precedence over hot, and hot over normal.
    const int Index = S == TQvVisualState::Pressed ? Strip->Pressed() : S == TQvVisualState::Hot ? Strip->Hot() : Strip->Normal();
    // An index outside the strip leaves no picture, but a left-aligned caption is still drawn.
    TPelluxImage* Frame = Index >= 0 && Index < static_cast<int>(Frames.size())
                              ? Frames[static_cast<size_t>(Index)].get()
                              : nullptr;
    int PictureX = 0;
    if (FCaptionVisible) {
        const String& Text = FChecked ? FCaptionON : FCaptionOFF;
        Buffer->SetFont(Font());
        Buffer->Canvas()->Font()->Assign(Font());
        const int Y = (Height() - Buffer->TextHeight(Text)) / 2;
        // sbcaRigth puts the caption after the picture, which then stays at x 0; with no picture
        // that caption is skipped.
        if (FCaptionAlign == sbcaRigth) {
            if (Frame != nullptr) Buffer->Textout(ScaleByDPI(this, 6) + Frame->Width(), Y, Text);
        } else {
            Buffer->Textout(ScaleByDPI(this, 4), Y, Text);
            // Otherwise the caption comes first and the picture follows it; for example text 20
            // pixels wide at 96 DPI puts the picture at 4 + 20 + 6 = 30.
            PictureX = ScaleByDPI(this, 4) + Buffer->TextWidth(Text) + ScaleByDPI(this, 6);
        }
    }
    if (Frame != nullptr) Frame->DrawTo(Buffer, PictureX, (Height() - Frame->Height()) / 2);
    // CustomDraw runs last, over the finished picture and caption.
    if (CustomDraw) CustomDraw(this, Buffer);
}

// ---- registration ---------------------------------------------------------------------

namespace {

template <typename T>
TClassBuilder<T>& PublishToggle(TClassBuilder<T>& B) {
    // These are the properties the check box and the radio box share, each with its default.
    return B.Prop(u"Checked", &T::Checked, &T::SetChecked, false)
        .Prop(u"Pictures", &T::Pictures, &T::SetPictures, T::DefaultPictures)
        .Object(u"Light", &T::Light)
        .Prop(u"BiDiMode", &T::BiDiMode, &T::SetBiDiMode, bdLeftToRight);
}

}  // namespace

void RegisterPelluxToggles() {
    // TabStop defaults to true, matching the constructor's SetTabStop.
    RegisterClass<TPelluxToggleBase, TPelluxCustomControl>(u"TPelluxToggleBase").Default(u"TabStop", true);
    auto Check = RegisterClass<TPelluxCheckBox, TPelluxToggleBase>(u"TPelluxCheckBox");
    PublishToggle(Check);
    auto Radio = RegisterClass<TPelluxRadioBox, TPelluxToggleBase>(u"TPelluxRadioBox");
    // Only the radio box publishes GroupIndex.
    PublishToggle(Radio)
        .Prop(u"GroupIndex", &TPelluxRadioBox::GroupIndex, &TPelluxRadioBox::SetGroupIndex, 0);
    using S = TPelluxSwitchButton;
    using D = TPelluxSwitchDefaults;
    // TabStop defaults to true as set in the constructor; the other defaults come from
    // TPelluxSwitchDefaults.
    RegisterClass<TPelluxSwitchButton, TPelluxCustomControl>(u"TPelluxSwitchButton")
        .Default(u"TabStop", true)
        .Prop(u"Checked", &S::Checked, &S::SetChecked, false)
        .Prop(u"CanFocused", &S::CanFocused, &S::SetCanFocused, D::CanFocused)
        .Object(u"ImageON", &S::ImageON)
        .Object(u"ImageOFF", &S::ImageOFF)
        .Prop(u"CaptionVisible", &S::CaptionVisible, &S::SetCaptionVisible, D::CaptionVisible)
        .Prop(u"CaptionON", &S::CaptionON, &S::SetCaptionON, String(D::CaptionON))
        .Prop(u"CaptionOFF", &S::CaptionOFF, &S::SetCaptionOFF, String(D::CaptionOFF))
        .Prop(u"CaptionAlign", &S::CaptionAlign, &S::SetCaptionAlign, D::CaptionAlign);
}
