/*
 * Draws an integer value on a 300-degree dial entirely with vector fills, scaled to the screen's
 * DPI: a thick track, two end caps, eleven tick labels, a progress arc and a gradient needle. The
 * value is kept clamped to its bounds and turned into FStartAngle, which falls from 300 at the
 * minimum to 0 at the maximum. Painting reads the swept share back as 300 minus that angle.
 * Setting the value raises OnChanged, while changing a bound only pulls the value in and repaints.
 * The colours and tick font are owned objects whose change events repaint the control.
 */
#include "controls/uPelluxSpeedometer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/uPelluxDPI.h"
#include "draw/uQvGradients.h"
#include "draw/uQvMisc.h"
#include "draw/uQvPolygons.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvStrUtils.h"

namespace {

// The dial's sweep and the screen angle of its minimum.
constexpr double Sweep = 300;
// Angles are screen degrees clockwise from the positive x axis, since y grows downward. So 120 is
// lower left, 270 is straight up and 420 (that is, 60) is lower right.
constexpr double MinimumAngle = 120;
// Each end cap reaches this far beyond the track's end and this far back into it.
constexpr double CapBeyond = 0.12;
// Both are in degrees: 0.12 past the end and 4 back along the track.
constexpr double CapInside = 4;

constexpr TColor DefaultTickColor = 4737096;
constexpr int DefaultTickSize = 11;

double Radians(double Degrees) {
    return Degrees * std::numbers::pi / 180;
}

void FillOutline(TSurface32* Buffer, const TArrayOfFloatPoint& Outline, TColor Color) {
    // Fills with the winding rule, so parts of an outline that overlap still fill.
    FillPolygonFS(Buffer, Outline, ToColor32(Color), pfWinding);
}

}  // namespace

// Fraction 0.5 gives 270, straight up; fractions outside 0 to 1 are not limited.
double SpeedometerAngle(double Fraction) {
    return MinimumAngle + Sweep * Fraction;
}

int SpeedometerStep(int MinValue, int MaxValue) {
    // Subtracts in 64 bits, so a range from INT_MIN to INT_MAX cannot overflow. A range of 9 gives
    // a step of 0, and every label then reads the minimum.
    return static_cast<int>((static_cast<int64_t>(MaxValue) - MinValue) / 10);
}

// ---- TSpeedometerColors -------------------------------------------------------------------

void TSpeedometerColors::Changed() {
    if (OnChanged) OnChanged(this);
}

void TSpeedometerColors::SetCircleNormalColor(TColor Value) {
    // Equal values return early, so no repaint is asked for.
    if (FCircleNormalColor == Value) return;
    FCircleNormalColor = Value;
    Changed();
}

void TSpeedometerColors::SetCircleProgressColor(TColor Value) {
    if (FCircleProgressColor == Value) return;
    FCircleProgressColor = Value;
    Changed();
}

void TSpeedometerColors::SetArrowStartColor(TColor Value) {
    if (FArrowStartColor == Value) return;
    FArrowStartColor = Value;
    Changed();
}

void TSpeedometerColors::SetArrowEndColor(TColor Value) {
    if (FArrowEndColor == Value) return;
    FArrowEndColor = Value;
    Changed();
}

// Copies all four colours and notifies once, so the owner repaints a single time; any other source
// goes to TPersistent::Assign.
void TSpeedometerColors::Assign(const TPersistent* Source) {
    const auto* S = dynamic_cast<const TSpeedometerColors*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FCircleNormalColor = S->FCircleNormalColor;
    FCircleProgressColor = S->FCircleProgressColor;
    FArrowStartColor = S->FArrowStartColor;
    FArrowEndColor = S->FArrowEndColor;
    Changed();
}

// ---- TPelluxCustomSpeedometer ---------------------------------------------------------------

TPelluxCustomSpeedometer::TPelluxCustomSpeedometer(TComponent* AOwner)
    : TPelluxCustomControl(AOwner),
      FColors(std::make_unique<TSpeedometerColors>()),
      FFontTicks(std::make_unique<TFont>()) {
    SetBounds(Left(), Top(), 326, 326);
    FFontTicks->SetSize(DefaultTickSize);
    FFontTicks->SetColor(DefaultTickColor);
    FColors->OnChanged = [this](TObject*) { Invalidate(); };
    FFontTicks->OnChange = [this](TObject*) { Invalidate(); };
    // Derives FStartAngle from the defaults: bounds 0 and 100 with value 50 give 150.
    UpdateAngle();
}

TPelluxCustomSpeedometer::~TPelluxCustomSpeedometer() = default;

void TPelluxCustomSpeedometer::UpdateAngle() {
    const int64_t Range = static_cast<int64_t>(FMaxValue) - FMinValue;
    // Bounds 0 and 100 with value 25 give 300 - 25 × 300 / 100 = 225, so 75 degrees are swept.
    // Equal bounds give 0 rather than dividing by zero.
    FStartAngle = Range == 0 ? 0 : Sweep - (static_cast<double>(FValue) - FMinValue) * Sweep / Range;
}

void TPelluxCustomSpeedometer::SetValue(int Value) {
    // Clamps before comparing, so a value beyond the bound the value already sits at changes
    // nothing and raises no event. With MinValue above MaxValue the result is MaxValue.
    Value = std::min(std::max(Value, FMinValue), FMaxValue);
    if (FValue == Value) return;
    FValue = Value;
    UpdateAngle();
    Invalidate();
    Fire(OnChanged);
}

void TPelluxCustomSpeedometer::BoundsChanged() {
    // UpdateAngle runs even when the value is unchanged, because the angle depends on both bounds.
    FValue = std::min(std::max(FValue, FMinValue), FMaxValue);
    UpdateAngle();
    Invalidate();
}

void TPelluxCustomSpeedometer::SetMinValue(int Value) {
    if (FMinValue == Value) return;
    FMinValue = Value;
    BoundsChanged();
}

void TPelluxCustomSpeedometer::SetMaxValue(int Value) {
    if (FMaxValue == Value) return;
    FMaxValue = Value;
    BoundsChanged();
}

String TPelluxCustomSpeedometer::TickText(int K) const {
    // Widened to 64 bits like the labels DrawTicks paints, so tick 10 of a wide range does not
    // overflow int.
    return IntToStr(static_cast<int64_t>(FMinValue) +
                    static_cast<int64_t>(K) * SpeedometerStep(FMinValue, FMaxValue));
}

void TPelluxCustomSpeedometer::Invalidate() {
    TPelluxCustomControl::Invalidate();
    RefreshSubControl();
}

// ---- painting -------------------------------------------------------------------------------

void TPelluxCustomSpeedometer::DrawTicks(TSurface32* Buffer, const TFloatPoint& Centre, int Radius,
                                         int Thickness) {
    // A copy is scaled, so the 96-dpi size stored in FontTicks is left untouched.
    TFont Font;
    Font.Assign(FFontTicks.get());
    Font.SetSize(ScaleByDPI(this, Font.Size()));
    Buffer->SetFont(&Font);
    // The labels stand inside the track, as far in as the widest of them is wide.
    const int Widest =
        std::max(Buffer->TextWidth(IntToStr(FMinValue)), Buffer->TextWidth(IntToStr(FMaxValue)));
    const float Reach = static_cast<float>(Radius - Widest);
    const int Step = SpeedometerStep(FMinValue, FMaxValue);
    for (int K = 0; K <= 10; ++K) {
        const int64_t Number = static_cast<int64_t>(FMinValue) + static_cast<int64_t>(K) * Step;
        const String Text = IntToStr(Number);
        // Label K sits at K tenths of the sweep: K = 0 at 120 degrees, K = 5 at 270, K = 10 at
        // 420.
        const double A = Radians(SpeedometerAngle(K / 10.0));
        double Y = Centre.Y + Reach * std::sin(A);
        // The end labels stand clear of the caps.
        if (K == 0 || K == 10) Y -= Thickness / 2.0;
        const TSize Extent = Buffer->TextExtent(Text);
        const int Left = RoundHalfEven(Centre.X + Reach * std::cos(A)) - Extent.cx / 2;
        const int Top = RoundHalfEven(Y) - Extent.cy / 2;
        // A label lights once the value reaches its number, but none does at the minimum, matching
        // the start cap.
        const bool Passed = FValue > FMinValue && Number <= FValue;
        // Labels not passed take the copy's colour, which is FontTicks' colour.
        Buffer->Font()->SetColor(Passed ? FColors->CircleProgressColor() : Font.Color());
        Buffer->Textout(Left, Top, Text);
    }
}

void TPelluxCustomSpeedometer::DrawNeedle(TSurface32* Buffer, const TFloatPoint& Centre, int Radius,
                                          int Width) {
    // The needle points at the value's exact place on the dial.
    const double A = Radians(SpeedometerAngle((Sweep - FStartAngle) / Sweep));
    // The needle is two thirds of the radius passed in.
    const float Length = 2.0f * static_cast<float>(Radius) / 3.0f;
    const TArrayOfFloatPoint Line = {Centre,
                                     {Centre.X + Length * static_cast<float>(std::cos(A)),
                                      Centre.Y + Length * static_cast<float>(std::sin(A))}};
    const TArrayOfFloatPoint Outline = BuildStrokeOutline(Line, static_cast<float>(Width), jsMiter, esButt);
    // A degenerate outline has no first edge to lay the gradient along, so nothing is drawn.
    if (Outline.size() < 2) return;
    TColor32Gradient Gradient;
    // The stops place the start and end colours a fifth in from each end of the needle.
    Gradient.AddColorStop(0.2f, ToColor32(FColors->ArrowStartColor()));
    Gradient.AddColorStop(0.8f, ToColor32(FColors->ArrowEndColor()));
    TLinearGradientPolygonFiller Filler(&Gradient);
    Filler.SetUseLookUpTable(false);
    // Along the needle: the outline's first edge runs from the hub to the tip.
    Filler.SetStartPoint(Outline[0]);
    Filler.SetEndPoint(Outline[1]);
    FillPolygonFS(Buffer, Outline, &Filler, pfWinding);
}

void TPelluxCustomSpeedometer::DrawSkin(TSurface32* Buffer) {
    const int W = Width(), H = Height();
    const int T = ScaleByDPI(this, FCircleThickness);
    // Leaves room for the track's width and a further 0.8 of it. At 326 by 326 and 96 dpi, T is 23
    // and M is 326 - 23 - 18 = 285. R is then 142, and the track's middle line has radius 142.5.
    const int M = std::min(W, H) - T - RoundHalfEven(0.8 * T);
    // Too small a control, or a thickness of zero or less, draws nothing.
    if (M <= 0 || T <= 0) return;
    const int R = M / 2;
    const TFloatPoint C{W / 2.0f, H / 2.0f};
    const float Dial = M / 2.0f;
    const double MaximumAngle = MinimumAngle + Sweep;
    FillOutline(Buffer, ArcStrokeOutline(C, Dial, MinimumAngle, MaximumAngle, static_cast<float>(T), esButt),
                FColors->CircleNormalColor());

    // The caps sit inward of the track's middle line and light up once their end is reached.
    const float CapRadius = Dial - T / 1.7f, CapWidth = T / 2.0f;
    const TColor Normal = FColors->CircleNormalColor(), Progress = FColors->CircleProgressColor();
    FillOutline(
        Buffer,
        ArcStrokeOutline(C, CapRadius, MinimumAngle - CapBeyond, MinimumAngle + CapInside, CapWidth, esButt),
        FValue > FMinValue ? Progress : Normal);
    FillOutline(
        Buffer,
        ArcStrokeOutline(C, CapRadius, MaximumAngle - CapInside, MaximumAngle + CapBeyond, CapWidth, esButt),
        FValue == FMaxValue ? Progress : Normal);

    DrawTicks(Buffer, C, R, T);
    // Equal bounds have no share of the dial to point at.
    if (FValue < FMinValue || FValue > FMaxValue || FMinValue == FMaxValue) return;
    // At the minimum there is no arc; the needle still points at 120 degrees.
    if (FValue > FMinValue)
        FillOutline(Buffer,
                    ArcStrokeOutline(C, Dial, MinimumAngle, MinimumAngle + Sweep - FStartAngle,
                                     static_cast<float>(T), esButt),
                    Progress);
    // The needle is drawn last, above the ticks and the progress arc.
    DrawNeedle(Buffer, C, R, ScaleByDPI(this, FArrowWidth));
}

// ---- registration ---------------------------------------------------------------------------

void RegisterPelluxSpeedometer() {
    using K = TSpeedometerColors;
    // ArrowEndColor's default is DefaultProgress, the same as the field's initial value.
    RegisterClass<K, TPersistent>(u"TSpeedometerColors")
        .Color(u"CircleNormalColor", &K::CircleNormalColor, &K::SetCircleNormalColor, K::DefaultNormal)
        .Color(u"CircleProgressColor", &K::CircleProgressColor, &K::SetCircleProgressColor,
               K::DefaultProgress)
        .Color(u"ArrowStartColor", &K::ArrowStartColor, &K::SetArrowStartColor, K::DefaultArrowStart)
        .Color(u"ArrowEndColor", &K::ArrowEndColor, &K::SetArrowEndColor, K::DefaultProgress);
    using T = TPelluxCustomSpeedometer;
    RegisterClass<T, TPelluxCustomControl>(u"TPelluxCustomSpeedometer");
    // The bounds come before the value they limit.
    RegisterClass<TPelluxSpeedometer, T>(u"TPelluxSpeedometer")
        .Prop(u"CircleThickness", &T::CircleThickness, &T::SetCircleThickness, 23)
        .Object(u"Colors", &T::Colors)
        .Prop(u"MinValue", &T::MinValue, &T::SetMinValue, 0)
        .Prop(u"MaxValue", &T::MaxValue, &T::SetMaxValue, 100)
        .Prop(u"Value", &T::Value, &T::SetValue, 50)
        .Prop(u"ArrowWidth", &T::ArrowWidth, &T::SetArrowWidth, 15)
        .Object(u"FontTicks", &T::FontTicks);
}
