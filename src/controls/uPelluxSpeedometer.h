#pragma once
// TPelluxSpeedometer: an integer value on a 300-degree dial, the gap of 60 degrees centred
// at the bottom: a thick track, a progress arc from the minimum to the value, a cap at
// each end that lights up once its end is reached, eleven numbered ticks inside the track
// and a gradient needle from the centre to the value. All of it is vector-drawn and
// antialiased; nothing comes from skin images.

#include <memory>

#include "controls/base/uPelluxCtrls.h"

// The dial's colours; any change repaints the owner.
class TSpeedometerColors : public TPersistent {
public:
    // The track, and the caps not reached.
    TColor CircleNormalColor() const { return FCircleNormalColor; }
    void SetCircleNormalColor(TColor Value);
    // The progress arc, the reached caps and the tick labels passed.
    TColor CircleProgressColor() const { return FCircleProgressColor; }
    void SetCircleProgressColor(TColor Value);
    // The needle's gradient, from its hub end to its tip.
    TColor ArrowStartColor() const { return FArrowStartColor; }
    void SetArrowStartColor(TColor Value);
    TColor ArrowEndColor() const { return FArrowEndColor; }
    void SetArrowEndColor(TColor Value);

    void Assign(const TPersistent* Source) override;

    static constexpr TColor DefaultNormal = 9430783;
    static constexpr TColor DefaultProgress = 16098626;
    static constexpr TColor DefaultArrowStart = 14197759;

    TNotifyEvent OnChanged;

private:
    void Changed();

    TColor FCircleNormalColor = DefaultNormal;
    TColor FCircleProgressColor = DefaultProgress;
    TColor FArrowStartColor = DefaultArrowStart;
    TColor FArrowEndColor = DefaultProgress;
};

// The screen angle (degrees clockwise from the positive x axis) of the place at Fraction
// (0 .. 1) of the range: the minimum at 120, the maximum at 420; tick k is at k / 10.
double SpeedometerAngle(double Fraction);
// The step between tick labels: the range divided by ten, truncated (0 below a range of 10).
int SpeedometerStep(int MinValue, int MaxValue);

class TPelluxCustomSpeedometer : public TPelluxCustomControl {
public:
    explicit TPelluxCustomSpeedometer(TComponent* AOwner);
    ~TPelluxCustomSpeedometer() override;

    int MinValue() const { return FMinValue; }
    // Pulls the value into range without OnChanged.
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Value() const { return FValue; }
    // Clamped to the bounds; a change repaints and raises OnChanged.
    void SetValue(int Value);
    // Width of the track at 96 dpi.
    int CircleThickness() const { return FCircleThickness; }
    void SetCircleThickness(int Value) { Change(FCircleThickness, Value); }
    // Width of the needle at 96 dpi.
    int ArrowWidth() const { return FArrowWidth; }
    void SetArrowWidth(int Value) { Change(FArrowWidth, Value); }
    TSpeedometerColors* Colors() const { return FColors.get(); }
    void SetColors(const TSpeedometerColors* Value) { FColors->Assign(Value); }
    // The tick labels' font (its size at 96 dpi).
    TFont* FontTicks() const { return FFontTicks.get(); }
    void SetFontTicks(const TFont* Value) { FFontTicks->Assign(Value); }

    // 300 at the minimum down to 0 at the maximum (0 for equal bounds).
    double StartAngle() const { return FStartAngle; }
    // The text of tick label K (0 .. 10).
    String TickText(int K) const;

    TNotifyEvent OnChanged;

    // Also makes the children sampling the picture (a reading on the dial) sample it again:
    // the picture under them changes with the value.
    void Invalidate() override;

protected:
    void DrawSkin(TSurface32* Buffer) override;

private:
    void UpdateAngle();
    // Pulls the value into the bounds (no event), then repaints.
    void BoundsChanged();
    void DrawTicks(TSurface32* Buffer, const TFloatPoint& Centre, int Radius, int Thickness);
    void DrawNeedle(TSurface32* Buffer, const TFloatPoint& Centre, int Radius, int Width);

    int FCircleThickness = 23;
    std::unique_ptr<TSpeedometerColors> FColors;
    int FMinValue = 0;
    int FValue = 50;
    int FMaxValue = 100;
    int FArrowWidth = 15;
    std::unique_ptr<TFont> FFontTicks;
    double FStartAngle = 0;
};

class TPelluxSpeedometer : public TPelluxCustomSpeedometer {
public:
    using TPelluxCustomSpeedometer::TPelluxCustomSpeedometer;
};

// Registers the speedometer and its colours for stored layouts. Calling it again does
// nothing.
void RegisterPelluxSpeedometer();
