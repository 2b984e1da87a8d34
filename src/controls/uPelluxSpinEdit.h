#pragma once
// TPelluxSpinEdit: the skinned edit holding a whole number, with an up and a down button at
// its right. A press on a button steps the value and raises its click event; held, the
// button repeats every 150 ms on the backend clock (no event), pausing while the pointer is
// off it. Up and Down step too; Enter and leaving the edit take the typed text as the
// value. Only signs, digits and control characters can be typed.
//
// Values stay within [MinValue, MaxValue]; MinValue = MaxValue means no bounds at all.
// Typed text is read through the same clamping as every other value, and steps saturate
// at the integer range instead of wrapping (docs/decisions.md, "Password and spin edits").

#include <memory>

#include "controls/uPelluxEdit.h"

class TPelluxSpinEdit : public TPelluxPngEdit {
public:
    explicit TPelluxSpinEdit(TComponent* AOwner);
    ~TPelluxSpinEdit() override;

    // The value: the text read as a number and clamped whenever it is not the value last
    // shown (typed, pasted or set), 0 for text that is no number.
    int Value() const;
    // Clamps, stores and shows the value.
    void SetValue(int AValue);
    int MinValue() const { return FMinValue; }
    // A value below the new minimum becomes it.
    void SetMinValue(int AValue);
    int MaxValue() const { return FMaxValue; }
    // A value above the new maximum becomes it.
    void SetMaxValue(int AValue);
    int StepSize() const { return FStepSize; }
    void SetStepSize(int AValue) { FStepSize = AValue; }

    TQvEditItem* UpButton() const { return FUpButton; }
    TQvEditItem* DownButton() const { return FDownButton; }
    // The held button repeats (its repeat timer runs).
    bool Repeating() const;

    // Text as a whole number (an optional sign and digits; hexadecimal as stored values
    // write it): beyond the integer range the nearest end of it, 0 for anything else.
    static int ParseValue(const String& Text);

    // A press on the up or down button.
    TNotifyEvent OnUpButtonClick;
    TNotifyEvent OnDownButtonClick;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;
    int PressPartAt(int X, int Y) const override;
    void PressChanged() override;

private:
    enum TPart { ptUp, ptDown };

    int Clamped(long long AValue) const;
    // Value + Steps × StepSize, clamped.
    void Step(int Steps);
    void PlaceButtons();
    void TimerTick();

    int FMinValue = 0;
    int FValue = 0;
    int FMaxValue = 100;
    int FStepSize = 1;
    // The value when the edit took the focus.
    int FOldValue = 0;
    TQvEditItem* FUpButton = nullptr;
    TQvEditItem* FDownButton = nullptr;
    std::unique_ptr<TSimpleTimer> FTimer;
};

void RegisterPelluxSpinEdit();
