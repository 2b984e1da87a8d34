/*
 * Implements a self-drawn push button and a static text label, and registers both, with their
 * enums, for streaming. The button keeps four visual flags (down, hot, active and focused). Mouse,
 * space-key, focus-change and hover messages set these flags, and Paint reads them to pick face
 * and frame colors. Active and Cancel buttons answer Enter and Escape through CM_DIALOGKEY, and a
 * nonzero ModalResult is handed to the parent form on Click. The label measures its caption with
 * the same DrawText flags it paints with, so AutoSize bounds match the drawn text, and it passes
 * its accelerator on to a focus control it watches for removal.
 */
#include "framework/uQvStdCtrls.h"

#include "framework/uQvForms.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvFont.h"
#include "platform/uQvGdiDC.h"
#include "platform/uQvGdiObjects.h"
#include "platform/uQvInput.h"

namespace {

// The plain look: white faces, a light grey frame, the accent blue for what takes a key.
constexpr TColor FaceNormal = RGB(0xFD, 0xFD, 0xFD);
constexpr TColor FaceHot = RGB(0xE5, 0xF1, 0xFB);
constexpr TColor FaceDown = RGB(0xCC, 0xE4, 0xF7);
constexpr TColor FaceDisabled = RGB(0xF4, 0xF4, 0xF4);
constexpr TColor FrameNormal = RGB(0xAD, 0xAD, 0xAD);
constexpr TColor FrameDisabled = RGB(0xD6, 0xD6, 0xD6);
constexpr TColor Accent = RGB(0x00, 0x78, 0xD7);
constexpr TColor TextDisabled = RGB(0xA0, 0xA0, 0xA0);

// True when neither Alt nor Ctrl is held in the key data of a dialog key message; Shift is
// allowed, so Shift+Enter still reaches the active button.
bool NoModifiers(LPARAM KeyData) {
    const TShiftState S = KeyDataToShiftState(KeyData);
    return !S.Contains(ssAlt) && !S.Contains(ssCtrl);
}

}  // namespace

// ---- TButton --------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

// Active means the button answers Enter. When another button holds the focus, that button owns
// Enter, so only the flag is stored here and CM_FOCUSCHANGED applies it later; otherwise the
// default button becomes active at once.
void TButton::SetDefault(bool Value) {
    if (FDefault == Value) return;
    FDefault = Value;
    // Without a focused button the default one is the active one.
    TWinControl* Root = GetRootControl(this);
    TWinControl* Focus = Root != nullptr ? Root->ActiveControl() : nullptr;
    if (dynamic_cast<TButton*>(Focus) == nullptr) SetActive(Value);
}

// Repaints because Paint draws an accent frame for an active button.
void TButton::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    Invalidate();
}

void TButton::SetDown(bool Value) {
    if (FDown == Value) return;
    FDown = Value;
    Invalidate();
}

// Clears the pressed state and the space flag first, so a click from Enter, Escape or an
// accelerator leaves no pressed face. The modal result is written into the parent form before the
// base Click runs.
void TButton::Click() {
    SetDown(false);
    FSpaceDown = false;
    if (FModalResult != mrNone)
        if (TCustomForm* Form = GetParentForm(this)) Form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

// Space only presses the face; the click waits for KeyUp. FSpaceDown records that this button saw
// the press, so a release whose press went elsewhere does not click.
void TButton::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_SPACE) {
        FSpaceDown = true;
        SetDown(true);
    }
}

void TButton::KeyUp(WORD& Key, TShiftState Shift) {
    // Taken before the base KeyUp, because handlers run from it may free the button; no member is
    // touched afterwards unless Alive() is still true.
    const TQvAliveCheck Alive = AliveCheck();
    TCustomControl::KeyUp(Key, Shift);
    if (!Alive.Alive() || Key != VK_SPACE || !FSpaceDown) return;
    FSpaceDown = false;
    SetDown(false);
    Click();
}

// A left press focuses the button before showing it pressed; FMouseDown lets MouseMove follow the
// pointer until release.
void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (CanFocus() && !Focused()) SetFocus();
        FMouseDown = true;
        SetDown(true);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
    // While the left button is held, the face looks pressed only inside the client rect: dragging
    // out to (-3, 10) lifts it, and dragging back in presses it again.
    if (FMouseDown) SetDown(PtInRect(GetClientRect(), TPoint{X, Y}));
    TCustomControl::MouseMove(Shift, X, Y);
}

// Release only clears the pressed look; no Click is called here.
void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        FMouseDown = false;
        SetDown(false);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::WndProc(TMessage& M) {
    switch (M.Msg) {
        case CM_DIALOGKEY:
            // Enter goes to the active button and Escape to a Cancel button. Result 1 marks the
            // key as handled, and the base WndProc is skipped.
            if (((M.WParam == VK_RETURN && FActive) || (M.WParam == VK_ESCAPE && FCancel)) &&
                NoModifiers(M.LParam) && CanFocus()) {
                M.Result = 1;
                Click();
                return;
            }
            break;
        case CM_DIALOGCHAR:
            // Focus moves to the button before the click; SetFocus can run handlers that free it,
            // hence the alive check.
            if (IsAccel(static_cast<WORD>(M.WParam), Caption()) && CanFocus()) {
                M.Result = 1;
                const TQvAliveCheck Alive = AliveCheck();
                SetFocus();
                if (Alive.Alive()) Click();
                return;
            }
            break;
        case CM_FOCUSCHANGED: {
            // LParam carries the newly focused control. A focused button is active and other
            // buttons are not. When focus moves to a non-button, each button falls back to its
            // Default flag, so focusing an edit makes the default button active again.
            auto* Now = reinterpret_cast<TWinControl*>(M.LParam);
            SetActive(dynamic_cast<TButton*>(Now) != nullptr ? Now == this : FDefault);
            break;
        }
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            // Reacts only when the message concerns this button itself.
            if (reinterpret_cast<TControl*>(M.LParam) == this) {
                FHot = M.Msg == CM_MOUSEENTER;
                Invalidate();
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Losing focus during a space press cancels it without a click, so the later KeyUp
            // finds FSpaceDown false. Both messages repaint to add or remove the inner focus
            // frame.
            if (M.Msg == WM_KILLFOCUS && FSpaceDown) {
                FSpaceDown = false;
                SetDown(false);
            }
            Invalidate();
            break;
        default:
            break;
    }
    TCustomControl::WndProc(M);
}

void TButton::Paint() {
    TCanvas* C = Canvas();
    const TRect R = GetClientRect();
    const bool On = Enabled();
    const bool Focus = On && HandleAllocated() && Focused();
    // Face priority: disabled, then down, then hot, then normal. The frame turns to the accent
    // color when the button is active, hot or down, and focus adds a second frame one pixel
    // inside.
    C->Brush()->SetColor(!On ? FaceDisabled : FDown ? FaceDown : FHot ? FaceHot : FaceNormal);
    C->FillRect(R);
    C->Brush()->SetColor(!On ? FrameDisabled : (FActive || FHot || FDown) ? Accent : FrameNormal);
    C->FrameRect(R);
    if (Focus) C->FrameRect(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1));
    C->SetFont(Font());
    if (!On) C->Font()->SetColor(TextDisabled);
    // A clear brush keeps the caption from painting a background box over the face.
    C->Brush()->SetStyle(bsClear);
    TRect T = R;
    C->TextRect(T, Caption(), TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
}

// ---- TLabel ---------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + csReplicatable);
    SetBounds(0, 0, 65, 17);
}

// Subscribes to free notification on the new focus control so Notification can drop the pointer
// when that control goes away. The old control is unsubscribed first.
void TLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl == Value) return;
    if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Clears the focus control on removal, so CM_DIALOGCHAR never calls SetFocus on a freed
    // control.
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    // Turning AutoSize off keeps the current bounds, because AdjustBounds then returns early.
    AdjustBounds();
}

void TLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

// Shared by MeasureText and Paint so measured and drawn text agree. DT_NOPREFIX is added when
// ShowAccelChar is off, so '&' prints literally.
UINT TLabel::TextFlags() const {
    UINT F = DT_EXPANDTABS;
    F |= FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    if (FWordWrap) F |= DT_WORDBREAK;
    if (!FShowAccelChar) F |= DT_NOPREFIX;
    return F;
}

// Measures in a memory DC with the label's font. Width 0 lets DT_CALCRECT widen to the single-line
// text; with wrap the width is kept and the height grows. The old object is reselected before the
// DC is deleted.
TRect TLabel::MeasureText(int Width) const {
    const HDC Dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ Old = SelectObject(Dc, Font()->Handle());
    RECT R = Rect(0, 0, Width, 0);
    // An empty caption still takes one line.
    const String Text = Caption().empty() ? String(u" ") : Caption();
    DrawTextW(Dc, Text.c_str(), static_cast<int>(Text.size()), &R, TextFlags() | DT_CALCRECT);
    SelectObject(Dc, Old);
    DeleteDC(Dc);
    return R;
}

void TLabel::AdjustBounds() {
    // Skipped while loading (Loaded sizes once afterwards) and while destroying.
    if (!FAutoSize || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    const TRect R = MeasureText(FWordWrap ? Width() : 0);
    int X = Left();
    // Without wrap the aligned edge stays put. A right-aligned label at Left 100, Width 80, whose
    // text measures 50, moves to Left 130 with Width 50; centered, it moves to Left 115.
    if (!FWordWrap) {
        if (FAlignment == taRightJustify) X += Width() - R.Width();
        if (FAlignment == taCenter) X += (Width() - R.Width()) / 2;
    }
    SetBounds(X, Top(), R.Width(), R.Height());
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::WndProc(TMessage& M) {
    switch (M.Msg) {
        case CM_DIALOGCHAR:
            // The caption's accelerator moves focus to FocusControl, but only while ShowAccelChar
            // makes '&' a marker.
            if (FShowAccelChar && FFocusControl != nullptr && IsAccel(static_cast<WORD>(M.WParam), Caption()) &&
                FFocusControl->CanFocus()) {
                FFocusControl->SetFocus();
                M.Result = 1;
                return;
            }
            break;
        case CM_TEXTCHANGED:
        case CM_FONTCHANGED:
            // A text or font change re-measures before the base handles the message.
            AdjustBounds();
            break;
        default:
            break;
    }
    TGraphicControl::WndProc(M);
}

void TLabel::Paint() {
    TCanvas* C = Canvas();
    TRect R = GetClientRect();
    if (!FTransparent) {
        C->Brush()->SetColor(Color());
        C->FillRect(R);
    }
    C->SetFont(Font());
    if (!Enabled()) C->Font()->SetColor(TextDisabled);
    C->Brush()->SetStyle(bsClear);
    // Free is the client height minus the text height. With height 40 and text 16, center layout
    // starts the text at 12 and bottom layout at 24.
    if (FLayout != tlTop) {
        const int Free = R.Height() - MeasureText(FWordWrap ? R.Width() : 0).Height();
        R.Top += FLayout == tlCenter ? Free / 2 : Free;
    }
    const HDC Dc = C->Handle();
    // Draws with the raw canvas handle so exactly the TextFlags used in measuring apply.
    DrawTextW(Dc, Caption().c_str(), static_cast<int>(Caption().size()), &R, TextFlags());
}

// Registers enum names in value order, then both classes with their streamed properties and
// defaults. TButton's TabStop default is true, matching its constructor.
void RegisterQvStdCtrls() {
    RegisterEnum<TAlignment>(u"TAlignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"});
    RegisterEnum<TTextLayout>(u"TTextLayout", {u"tlTop", u"tlCenter", u"tlBottom"});
    RegisterClass<TButton, TCustomControl>(u"TButton")
        .Default(u"TabStop", true)
        .Prop(u"Cancel", &TButton::Cancel, &TButton::SetCancel, false)
        .Prop(u"Default", &TButton::Default, &TButton::SetDefault, false)
        .Prop(u"ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);
    RegisterClass<TLabel, TGraphicControl>(u"TLabel")
        .Prop(u"Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify)
        .Prop(u"AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
        .Component<TWinControl>(u"FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
        .Prop(u"Layout", &TLabel::Layout, &TLabel::SetLayout, tlTop)
        .Prop(u"ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
        .Prop(u"Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
        .Prop(u"WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
}
