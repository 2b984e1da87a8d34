/*
 * Keeps an integer value clamped between two bounds, derives from it a start angle and a whole
 * percentage, and paints a ring, a progress arc, an end marker and a centred number with trailing
 * text on each repaint. The colour set and the caption repaint the control through OnChanged hooks
 * installed in the constructor. Value changes raise the control's own OnChanged unless an update
 * opened by BeginUpdate is still open. Every repaint also makes sampling child controls refresh,
 * since the picture under them follows the value.
 */
#include "controls/uPelluxCircleProgress.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/uPelluxDPI.h"
#include "draw/uQvMisc.h"
#include "draw/uQvPolygons.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvStrUtils.h"

namespace {

// The progress starts at the top of the ring (screen degrees, clockwise).
constexpr double TopAngle = -90;
// The ring is a full turn less this.
constexpr double RingGap = 1;
// The marker's diameter as a share of the ring's width.
constexpr double MarkerShare = 0.58;
// The caption's text after the number, as a share of the number's size.
constexpr double TextShare = 0.4;

// Creation values of the caption; the registration of the caption object gives no defaults of its
// own.
constexpr int DefaultCaptionSize = 27;
constexpr TColor DefaultCaptionColor = 4737096;
constexpr const char16_t* DefaultCaptionText = u"%";

}  // namespace

// ---- TCircleProgressColors ------------------------------------------------------------------

void TCircleProgressColors::Changed() {
    if (OnChanged) OnChanged(this);
}

void TCircleProgressColors::SetCircleNormalColor(TColor Value) {
    if (FCircleNormalColor == Value) return;
    FCircleNormalColor = Value;
    Changed();
}

void TCircleProgressColors::SetCircleProgressColor(TColor Value) {
    if (FCircleProgressColor == Value) return;
    FCircleProgressColor = Value;
    Changed();
}

void TCircleProgressColors::SetPointColor(TColor Value) {
    if (FPointColor == Value) return;
    FPointColor = Value;
    Changed();
}

void TCircleProgressColors::Assign(const TPersistent* Source) {
    const auto* S = dynamic_cast<const TCircleProgressColors*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FCircleNormalColor = S->FCircleNormalColor;
    FCircleProgressColor = S->FCircleProgressColor;
    FPointColor = S->FPointColor;
    Changed();
}

// ---- TPelluxCustomCircleProgress --------------------------------------------------------------

TPelluxCustomCircleProgress::TPelluxCustomCircleProgress(TComponent* AOwner)
    : TPelluxCustomControl(AOwner),
      FCaption(std::make_unique<TQvCaption>()),
      FColors(std::make_unique<TCircleProgressColors>()) {
    // Keeps the position and sets a 180 by 180 size.
    SetBounds(Left(), Top(), 180, 180);
    FCaption->SetText(DefaultCaptionText);
    FCaption->Font()->SetSize(DefaultCaptionSize);
    FCaption->Font()->SetColor(DefaultCaptionColor);
    // Caption and colour changes only repaint; they never raise the control's OnChanged.
    FCaption->OnChanged = [this](TObject*) { Invalidate(); };
    FColors->OnChanged = [this](TObject*) { Invalidate(); };
    // Brings StartAngle in line with the field defaults: value 50 of 0..100 gives 359 - 50 * 359 /
    // 100 = 179.5.
    UpdateAngle();
}

TPelluxCustomCircleProgress::~TPelluxCustomCircleProgress() = default;

void TPelluxCustomCircleProgress::UpdateAngle() {
    // The range is taken in 64 bits so that Max - Min cannot overflow int, e.g. Min = -2000000000
    // and Max = 2000000000 give 4000000000.
    const int64_t Range = static_cast<int64_t>(FMaxValue) - FMinValue;
    // Equal bounds give 0 instead of dividing by zero; otherwise the angle falls linearly from 359
    // at the minimum to 0 at the maximum.
    FStartAngle = Range == 0 ? 0 : 359 - (static_cast<double>(FValue) - FMinValue) * 359 / Range;
}

void TPelluxCustomCircleProgress::SetValue(int Value) {
    // Clamping applies the lower bound first, so when Min is above Max every value ends as Max.
    Value = std::min(std::max(Value, FMinValue), FMaxValue);
    // An unchanged value, including one clamped to the current value, neither repaints nor
    // notifies.
    if (FValue == Value) return;
    FValue = Value;
    UpdateAngle();
    Invalidate();
    // Inside an update the change is not reported, and EndUpdate does not report it later.
    if (FUpdateCount == 0) Fire(OnChanged);
}

// Shared by both bound setters: re-clamps the stored value silently, so a value moved by a bound
// change raises no OnChanged.
void TPelluxCustomCircleProgress::BoundsChanged() {
    FValue = std::min(std::max(FValue, FMinValue), FMaxValue);
    UpdateAngle();
    Invalidate();
}

void TPelluxCustomCircleProgress::SetMinValue(int Value) {
    if (FMinValue == Value) return;
    FMinValue = Value;
    BoundsChanged();
}

void TPelluxCustomCircleProgress::SetMaxValue(int Value) {
    if (FMaxValue == Value) return;
    FMaxValue = Value;
    BoundsChanged();
}

void TPelluxCustomCircleProgress::EndUpdate() {
    // Unbalanced EndUpdate calls stop at zero instead of going negative.
    if (FUpdateCount > 0) --FUpdateCount;
}

int TPelluxCustomCircleProgress::Percent() const {
    const int64_t Range = static_cast<int64_t>(FMaxValue) - FMinValue;
    if (Range == 0) return 0;
    // Rounds half to even: value 1 of 0..8 is 12.5 and shows 12, value 3 of 0..8 is 37.5 and shows
    // 38.
    return RoundHalfEven((static_cast<double>(FValue) - FMinValue) * 100 / static_cast<double>(Range));
}

int TPelluxCustomCircleProgress::RingDiameter() const {
    // The thickness is scaled by the control's DPI, so 14 at 96 dpi becomes 21 at 144 dpi.
    const int T = ScaleByDPI(this, FCircleThickness);
    // The smaller side less the stroke and a further 0.8 of it: 180 by 180 with T = 14 gives 180 -
    // 14 - 11 = 155, and tiny controls give 0.
    return std::max(0, std::min(Width(), Height()) - T - RoundHalfEven(0.8 * T));
}

void TPelluxCustomCircleProgress::Invalidate() {
    TPelluxCustomControl::Invalidate();
    // Repaints this control first, then lets children that sample its picture take it again.
    RefreshSubControl();
}

// ---- painting -------------------------------------------------------------------------------

void TPelluxCustomCircleProgress::DrawCaption(TSurface32* Buffer) {
    // A local copy of the caption font, so the DPI scaling never alters the stored font size.
    TFont Font;
    Font.Assign(FCaption->Font());
    Font.SetSize(ScaleByDPI(this, Font.Size()));
    const String Number = IntToStr(Percent());
    Buffer->SetFont(&Font);
    const TSize NumberSize = Buffer->TextExtent(Number);
    TFont Small;
    Small.Assign(&Font);
    // The trailing text's size is 0.4 of the scaled number size: 27 becomes round(10.8) = 11.
    Small.SetSize(RoundHalfEven(TextShare * Font.Size()));
    Buffer->SetFont(&Small);
    // An empty text takes no width and is not drawn, so the number alone is centred.
    const int TextWidth = FCaption->Text().empty() ? 0 : Buffer->TextWidth(FCaption->Text());
    // Number and text are centred as a pair, both hanging from the number's top.
    const int Left = (Width() - NumberSize.cx - TextWidth) / 2;
    // Only the number's height is used, so the smaller text shares the number's top and is not
    // centred vertically.
    const int Top = (Height() - NumberSize.cy) / 2;
    // The text sits one pixel after the number; it is drawn first while the small font is set, and
    // the number font is restored afterwards.
    if (TextWidth > 0) Buffer->Textout(Left + NumberSize.cx + 1, Top, FCaption->Text());
    Buffer->SetFont(&Font);
    Buffer->Textout(Left, Top, Number);
}

void TPelluxCustomCircleProgress::DrawSkin(TSurface32* Buffer) {
    const int T = ScaleByDPI(this, FCircleThickness);
    // The ring's middle line runs at half the diameter around the control's centre, and the stroke
    // of width T straddles it.
    const int D = RingDiameter();
    const TFloatPoint C{Width() / 2.0f, Height() / 2.0f};
    const float Radius = D / 2.0f;
    const TArrayOfFloatPoint Ring =
        ArcStrokeOutline(C, Radius, 0, 360 - RingGap, static_cast<float>(T), esRound);
    // An empty outline, as for a control too small for the ring, draws nothing at all, not even
    // the caption.
    if (Ring.empty()) return;
    FillPolygonFS(Buffer, Ring, ToColor32(FColors->CircleNormalColor()), pfWinding);
    if (FValue < FMinValue || FValue > FMaxValue) return;
    // Equal bounds show the ring and "0" only: there is no share of a turn to mark.
    if (FMaxValue != FMinValue) {
        // Screen degrees with y downwards: value 50 of 0..100 gives -90 + 180 = 90, the bottom of
        // the ring.
        const double End = TopAngle + 360 * (static_cast<double>(FValue) - FMinValue) /
                                          (static_cast<double>(FMaxValue) - FMinValue);
        // At the minimum no arc is drawn, but the marker below is still placed at the top.
        if (FValue > FMinValue)
            FillPolygonFS(Buffer, ArcStrokeOutline(C, Radius, TopAngle, End, static_cast<float>(T), esRound),
                          ToColor32(FColors->CircleProgressColor()), pfWinding);
        const double A = End * std::numbers::pi / 180;
        const TFloatPoint Marker{C.X + Radius * static_cast<float>(std::cos(A)),
                                 C.Y + Radius * static_cast<float>(std::sin(A))};
        // The marker is a filled circle of 0.58 of the stroke width: T = 14 gives radius 4.06,
        // centred on the arc's end point on the middle line.
        FillPolygonFS(Buffer, CirclePoints(Marker, static_cast<float>(MarkerShare * T / 2)),
                      ToColor32(FColors->PointColor()), pfWinding);
    }
    // The caption is painted last so that it lies above the ring.
    if (FCaption->Visible()) DrawCaption(Buffer);
}

// ---- registration ---------------------------------------------------------------------------

void RegisterPelluxCircleProgress() {
    using K = TCircleProgressColors;
    // The registered defaults match the colour fields' initial values, so unchanged colours are
    // left out of stored layouts.
    RegisterClass<K, TPersistent>(u"TCircleProgressColors")
        .Color(u"CircleNormalColor", &K::CircleNormalColor, &K::SetCircleNormalColor, K::DefaultNormal)
        .Color(u"CircleProgressColor", &K::CircleProgressColor, &K::SetCircleProgressColor,
               K::DefaultProgress)
        .Color(u"PointColor", &K::PointColor, &K::SetPointColor, K::DefaultPoint);
    using T = TPelluxCustomCircleProgress;
    // The base class is registered without properties; only the concrete class publishes them.
    RegisterClass<T, TPelluxCustomControl>(u"TPelluxCustomCircleProgress");
    // The bounds come before the value they limit.
    RegisterClass<TPelluxCircleProgress, T>(u"TPelluxCircleProgress")
        .Prop(u"MinValue", &T::MinValue, &T::SetMinValue, 0)
        .Prop(u"MaxValue", &T::MaxValue, &T::SetMaxValue, 100)
        .Prop(u"Value", &T::Value, &T::SetValue, 50)
        .Object(u"Caption", &T::Caption)
        .Object(u"Colors", &T::Colors)
        .Prop(u"CircleThickness", &T::CircleThickness, &T::SetCircleThickness, 14);
}
