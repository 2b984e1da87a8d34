/*
 * Shows a value between two bounds as a skinned bar, and with the track button visible also works
 * as a slider. TQvPBTrackButton reports its changes through OnChanged, which the bar's constructor
 * hooks to switch its focus options, stop paging and repaint. Value changes go through SetValue,
 * which clamps, then StoreValue, which repaints and raises OnChanged unless an update is open.
 * PlaceThumb works out the thumb and track rectangles from the current value and hot state. Hit
 * testing, paging and painting each call it first, so all three use the same thumb. A held track
 * jumps on a repeat timer, and capture changes, releases and cancelled presses stop it.
 */
#include "controls/uPelluxProgressBar.h"

#include <algorithm>
#include <cstdint>

#include "draw/uPelluxDPI.h"
#include "draw/uPelluxGraphics.h"
#include "draw/uPelluxStrips.h"
#include "draw/uPelluxText.h"
#include "framework/uQvRegistry.h"

namespace {

// A disabled bar draws its fill and thumb grey at this opacity.
constexpr uint8_t DisabledAlpha = 110;

// A grey, faded copy of Image's look, drawn the way Image draws.
void MakeDisabled(TSurface32* Image, TSurface32* Into) {
    // The grey copy is set to blend at DisabledAlpha when drawn, so the track under a disabled
    // fill or thumb shows through.
    MakeGrayscale(Into, Image, true);
    Into->SetDrawMode(dmBlend);
    Into->SetMasterAlpha(DisabledAlpha);
}

// The default skin names of the track and the fill; the registration gives the same strings as its
// defaults.
constexpr const char16_t* DefaultBackground = u"PelluxBar_base";
constexpr const char16_t* DefaultProgress = u"PelluxBar_cur";
// A held track jumps first after FirstRepeat ms; the timer callback then switches to Repeat, and
// StopPaging puts FirstRepeat back for the next press.
constexpr UINT FirstRepeat = 200;
constexpr UINT Repeat = 100;
// Below this width the bar draws nothing of its own.
constexpr int MinDrawWidth = 30;

// Turns a slider part into the int the press machine uses: Thumb is 0 and Track is 1.
constexpr int SliderPart(TQvSliderPart P) {
    return static_cast<int>(P);
}

}  // namespace

// ---- TQvPBTrackButton -------------------------------------------------------------------

void TQvPBTrackButton::SetNormal(const TQvResID& Value) {
    // Setting the same value is ignored, so OnChanged, and with it the bar's option update and
    // repaint, only follows a real change.
    if (FNormal == Value) return;
    FNormal = Value;
    Changed();
}

void TQvPBTrackButton::SetHot(const TQvResID& Value) {
    if (FHot == Value) return;
    FHot = Value;
    Changed();
}

void TQvPBTrackButton::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

// Copies all five fields and raises Changed once, unlike SetOffset and SetAlwaysShow, which raise
// nothing. Sources of another type go to TPersistent::Assign.
void TQvPBTrackButton::Assign(const TPersistent* Source) {
    const auto* S = dynamic_cast<const TQvPBTrackButton*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FOffset = S->FOffset;
    FAlwaysShow = S->FAlwaysShow;
    FNormal = S->FNormal;
    FHot = S->FHot;
    FVisible = S->FVisible;
    Changed();
}

// With no handler attached, a change goes unreported.
void TQvPBTrackButton::Changed() {
    if (OnChanged) OnChanged(this);
}

// ---- TPelluxProgressBar -----------------------------------------------------------------

TPelluxProgressBar::TPelluxProgressBar(TComponent* AOwner)
    : TPelluxCustomControl(AOwner),
      FBarBackground(DefaultBackground),
      FBarProgress(DefaultProgress),
      FTrackButton(std::make_unique<TQvPBTrackButton>()),
      FCaption(std::make_unique<TQvCaption>()),
      FRepeatTimer(std::make_unique<TSimpleTimer>(FirstRepeat, nullptr)) {
    // The default size is 150 by 17, and the position given by the owner is kept.
    SetBounds(Left(), Top(), 150, 17);
    PressMachine().SetEntryPart(TQvPressMachine::NoPart);
    // A caption change needs only a repaint.
    FCaption->OnChanged = [this](TObject*) { Invalidate(); };
    // A slider takes the focus on a press and the arrow keys; a plain bar neither.
    FTrackButton->OnChanged = [this](TObject*) {
        // These two options are added or removed together, so a plain bar neither takes focus nor
        // takes the arrow keys.
        const TPaintBoxOptions Own{pboWantArrowKeys, pboAutoFocus};
        SetOptions(FTrackButton->Visible() ? Options() + Own : Options() - Own);
        // Hiding the thumb in the middle of a track press stops the repeat timer, which would
        // otherwise go on jumping the value.
        if (!FTrackButton->Visible()) StopPaging();
        Invalidate();
    };
    // The first tick sets the steady interval. Every tick then jumps toward FLastX/FLastY, the
    // point of the press, because MouseMove does not update them, and only while the mouse is
    // still captured.
    FRepeatTimer->SetOnTimer([this](TObject*) {
        FRepeatTimer->SetInterval(Repeat);
        if (MouseCapture()) PageAt(FLastX, FLastY);
    });
}

TPelluxProgressBar::~TPelluxProgressBar() = default;

// The difference is taken in 64 bits, so bounds of INT32_MIN and INT32_MAX give 4294967295 without
// overflow. Equal bounds give 1, so FillWidth and PageAt never divide by zero.
int64_t TPelluxProgressBar::Range() const {
    const int64_t R = static_cast<int64_t>(FMaxValue) - FMinValue;
    return R == 0 ? 1 : R;
}

// The value is raised directly, without StoreValue, so no OnChanged is raised; nothing checks the
// minimum against the maximum.
void TPelluxProgressBar::SetMinValue(int Value) {
    if (FMinValue == Value) return;
    FMinValue = Value;
    if (FValue < Value) FValue = Value;
    Invalidate();
}

// As in SetMinValue, a value above the new maximum is lowered with no OnChanged.
void TPelluxProgressBar::SetMaxValue(int Value) {
    if (FMaxValue == Value) return;
    FMaxValue = Value;
    if (FValue > Value) FValue = Value;
    Invalidate();
}

void TPelluxProgressBar::SetValue(int Value) {
    // The minimum first, then the maximum (reversed bounds end at the maximum).
    Value = std::max(Value, FMinValue);
    Value = std::min(Value, FMaxValue);
    // StoreValue decides whether anything changed; SetValue only clamps.
    StoreValue(Value);
}

// An unchanged value neither repaints nor notifies. OnChanged is held back while FUpdateCount is
// above zero.
void TPelluxProgressBar::StoreValue(int Value) {
    if (FValue == Value) return;
    FValue = Value;
    Invalidate();
    if (FUpdateCount == 0) Fire(OnChanged);
}

// The count never goes below zero, and a value changed during the update is not reported
// afterwards.
void TPelluxProgressBar::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
}

int TPelluxProgressBar::FillWidth() const {
    // Integer arithmetic: 29 % of 100 pixels is 29 pixels.
    const int64_t P = (static_cast<int64_t>(FValue) - FMinValue) * Width() / Range();
    // A second example: a 150-pixel bar from 0 to 100 at value 50 fills 50*150/100 = 75 pixels.
    // The clamp keeps results from reversed bounds inside 0..Width.
    return static_cast<int>(std::clamp<int64_t>(P, 0, Width()));
}

int TPelluxProgressBar::ValueAt(int X, int Y) const {
    (void)Y;
    // The track is the bar less a one-pixel border on each side, matching FTrackRct.
    const int TrackW = Width() - 2;
    // A bar two pixels wide or less has no track, so every point maps to the minimum.
    if (TrackW <= 0) return FMinValue;
    const double Span = static_cast<double>(FMaxValue) - FMinValue;
    // X is taken from the track's start and the grab offset is removed. Example: width 102 (track
    // 100), bounds 0..100, X 51 and offset 0 give 50/100*100 + 0 = 50.
    const double V = static_cast<double>(X - 1 - FThumbCenterOffsetX) / TrackW * Span + FMinValue;
    // Ties round to even, so 2.5 becomes 2. The minimum clamp comes before the maximum, as in
    // SetValue.
    const int64_t R = RoundHalfEven64(V);
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(R, FMinValue), FMaxValue));
}

// ---- the thumb ----------------------------------------------------------------------------

bool TPelluxProgressBar::ThumbHot() const {
    // The thumb is hot when the pointer is over the bar or drags the thumb, but only if the bar is
    // enabled and the hot image resolves; otherwise ThumbImage falls back to Normal.
    const bool Pointer = Press().Inside() || Press().Holds(SliderPart(TQvSliderPart::Thumb));
    return Pointer && Enabled() && SkinResManager().GetImageByName(FTrackButton->Hot(), true) != nullptr;
}

TPelluxImage* TPelluxProgressBar::ThumbImage() const {
    return SkinResManager().GetImageByName(ThumbHot() ? FTrackButton->Hot() : FTrackButton->Normal(), true);
}

// A const method that writes the mutable rectangles; every reader of FThumbRct calls it first. The
// thumb's right edge sits at FillWidth plus Offset. Example: width 150, value 50 of 0..100 and an
// 11-pixel thumb give a fill of 75 and a thumb from 64 to 75.
void TPelluxProgressBar::PlaceThumb() const {
    FTrackRct = Rect(1, 1, Width() - 1, Height() - 1);
    const TPelluxImage* Image = ThumbImage();
    const int TW = Image != nullptr ? Image->Width() : 0, TH = Image != nullptr ? Image->Height() : 0;
    const int W = Width();
    const int A = FillWidth() + FTrackButton->Offset();
    const int Top = (Height() - TH) / 2;
    FThumbRct = Rect(A - TW, Top, A, Top + TH);
    // Neither side is clamped otherwise: at value 0 the thumb sits at -TW..0, outside the bar,
    // unless it is pulled in below.
    if (W <= TW) {
        // A track no wider than the thumb: the thumb sits at the start.
        FThumbRct = Rect(0, Top, TW, Top + TH);
    } else if (FTrackButton->AlwaysShow() || ThumbHot()) {
        // With AlwaysShow or a hot thumb, the -11..0 thumb of value 0 becomes 0..11, and one past
        // the right edge is moved back against it.
        if (FThumbRct.Left < 0) FThumbRct = Rect(0, Top, TW, Top + TH);
        if (FThumbRct.Right > W) FThumbRct = Rect(W - TW, Top, W, Top + TH);
    }
}

// A plain bar has no parts, so its presses hold nothing. The thumb is tested before the track
// because it lies inside it.
int TPelluxProgressBar::PressPartAt(int X, int Y) const {
    if (!FTrackButton->Visible()) return TQvPressMachine::NoPart;
    PlaceThumb();
    if (PtInRect(FThumbRct, TPoint{X, Y})) return SliderPart(TQvSliderPart::Thumb);
    if (PtInRect(FTrackRct, TPoint{X, Y})) return SliderPart(TQvSliderPart::Track);
    return TQvPressMachine::NoPart;
}

void TPelluxProgressBar::PressChanged() {
    // A cancelled press (capture lost, disabled, hidden) ends the paging.
    if (!Press().Holds(SliderPart(TQvSliderPart::Track))) StopPaging();
    // Repaints for every press change, so the thumb's hot image follows the pointer.
    Invalidate();
}

// ---- input --------------------------------------------------------------------------------

void TPelluxProgressBar::StopPaging() {
    // Resetting the interval makes the next track press wait FirstRepeat again.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(FirstRepeat);
    FPaging = false;
}

void TPelluxProgressBar::PageAt(int X, int Y) {
    PlaceThumb();
    const int TW = FThumbRct.Width();
    // The thumb's left edge in a track as wide as the bar less the thumb.
    const int64_t Room = std::max(0, Width() - TW);
    // F is the thumb's place in a track of width less thumb. Example: width 150, thumb 11 (room
    // 139) and value 50 of 0..100 give F = 69. A pointer at or right of it pages toward the
    // maximum.
    const int64_t F = (static_cast<int64_t>(FValue) - FMinValue) * Room / Range();
    const bool Inc = X >= F;
    // The direction is fixed at the first jump of a press; StopPaging clears FPaging for the next
    // one.
    if (!FPaging) {
        FPagingDirInc = Inc;
        FPaging = true;
    }
    // Once the pointer lies on the other side of the thumb the paging ends. Otherwise the value
    // jumps straight to the pointer's own value, not by a fixed step.
    if (Inc != FPagingDirInc) {
        StopPaging();
    } else if (const int V = ValueAt(X, Y); V != FValue) {
        // When Survives returns false the method stops at once, without touching the bar again.
        if (!Survives([&] { StoreValue(V); })) return;
    }
    Invalidate();
}

// Reads the part the press machine holds for this press, before the base class handles the press.
void TPelluxProgressBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FTrackButton->Visible() && Button == mbLeft) {
        const int Held = Press().HeldPart();
        if (Held == SliderPart(TQvSliderPart::Thumb)) {
            StopPaging();
            // The grab is measured from the thumb's centre in FThumbRct, as PressPartAt last
            // placed it. Example: thumb 64..75 (centre 69) pressed at X 72 gives 3, and ValueAt
            // takes those 3 pixels off while dragging.
            FThumbCenterOffsetX = X - (FThumbRct.Left + FThumbRct.Right) / 2;
            Invalidate();
        } else if (Held == SliderPart(TQvSliderPart::Track)) {
            // A jump puts the thumb's centre at the pointer, whatever grab came before.
            FThumbCenterOffsetX = 0;
            FLastX = X;
            FLastY = Y;
            FRepeatTimer->SetEnabled(true);
            if (!Survives([&] { PageAt(X, Y); })) return;
        }
    }
    TPelluxCustomControl::MouseDown(Button, Shift, X, Y);
}

// While the thumb is held, the value follows ValueAt, which is already clamped, so StoreValue is
// enough.
void TPelluxProgressBar::MouseMove(TShiftState Shift, int X, int Y) {
    if (Sliding() && !Survives([&] { StoreValue(ValueAt(X, Y)); })) return;
    // Every move repaints a slider, so the hot thumb follows the pointer on entry and exit.
    if (FTrackButton->Visible()) Invalidate();
    TPelluxCustomControl::MouseMove(Shift, X, Y);
}

void TPelluxProgressBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FTrackButton->Visible()) {
        StopPaging();
        // SetValue(FValue) brings a value outside the current bounds back within them; a value
        // already in range changes nothing.
        if (!Survives([&] { SetValue(FValue); })) return;
        Invalidate();
    }
    TPelluxCustomControl::MouseUp(Button, Shift, X, Y);
}

void TPelluxProgressBar::KeyDown(WORD& Key, TShiftState Shift) {
    // The base class handles the key first. A bar that is gone, or a plain bar, ignores it.
    if (!Survives([&] { TPelluxCustomControl::KeyDown(Key, Shift); }) || !FTrackButton->Visible()) return;
    switch (Key) {
        case VK_HOME:
            SetValue(FMinValue);
            break;
        case VK_END:
            SetValue(FMaxValue);
            break;
        // These keys step by one and do nothing at the minimum, so OnChanged only sees real
        // changes.
        case VK_LEFT:
        case VK_DOWN:
        case VK_SUBTRACT:
            if (FValue > FMinValue) SetValue(FValue - 1);
            break;
        // Page Down and Page Up also move by one. Their guards keep FValue - 1 and + 1 from
        // overflowing, and SetValue clamps the result.
        case VK_NEXT:
            if (FValue > INT32_MIN) SetValue(FValue - 1);
            break;
        case VK_UP:
        case VK_RIGHT:
        case VK_ADD:
            if (FValue < FMaxValue) SetValue(FValue + 1);
            break;
        case VK_PRIOR:
            if (FValue < INT32_MAX) SetValue(FValue + 1);
            break;
        default:
            break;
    }
}

void TPelluxProgressBar::WndProc(TMessage& M) {
    // Without the pointer a held track stops jumping.
    if (M.Msg == WM_CAPTURECHANGED) StopPaging();
    TPelluxCustomControl::WndProc(M);
}

// ---- painting -------------------------------------------------------------------------------

void TPelluxProgressBar::DrawCaption(TSurface32* Buffer) {
    // A hidden caption or an empty one draws nothing.
    if (!FCaption->Visible() || FCaption->Text().empty()) return;
    TFont Font;
    Font.Assign(FCaption->Font());
    // A copy of the caption font is scaled for the control's dpi, so the stored font keeps its
    // 96-dpi size.
    Font.SetSize(ScaleByDPI(this, Font.Size()));
    Buffer->SetFont(&Font);
    // Both fonts are set because the glow is drawn on the canvas and the text through the buffer.
    Buffer->Canvas()->Font()->Assign(&Font);
    TRect R = Rect(0, 0, Width(), Height());
    // The offsets move the centred rectangle; text still centres within the moved rectangle.
    OffsetRect(R, FCaption->OffsetX(), FCaption->OffsetY());
    const UINT Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const TQvLightClass* Light = FCaption->Light();
    // The glow goes down first so that the text lies on top of it.
    if (Light->Active())
        DrawGlowText(Buffer->Canvas(), R, FCaption->Text(), Light->BlurRadius(), Light->Color(), Flags);
    Buffer->Textout(R, Flags, FCaption->Text());
}

// Draws in order background, fill, thumb and caption, so the caption is on top.
void TPelluxProgressBar::DrawSkin(TSurface32* Buffer) {
    const int W = Width(), H = Height();
    // Below MinDrawWidth, and also when the background image is missing, nothing is drawn, not
    // even the caption.
    if (W < MinDrawWidth) return;
    TPelluxImage* Background = SkinResManager().GetImageByName(FBarBackground, true);
    if (Background == nullptr) return;
    // The background is stretched to the bar's width at its own height and centred vertically.
    if (const auto Sized = NineGridResize(Background, W, Background->Height()))
        Sized->DrawTo(Buffer, 0, (H - Sized->Height()) / 2);
    // A disabled bar shows its fill and thumb in grey.
    const bool Gray = !Enabled();
    // A missing fill image leaves just the track and thumb. A fill of zero width yields an empty
    // image, which is skipped.
    if (TPelluxImage* Fill = SkinResManager().GetImageByName(FBarProgress, true)) {
        // The ends follow the image's scale, as the DPI variants draw them wider.
        const auto Sized = StretchThreePartsH(Fill, FillWidth(), ScaleByDPI(this, FBarLeftRightSize));
        if (Sized != nullptr && !Sized->Empty()) {
            // A disabled fill is greyed in place on the stretched copy, never on the skin's own
            // image.
            if (Gray) MakeDisabled(Sized.get(), Sized.get());
            Sized->DrawTo(Buffer, 0, (H - Sized->Height()) / 2);
        }
    }
    if (FTrackButton->Visible()) {
        // The thumb is placed again so its rectangle matches the value and hot state being drawn.
        PlaceThumb();
        if (TPelluxImage* Thumb = ThumbImage()) {
            // The grey thumb is a local copy, so the skin image stays as it is.
            TPelluxImage Grayed;
            if (Gray) MakeDisabled(Thumb, &Grayed);
            (Gray ? &Grayed : Thumb)->DrawTo(Buffer, FThumbRct.Left, FThumbRct.Top);
        }
    }
    DrawCaption(Buffer);
}

// ---- registration ---------------------------------------------------------------------------

void RegisterPelluxProgressBar() {
    using B = TQvPBTrackButton;
    // Each property is listed with its default value, and the values match the members' initial
    // values.
    RegisterClass<B, TPersistent>(u"TQvPBTrackButton")
        .Prop(u"Normal", &B::Normal, &B::SetNormal, String())
        .Prop(u"Hot", &B::Hot, &B::SetHot, String())
        .Prop(u"Offset", &B::Offset, &B::SetOffset, 0)
        .Prop(u"AlwaysShow", &B::AlwaysShow, &B::SetAlwaysShow, true)
        .Prop(u"Visible", &B::Visible, &B::SetVisible, false);
    using T = TPelluxProgressBar;
    // The bounds come before the value they limit.
    RegisterClass<T, TPelluxCustomControl>(u"TPelluxProgressBar")
        .Prop(u"MinValue", &T::MinValue, &T::SetMinValue, 0)
        .Prop(u"MaxValue", &T::MaxValue, &T::SetMaxValue, 100)
        .Prop(u"Value", &T::Value, &T::SetValue, 50)
        .Prop(u"Bar_Background", &T::Bar_Background, &T::SetBar_Background, String(DefaultBackground))
        .Prop(u"Bar_Progress", &T::Bar_Progress, &T::SetBar_Progress, String(DefaultProgress))
        .Prop(u"BarLeftRightSize", &T::BarLeftRightSize, &T::SetBarLeftRightSize, 6)
        .Object(u"TrackButton", &T::TrackButton)
        .Object(u"Caption", &T::Caption);
}
