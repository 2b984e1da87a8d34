#include "controls/uPelluxSpinEdit.h"

#include <climits>

#include "draw/uPelluxDPI.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvInput.h"
#include "platform/uQvStrUtils.h"

namespace {

constexpr UINT RepeatInterval = 150;

int Saturated(long long Value) {
    return Value > INT_MAX ? INT_MAX : Value < INT_MIN ? INT_MIN : static_cast<int>(Value);
}

bool IsDigit(Char C) {
    return C >= u'0' && C <= u'9';
}

// One button item at the right edge.
TQvEditItem* AddButton(TPelluxPngEdit* Edit, int Y, const char16_t* Normal, const char16_t* Hot,
                       const char16_t* Pushed) {
    TQvEditItem* Item = Edit->EdItems()->Add();
    Item->Pos()->SetAlign(agRight);
    Item->Pos()->SetX(24);
    Item->Pos()->SetY(Y);
    Item->SetImage(Normal);
    Item->SetImageHot(Hot);
    Item->SetImagePress(Pushed);
    return Item;
}

}  // namespace

TPelluxSpinEdit::TPelluxSpinEdit(TComponent* AOwner)
    : TPelluxPngEdit(AOwner), FTimer(std::make_unique<TSimpleTimer>(RepeatInterval, nullptr)) {
    FTimer->SetOnTimer([this](TObject*) { TimerTick(); });
    PressMachine().SetEntryPart(TQvPressMachine::NoPart);
    SetAutoSelect(false);
    // Commits of the input method would pass the character filter by.
    SetDisableIME(true);
    FUpButton =
        AddButton(this, 1, u"PelluxSpin_normal_up", u"PelluxSpin_highlight_up", u"PelluxSpin_pushed_up");
    FDownButton = AddButton(this, 13, u"PelluxSpin_normal_down", u"PelluxSpin_highlight_down",
                            u"PelluxSpin_pushed_down");
    SetText(u"0");
}

TPelluxSpinEdit::~TPelluxSpinEdit() {
    FTimer->SetEnabled(false);
}

// ---- the value ---------------------------------------------------------------------------

int TPelluxSpinEdit::ParseValue(const String& Text) {
    int64_t V = 0;
    if (TryStrToInt64(Text, V)) return Saturated(V);
    // A run of digits too long for any integer still says which end it is nearest.
    const size_t First = !Text.empty() && (Text[0] == u'+' || Text[0] == u'-') ? 1 : 0;
    if (First == Text.size()) return 0;
    for (size_t I = First; I < Text.size(); ++I)
        if (!IsDigit(Text[I])) return 0;
    return Text[0] == u'-' ? INT_MIN : INT_MAX;
}

int TPelluxSpinEdit::Clamped(long long AValue) const {
    // Equal bounds mean no bounds.
    if (FMinValue != FMaxValue) {
        if (AValue > FMaxValue) AValue = FMaxValue;
        if (AValue < FMinValue) AValue = FMinValue;
    }
    return Saturated(AValue);
}

int TPelluxSpinEdit::Value() const {
    if (Text() == IntToStr(FValue)) return FValue;
    return Clamped(ParseValue(Text()));
}

void TPelluxSpinEdit::SetValue(int AValue) {
    FValue = Clamped(AValue);
    SetText(IntToStr(FValue));
}

void TPelluxSpinEdit::SetMinValue(int AValue) {
    FMinValue = AValue;
    if (Value() < AValue) SetValue(AValue);
}

void TPelluxSpinEdit::SetMaxValue(int AValue) {
    FMaxValue = AValue;
    if (Value() > AValue) SetValue(AValue);
}

void TPelluxSpinEdit::Step(int Steps) {
    SetValue(Clamped(static_cast<long long>(Value()) + static_cast<long long>(Steps) * FStepSize));
}

// ---- keys --------------------------------------------------------------------------------

void TPelluxSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_UP || Key == VK_DOWN) {
        const int Steps = Key == VK_UP ? 1 : -1;
        Key = 0;
        if (!ReadOnly()) Step(Steps);
        return;
    }
    if (Key == VK_RETURN && !Survives([this] { SetValue(Value()); })) return;
    TPelluxPngEdit::KeyDown(Key, Shift);
}

void TPelluxSpinEdit::KeyPress(Char& Key) {
    if (Key >= 0x20 && Key != u'+' && Key != u'-' && !IsDigit(Key)) return;
    TPelluxPngEdit::KeyPress(Key);
}

// ---- the buttons -------------------------------------------------------------------------

int TPelluxSpinEdit::PressPartAt(int X, int Y) const {
    if (FUpButton->Hits(X, Y)) return ptUp;
    if (FDownButton->Hits(X, Y)) return ptDown;
    return TQvPressMachine::NoPart;
}

void TPelluxSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int Part = PressPartAt(X, Y);
    // A quick second press on a button steps again; it selects nothing.
    if (Part != TQvPressMachine::NoPart) Shift = Shift - TShiftState{ssDouble};
    if (!Survives([&] { TPelluxPngEdit::MouseDown(Button, Shift, X, Y); })) return;
    if (Button != mbLeft || Part == TQvPressMachine::NoPart || ReadOnly()) return;
    const bool Up = Part == ptUp;
    const long long Next =
        static_cast<long long>(Value()) + (Up ? FStepSize : -static_cast<long long>(FStepSize));
    // A press steps only as far as the bound; without bounds it always steps.
    if (FMinValue != FMaxValue && (Up ? Next > FMaxValue : Next < FMinValue)) return;
    if (!Survives([&] { SetValue(Saturated(Next)); })) return;
    Fire(Up ? OnUpButtonClick : OnDownButtonClick);
}

void TPelluxSpinEdit::PressChanged() {
    // The held button repeats while the pointer is on it: a release, a cancel or the
    // pointer moving off it stops the timer, coming back starts it again.
    const int Held = Press().HeldPart();
    const bool Run = (Held == ptUp || Held == ptDown) && Press().HeldInside() && !ReadOnly();
    if (Run != FTimer->Enabled()) FTimer->SetEnabled(Run);
}

bool TPelluxSpinEdit::Repeating() const {
    return FTimer->Enabled();
}

void TPelluxSpinEdit::TimerTick() {
    const int Held = Press().HeldPart();
    if (Held != ptUp && Held != ptDown) {
        FTimer->SetEnabled(false);
        return;
    }
    Step(Held == ptUp ? 1 : -1);
}

// ---- focus and size ----------------------------------------------------------------------

void TPelluxSpinEdit::DoEnter() {
    FOldValue = Value();
    TPelluxPngEdit::DoEnter();
}

void TPelluxSpinEdit::DoExit() {
    // The typed text becomes the value; a value other than at entry is announced once more.
    if (!Survives([this] { SetValue(Value()); })) return;
    if (FValue != FOldValue && !Survives([this] { Change(); })) return;
    TPelluxPngEdit::DoExit();
}

void TPelluxSpinEdit::Resize() {
    TPelluxPngEdit::Resize();
    PlaceButtons();
}

void TPelluxSpinEdit::PlaceButtons() {
    // Margins or a scaled display keep the buttons where they were put.
    if (Space()->Active() || GetDPIScale(this) > 1) return;
    const TPelluxImage* Up = SkinResManager().GetImageByName(FUpButton->Image(), true);
    const TPelluxImage* Down = SkinResManager().GetImageByName(FDownButton->Image(), true);
    const int UpHeight = Up != nullptr ? Up->Height() : 0;
    const int Top = (Height() - UpHeight - (Down != nullptr ? Down->Height() : 0)) / 2;
    FUpButton->Pos()->SetY(Top);
    FDownButton->Pos()->SetY(Top + UpHeight);
}

void RegisterPelluxSpinEdit() {
    using T = TPelluxSpinEdit;
    // The text follows Value, which is stored on its own.
    RegisterClass<T, TPelluxPngEdit>(u"TPelluxSpinEdit")
        .Default(u"AutoSelect", false)
        .Default(u"Text", u"0")
        .Prop(u"MinValue", &T::MinValue, &T::SetMinValue, 0)
        .Prop(u"MaxValue", &T::MaxValue, &T::SetMaxValue, 100)
        .Prop(u"StepSize", &T::StepSize, &T::SetStepSize, 1)
        .Prop(u"Value", &T::Value, &T::SetValue, 0);
}
