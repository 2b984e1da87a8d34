#include "controls/uPelluxDatetimePicker.h"

#include "controls/uQvLikeMenuDlg.h"
#include "framework/uQvApplication.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvInput.h"
#include "platform/uQvTimers.h"
#include "platform/uQvStrUtils.h"

namespace {

// A press on the calendar button that closed the popup (by taking the activation from it)
// reaches the edit within this many milliseconds; a press later than that is a new one.
constexpr uint64_t SamePressMs = 50;

// The one open popup and the picker it belongs to.
TQvDateTimePickerForm* OpenForm = nullptr;
TPelluxDatetimePicker* OpenFormOwner = nullptr;

// Hides the open popup and lets the message loop free it (never inside its own handler).
void CloseOpenForm() {
    TQvDateTimePickerForm* F = OpenForm;
    OpenForm = nullptr;
    OpenFormOwner = nullptr;
    if (F == nullptr) return;
    F->Hide();
    F->Release();
}

}  // namespace

TPelluxDatetimePicker::TPelluxDatetimePicker(TComponent* AOwner) : TPelluxPngEdit(AOwner) {
    TQvEditItem* Item = EdItems()->Add();
    Item->SetKind(ikButton);
    Item->Pos()->SetAlign(agRight);
    Item->Pos()->SetX(28);
    Item->Pos()->SetY(5);
    Item->SetImage(u"PelluxCalendar_18_N");
    Item->SetImageHot(u"PelluxCalendar_18_H");
    SetReadOnly(true);
    SetText(u" ");
    SetWidth(145);
    // The two regenerations of creation, which Change keeps silent.
    SetDate(Today());
    SetTime(TimeOf(Now()));
}

TPelluxDatetimePicker::~TPelluxDatetimePicker() {
    if (OpenFormOwner == this) CloseOpenForm();
}

TQvEditItem* TPelluxDatetimePicker::CalendarItem() const {
    return EdItems()->Count() > 0 ? EdItems()->Items(0) : nullptr;
}

TQvDateTimePickerForm* TPelluxDatetimePicker::Popup() const {
    return OpenFormOwner == this ? OpenForm : nullptr;
}

// ---- value and text -------------------------------------------------------------------

void TPelluxDatetimePicker::SetKind(TQvDateTimeKind Value) {
    if (Value == FKind) return;
    FKind = Value;
    UpdateText();
}

void TPelluxDatetimePicker::SetFormat(const String& Value) {
    if (Value == FFormat) return;
    FFormat = Value;
    UpdateText();
}

void TPelluxDatetimePicker::SetDate(TDateTime Value) {
    if (Value == FDate) return;
    FDate = Value;
    UpdateText();
}

void TPelluxDatetimePicker::SetTime(TDateTime Value) {
    if (Value == FTime) return;
    FTime = Value;
    UpdateText();
}

void TPelluxDatetimePicker::SetMinDate(TDateTime Value) {
    if (Value != 0 && FMaxDate != 0 && FMaxDate < Value)
        throw EQvError(::Format(u"Date exceeds maximum of %s", {DateToStr(FMaxDate)}));
    FMinDate = Value;
}

void TPelluxDatetimePicker::SetMaxDate(TDateTime Value) {
    if (Value != 0 && FMinDate != 0 && FMinDate > Value)
        throw EQvError(::Format(u"Date is less than minimum of %s", {DateToStr(FMinDate)}));
    FMaxDate = Value;
}

TDateTime TPelluxDatetimePicker::DateTime() {
    if (!Survives([this] { ParseText(); })) return 0;
    return DateOf(FDate) + TimeOf(FTime);
}

void TPelluxDatetimePicker::SetDateTime(TDateTime Value) {
    SetValue(Value);
}

void TPelluxDatetimePicker::SetValue(TDateTime Value) {
    FDate = DateOf(Value);
    FTime = TimeOf(Value);
    UpdateText();
}

String TPelluxDatetimePicker::ValueText() const {
    const TDateTime Value = DateOf(FDate) + TimeOf(FTime);
    if (!FFormat.empty()) return FormatDateTime(FFormat, Value);
    if (FKind == tkDateTime) return DateToStr(Value) + u" " + TimeToStr(Value);
    return DateToStr(FDate);
}

void TPelluxDatetimePicker::UpdateText() {
    ++FChangedCount;
    const String S = ValueText();
    const bool Check = FCheckText;
    FCheckText = false;
    if (!Survives([&] { SetText(S); })) return;
    FCheckText = Check;
}

void TPelluxDatetimePicker::ParseText() {
    // The warning below is modal: focus changes under it read the value again.
    if (!FCheckText || FParsing) return;
    const String S = Trim(Text());
    if (S.empty()) return;
    // The text made from the value reads back as that value, its milliseconds too.
    if (S == Trim(ValueText())) return;
    TDateTime Value = 0;
    if (!FFormat.empty()) {
        if (TryStrToDateTime(S, FFormat, Value)) SetValue(Value);
        return;
    }
    if (TryStrToDateTime(S, Value)) {
        // A date alone keeps the time of day.
        if (FKind == tkDate) Value = DateOf(Value) + TimeOf(FTime);
        SetValue(Value);
        return;
    }
    FParsing = true;
    const TQvAliveCheck Alive = AliveCheck();
    Application->MessageBox(u"Failed to set calendar date or time", u"Warning", MB_OK | MB_ICONWARNING);
    if (!Alive.Alive()) return;
    FParsing = false;
    SetValue(Now());
}

void TPelluxDatetimePicker::Change() {
    if (FChangedCount > 2)
        TPelluxPngEdit::Change();
    else
        Invalidate();
}

void TPelluxDatetimePicker::DoExit() {
    if (!Survives([this] { TPelluxPngEdit::DoExit(); })) return;
    ParseText();
}

// ---- the popup ------------------------------------------------------------------------

void TPelluxDatetimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Survives([&] { TPelluxPngEdit::MouseDown(Button, Shift, X, Y); })) return;
    TQvEditItem* Item = CalendarItem();
    if (Button != mbLeft || Item == nullptr || !Item->Visible() || !Item->Enabled() ||
        !PtInRect(Item->Rect(), TPoint{X, Y}))
        return;
    if (TQvDateTimePickerForm* F = Popup()) {
        // The press that closes an open popup opens nothing.
        Item->SetTag(0);
        F->MenuDlg()->Stop();
        return;
    }
    if (FClosedByButton && GetTickCount64() - FClosedAt <= SamePressMs) {
        FClosedByButton = false;
        return;
    }
    OpenPopup();
}

void TPelluxDatetimePicker::DropDown() {
    if (Popup() == nullptr) OpenPopup();
}

void TPelluxDatetimePicker::OpenPopup() {
    CloseOpenForm();
    const TDateTime Value = DateTime();
    auto* F = Create<TQvDateTimePickerForm>(Application);
    F->Font()->SetName(Font()->Name());
    F->Calendar()->HeaderFont()->SetName(Font()->Name());
    F->Calendar()->CellFont()->SetName(Font()->Name());
    // The popup follows the picker's scale, whatever its monitor says.
    if (CurrentPPI() != F->CurrentPPI()) F->ScaleForPPI(CurrentPPI());
    const TQvAliveCheck Alive = AliveCheck();
    F->OnSelected = [this, Alive](TObject* Sender) {
        if (Alive.Alive()) Picked(static_cast<TQvDateTimePickerForm*>(Sender));
    };
    F->SetAutoClose(FAutoClose);
    const TPoint P = ClientToScreen(TPoint{1, Height() + 1});
    F->SetBounds(P.X, P.Y, F->Width(), F->Height());
    F->SetKind(FKind);
    F->SetMaxDate(FMaxDate);
    F->SetMinDate(FMinDate);
    F->SetDateTime(Value);
    F->SetTextHour(FHourText);
    F->SetTextMinute(FMinuteText);
    F->SetTextSecond(FSecondsText);
    F->SetTextClear(FDefineTextClear);
    F->SetTextToday(FDefineTextToday);
    F->SetTextOK(FDefineTextOK);
    F->SetTextTime(FDefineTextTime);
    for (int I = 0; I < 7; ++I) F->SetWeekText(I, FWeekTexts[I]);
    // Closed another way (the window manager's close): freed all the same, the button ready.
    F->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    F->OnDestroy = [this, Alive](TObject* Sender) {
        if (Sender != OpenForm) return;
        OpenForm = nullptr;
        OpenFormOwner = nullptr;
        if (TQvEditItem* Item = Alive.Alive() ? CalendarItem() : nullptr) Item->SetTag(0);
    };
    OpenForm = F;
    OpenFormOwner = this;
    F->Show();
    if (TQvEditItem* Item = CalendarItem()) Item->SetTag(1);
    F->MenuDlg()->OnMouseClickOutside = [this, Alive](TObject*) {
        if (Alive.Alive()) PopupEnded();
    };
    F->MenuDlg()->Capture(F);
}

void TPelluxDatetimePicker::PopupEnded() {
    if (OpenFormOwner != this) return;
    TQvEditItem* Item = CalendarItem();
    POINT S{};
    const bool OverItem =
        Item != nullptr && GetCursorPos(&S) && PtInRect(Item->Rect(), ScreenToClient(TPoint{S.X, S.Y}));
    // A press on the button itself may reach the edit after this (when the popup lost the
    // activation to it rather than taking the press under its capture): it opens nothing.
    if (Item != nullptr) Item->SetTag(0);
    FClosedByButton = OverItem;
    FClosedAt = GetTickCount64();
    CloseOpenForm();
}

void TPelluxDatetimePicker::Picked(TQvDateTimePickerForm* Form) {
    const TDateTime Value = Form->DateTime();
    FCheckText = false;
    if (!Survives([&] { SetValue(Value); })) return;
    FCheckText = true;
    Fire(OnPickDone);
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxDatetimePicker() {
    RegisterEnum<TQvDateTimeKind>(u"TQvDateTimeKind", {u"tkDateTime", u"tkDate"});
    using T = TPelluxDatetimePicker;
    auto B = RegisterClass<T, TPelluxPngEdit>(u"TPelluxDatetimePicker");
    // A new picker shows the clock's date and time, which no default can state.
    B.Default(u"ReadOnly", true)
        .NoDefault(u"Text")
        .Prop(u"Kind", &T::Kind, &T::SetKind, tkDateTime)
        .Prop(u"Format", &T::Format, &T::SetFormat, String())
        .Prop(u"DefineMinuteText", &T::DefineMinuteText, &T::SetDefineMinuteText, String(u"分钟"))
        .Prop(u"DefineSecondsText", &T::DefineSecondsText, &T::SetDefineSecondsText, String(u"秒钟"))
        .Prop(u"DefineHourText", &T::DefineHourText, &T::SetDefineHourText, String(u"小时"))
        .Prop(u"MaxDate", &T::MaxDate, &T::SetMaxDate, 0.0)
        .Prop(u"MinDate", &T::MinDate, &T::SetMinDate, 0.0)
        .Prop(u"DefineTimeText", &T::DefineTimeText, &T::SetDefineTimeText, String(u"时间"))
        .Prop(u"DefineClearText", &T::DefineClearText, &T::SetDefineClearText, String(u"清空"))
        .Prop(u"DefineOKText", &T::DefineOKText, &T::SetDefineOKText, String(u"确认"))
        .Prop(u"DefineTodayText", &T::DefineTodayText, &T::SetDefineTodayText, String(u"今天"))
        .Prop(u"AutoClose", &T::AutoClose, &T::SetAutoClose, true);
    static const char16_t* const WeekNames[7] = {u"DefineSuText", u"DefineMoText", u"DefineTuText",
                                                 u"DefineWeText", u"DefineThText", u"DefineFrText",
                                                 u"DefineSaText"};
    static const char16_t* const WeekDefaults[7] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    for (int I = 0; I < 7; ++I)
        B.Prop(
            WeekNames[I], [I](T* P) { return P->DefineWeekText(I); },
            [I](T* P, const String& V) { P->SetDefineWeekText(I, V); }, String(WeekDefaults[I]));
}
