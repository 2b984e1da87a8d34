#pragma once
// TPelluxCircleProgress: a value shown as a ring, a progress arc from the top running
// clockwise over the value's share of the turn, a round marker at its end, and the
// percentage centred with the caption's text (by default a small "%") after it. Vector-
// drawn and antialiased.

#include <memory>

#include "controls/base/uPelluxCtrls.h"

// The ring's colours; any change repaints the owner.
class TCircleProgressColors : public TPersistent {
public:
    TColor CircleNormalColor() const { return FCircleNormalColor; }
    void SetCircleNormalColor(TColor Value);
    TColor CircleProgressColor() const { return FCircleProgressColor; }
    void SetCircleProgressColor(TColor Value);
    // The round marker at the end of the progress arc.
    TColor PointColor() const { return FPointColor; }
    void SetPointColor(TColor Value);

    void Assign(const TPersistent* Source) override;

    static constexpr TColor DefaultNormal = 9430783;
    static constexpr TColor DefaultProgress = 16098626;
    static constexpr TColor DefaultPoint = 0xFFFFFF;

    TNotifyEvent OnChanged;

private:
    void Changed();

    TColor FCircleNormalColor = DefaultNormal;
    TColor FCircleProgressColor = DefaultProgress;
    TColor FPointColor = DefaultPoint;
};

class TPelluxCustomCircleProgress : public TPelluxCustomControl {
public:
    explicit TPelluxCustomCircleProgress(TComponent* AOwner);
    ~TPelluxCustomCircleProgress() override;

    int MinValue() const { return FMinValue; }
    // Pulls the value into range without OnChanged.
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Value() const { return FValue; }
    // Clamped to the bounds; a change repaints and raises OnChanged outside an update.
    void SetValue(int Value);
    // Width of the ring at 96 dpi.
    int CircleThickness() const { return FCircleThickness; }
    void SetCircleThickness(int Value) { Change(FCircleThickness, Value); }
    TCircleProgressColors* Colors() const { return FColors.get(); }
    void SetColors(const TCircleProgressColors* Value) { FColors->Assign(Value); }
    // The number's font (size at 96 dpi) and the text after it, drawn at 0.4 of that size.
    TQvCaption* Caption() const { return FCaption.get(); }
    void SetCaption(const TQvCaption* Value) { FCaption->Assign(Value); }

    // While an update is open value changes raise no OnChanged; neither call repaints.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // 359 at the minimum down to 0 at the maximum (0 for equal bounds).
    double StartAngle() const { return FStartAngle; }
    // The number shown: the value's share of the range in whole percent, 0 for equal bounds.
    int Percent() const;
    // The diameter of the ring's middle line (0 when the control is too small for it).
    int RingDiameter() const;

    TNotifyEvent OnChanged;

    // Also makes the children sampling the picture (a reading on the dial) sample it again:
    // the picture under them changes with the value.
    void Invalidate() override;

protected:
    void DrawSkin(TSurface32* Buffer) override;

private:
    void UpdateAngle();
    void BoundsChanged();
    void DrawCaption(TSurface32* Buffer);

    int FMinValue = 0;
    std::unique_ptr<TQvCaption> FCaption;
    int FValue = 50;
    int FMaxValue = 100;
    int FUpdateCount = 0;
    std::unique_ptr<TCircleProgressColors> FColors;
    int FCircleThickness = 14;
    double FStartAngle = 0;
};

class TPelluxCircleProgress : public TPelluxCustomCircleProgress {
public:
    using TPelluxCustomCircleProgress::TPelluxCustomCircleProgress;
};

// Registers the circle progress and its colours for stored layouts. Calling it again does
// nothing.
void RegisterPelluxCircleProgress();
