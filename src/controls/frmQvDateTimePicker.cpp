/*
 * Builds and runs the date-time picker popup. The constructor lays out the year and month
 * steppers, the calendar, the time row and the action buttons, then wires their events. The
 * calendar holds the date: its change event refreshes the year and month labels, and DateTime
 * reads the date back from it and the time from the three time labels' captions. One hidden edit
 * is reused for typing a year or a month, with its Tag recording which one (0 when none is open).
 * One time grid at a time is created over the calendar for the clicked time label. Accept calls
 * OnSelected and stops the menu-like dialog only if the form is still alive afterwards.
 */
#include "controls/frmQvDateTimePicker.h"

#include <algorithm>

#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uQvLikeMenuDlg.h"
#include "framework/uQvApplication.h"
#include "platform/uQvStrUtils.h"

namespace {

constexpr TColor Frame = 13027014;
constexpr TColor ButtonFace = 16185078;
constexpr TColor ButtonPressed = 14326102;
constexpr TColor Ink = 0x333333;

// A button framed on all four sides that cannot take the focus and uses its parent's font; the
// three colours are for rest, press and hover.
TPelluxColorButton* FlatButton(TWinControl* Parent, int X, int Y, int W, int H, const String& Caption) {
    auto* B = Make<TPelluxColorButton>(Parent, Bounds(X, Y, W, H));
    B->SetCaption(Caption);
    B->SetNormalColor(ButtonFace);
    B->SetPressedColor(ButtonPressed);
    B->SetHotColor(clWhite);
    B->SetBorderColor(Frame);
    B->SetBorderSides({sdLeft, sdTop, sdRight, sdBottom});
    B->SetCanFocused(false);
    B->SetParentFont(true);
    return B;
}

// A white panel framed on Sides, holding a label that fills it.
TPelluxPanel* FramedPanel(TWinControl* Parent, const TRect& R, TSides Sides) {
    auto* P = Make<TPelluxPanel>(Parent, R);
    P->SetAlpha(255);
    P->SetColor(clWhite);
    P->SetDoubleBorder(false);
    P->SetBorderColor(Frame);
    P->SetBorderSides(Sides);
    P->SetParentFont(true);
    return P;
}

// A transparent, borderless label centred both ways in R. Clickable only turns the cursor into a
// hand; the caller wires the click itself.
TPelluxLabel* FillLabel(TWinControl* Parent, const TRect& R, const String& Caption, bool Clickable) {
    auto* L = Make<TPelluxLabel>(Parent, R);
    L->SetAutoSize(false);
    // Placed again: while it sized itself to its empty caption it shrank.
    L->SetBoundsRect(R);
    L->SetParentFont(true);
    L->SetAlpha(0);
    L->SetBorderSides({});
    L->SetAlignmentHorizontal(taCenter);
    L->SetAlignmentVertical(taVerticalCenter);
    L->SetCaption(Caption);
    if (Clickable) L->SetCursor(crHandPoint);
    return L;
}

// Pads to at least two digits: 7 gives "07" and 12 gives "12", while a three-digit value keeps all
// of its digits.
String TwoDigits(int Value) {
    return Format(u"%.2d", {Value});
}

}  // namespace

// ShowYearMonth runs last because it reads the calendar and the labels that BuildLayout creates.
// The menu dialog is made after the layout and is owned by the form.
TQvDateTimePickerForm::TQvDateTimePickerForm(TComponent* AOwner) : TForm(AOwner) {
    SetBorderStyle(bsNone);
    SetBorderIcons({});
    SetFormStyle(fsStayOnTop);
    SetColor(clWhite);
    SetClientWidth(248);
    SetClientHeight(232);
    // Its controls take the form's font: the picker gives it its face.
    Font()->SetSize(9);
    Font()->SetColor(Ink);
    BuildLayout();
    FMenuDlg = new TQvLikeMenuDlg(this);
    FMenuDlg->SetName(u"QvLikeMenuDlg1");
    ShowYearMonth();
}

TQvDateTimePickerForm::~TQvDateTimePickerForm() = default;

// Replaces the window style outright with a popup that clips its children. The tool-window style
// keeps it off the taskbar. The class keeps CS_SAVEBITS and has CS_DROPSHADOW cleared.
void TQvDateTimePickerForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    Params.Style = WS_POPUP | WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
    Params.ClassStyle = (Params.ClassStyle | CS_SAVEBITS) & ~static_cast<UINT>(CS_DROPSHADOW);
}

// Top row: year stepper from 8 to 111 and month stepper from 160 to 240. Each is a < button, a
// label in a panel framed top and bottom, and a > button, so the buttons' borders close the
// panel's sides. The calendar sits below at y 38 and the bottom row at y 201.
void TQvDateTimePickerForm::BuildLayout() {
    FPnl5 = FramedPanel(this, Bounds(0, 0, 248, 232), {sdLeft, sdTop, sdRight, sdBottom});
    FPnl5->SetAlign(alClient);
    FBtnDecYear = FlatButton(FPnl5, 8, 8, 20, 25, u"<");
    FPnl1 = FramedPanel(FPnl5, Bounds(28, 8, 63, 25), {sdTop, sdBottom});
    // At y 1 and 23 high inside the 25-high panel, the label leaves the panel's top and bottom
    // frame lines visible.
    FLblYear = FillLabel(FPnl1, Bounds(0, 1, 63, 23), String(), true);
    FBtnAddYear = FlatButton(FPnl5, 91, 8, 20, 25, u">");
    FBtnDecMonth = FlatButton(FPnl5, 160, 8, 20, 25, u"<");
    FPnl2 = FramedPanel(FPnl5, Bounds(180, 8, 40, 25), {sdTop, sdBottom});
    FLblMonth = FillLabel(FPnl2, Bounds(0, 1, 40, 23), String(), true);
    FBtnAddMonth = FlatButton(FPnl5, 220, 8, 20, 25, u">");
    FCalendar = Make<TPelluxCalendar>(FPnl5, Bounds(8, 38, 232, 157));
    FCalendar->SetParentFont(true);
    FCalendar->SetHeaderColor(ButtonFace);
    FCalendar->SetHeaderHeight(24);
    BuildTimeRow();
    // Each button starts one pixel before the previous one ends (131+37=168, 167+37=204), so
    // neighbouring borders share one line. The last ends at 240, flush with the calendar's right
    // edge (8+232).
    FBtnClear = FlatButton(FPnl5, 131, 201, 37, 23, u"清空");
    FBtnToday = FlatButton(FPnl5, 167, 201, 37, 23, u"今天");
    FBtnOK = FlatButton(FPnl5, 203, 201, 37, 23, u"确认");

    // One hidden edit serves both the year entry and the month entry; BeginEntry moves and sizes
    // it over the label being edited.
    FEdit = Make<TPelluxEdit>(FPnl5, Bounds(0, 0, 50, 16));
    FEdit->SetVisible(false);
    FEdit->SetBorderVisible(false);
    FEdit->SetDisableIME(true);
    // Pasted text as well as typed: a whole number or nothing.
    FEdit->SetTextKind(tkNumInt);
    FEdit->Font()->SetSize(9);

    // The form does no wrapping of its own: stepping back from month 1 passes 0 to SetMonth, and
    // stepping on from month 12 passes 13.
    FBtnDecYear->OnClick = [this](TObject*) { FCalendar->SetYear(FCalendar->Year() - 1); };
    FBtnAddYear->OnClick = [this](TObject*) { FCalendar->SetYear(FCalendar->Year() + 1); };
    FBtnDecMonth->OnClick = [this](TObject*) { FCalendar->SetMonth(FCalendar->Month() - 1); };
    FBtnAddMonth->OnClick = [this](TObject*) { FCalendar->SetMonth(FCalendar->Month() + 1); };
    // The year and month labels follow the calendar through this event, so the steppers and the
    // typed entry never write the labels directly.
    FCalendar->OnChanged = [this](TObject*) { ShowYearMonth(); };
    FCalendar->OnCellClick = [this](TObject*, const TDayCell& Cell) { DayClicked(Cell); };
    FLblYear->OnClick = [this](TObject*) { BeginEntry(1); };
    FLblMonth->OnClick = [this](TObject*) { BeginEntry(2); };
    // Clear zeroes only the three time labels; the calendar's date stays as it is.
    FBtnClear->OnClick = [this](TObject*) {
        for (TPelluxLabel* L : FTimeLabels) L->SetCaption(u"00");
    };
    // Today changes only the calendar; the time labels are not touched.
    FBtnToday->OnClick = [this](TObject*) { FCalendar->SetDate(Now()); };
    FBtnOK->OnClick = [this](TObject*) { Accept(); };
    // Key 8 is Backspace; any other non-digit character is swallowed by setting Key to 0.
    FEdit->OnKeyPress = [](TObject*, Char& Key) {
        // Digits and the editing keys; Enter and Esc end the entry in OnKeyDown.
        if ((Key < u'0' || Key > u'9') && Key != 8) Key = 0;
    };
    FEdit->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_RETURN || Key == VK_ESCAPE) EndEntry();
    };
    // Losing the focus also ends the entry, so a click elsewhere commits the typed value.
    // EndEntry's Tag check makes a second call, after Enter or Esc has already ended the entry,
    // return at once.
    FEdit->OnExit = [this](TObject*) { EndEntry(); };
}

// The caption panel has no frame. The framed time panel starts at 41, overlapping the caption's
// 8..44 span by three pixels.
void TQvDateTimePickerForm::BuildTimeRow() {
    FPnl4 = FramedPanel(FPnl5, Bounds(8, 201, 36, 23), {});
    FLblTime = FillLabel(FPnl4, Bounds(0, 0, 36, 23), u"时间", false);
    FPnlTime = FramedPanel(FPnl5, Bounds(41, 201, 84, 23), {sdLeft, sdTop, sdRight, sdBottom});
    // hh : mm : ss, the numbers 22 pixels wide and the colons 9 between them.
    for (int I = 0; I < 3; ++I) {
        FTimeLabels[I] = FillLabel(FPnlTime, Bounds(1 + I * 28, 1, 26, 21), u"00", true);
        FTimeLabels[I]->SetTag(I);
        FTimeLabels[I]->OnClick = [this, I](TObject*) { OpenTimeBox(I); };
        if (I < 2) FillLabel(FPnlTime, Bounds(27 + I * 28, 1, 2, 21), u":", false);
    }
}

// ---- values ---------------------------------------------------------------------------

void TQvDateTimePickerForm::SetKind(TQvDateTimeKind Value) {
    // Only shows or hides the time row. The captions stay as they are, but DateTime ignores them
    // and SetDateTime stops updating them while the kind is tkDate.
    FKind = Value;
    FPnl4->SetVisible(Value == tkDateTime);
    FPnlTime->SetVisible(Value == tkDateTime);
}

// An unreadable caption counts as 0. A failed encode leaves D or T at 0, so an invalid focus day
// yields only the time and an hour above 23 yields only the date. The time is encoded with 1 ms,
// so 10:30:00 comes back as 10:30:00.001.
TDateTime TQvDateTimePickerForm::DateTime() const {
    int Time[3] = {0, 0, 0};
    if (FKind == tkDateTime)
        for (int I = 0; I < 3; ++I) Time[I] = StrToIntDef(FTimeLabels[I]->Caption(), 0);
    TDateTime D = 0, T = 0;
    TryEncodeDate(FCalendar->Year(), FCalendar->Month(), FCalendar->FocusDay(), D);
    TryEncodeTime(Time[0], Time[1], Time[2], 1, T);
    return D + T;
}

void TQvDateTimePickerForm::SetDateTime(TDateTime Value) {
    // The calendar gets the whole value. Under tkDate the labels keep their old time; otherwise
    // DecodeTime's milliseconds are dropped.
    FCalendar->SetDate(Value);
    if (FKind != tkDateTime) return;
    int H, M, S, Ms;
    DecodeTime(Value, H, M, S, Ms);
    const int Parts[3] = {H, M, S};
    for (int I = 0; I < 3; ++I) FTimeLabels[I]->SetCaption(TwoDigits(Parts[I]));
}

TDateTime TQvDateTimePickerForm::MaxDate() const {
    return FCalendar->MaxDate();
}
void TQvDateTimePickerForm::SetMaxDate(TDateTime Value) {
    FCalendar->SetMaxDate(Value);
}
TDateTime TQvDateTimePickerForm::MinDate() const {
    return FCalendar->MinDate();
}
void TQvDateTimePickerForm::SetMinDate(TDateTime Value) {
    FCalendar->SetMinDate(Value);
}

String TQvDateTimePickerForm::TextClear() const {
    return FBtnClear->Caption();
}
void TQvDateTimePickerForm::SetTextClear(const String& Value) {
    FBtnClear->SetCaption(Value);
}
String TQvDateTimePickerForm::TextToday() const {
    return FBtnToday->Caption();
}
void TQvDateTimePickerForm::SetTextToday(const String& Value) {
    FBtnToday->SetCaption(Value);
}
String TQvDateTimePickerForm::TextOK() const {
    return FBtnOK->Caption();
}
void TQvDateTimePickerForm::SetTextOK(const String& Value) {
    FBtnOK->SetCaption(Value);
}
String TQvDateTimePickerForm::TextTime() const {
    return FLblTime->Caption();
}
void TQvDateTimePickerForm::SetTextTime(const String& Value) {
    FLblTime->SetCaption(Value);
}
const String& TQvDateTimePickerForm::WeekText(int Day) const {
    return FCalendar->WeekText(Day);
}
void TQvDateTimePickerForm::SetWeekText(int Day, const String& Value) {
    FCalendar->SetWeekText(Day, Value);
}

void TQvDateTimePickerForm::ShowYearMonth() {
    // Plain numbers with no padding: month 3 shows as "3".
    FLblYear->SetCaption(IntToStr(FCalendar->Year()));
    FLblMonth->SetCaption(IntToStr(FCalendar->Month()));
}

// ---- actions --------------------------------------------------------------------------

void TQvDateTimePickerForm::DayClicked(const TDayCell& Cell) {
    // A neighbour month's day: the labels name its month while the grid stays.
    if (!Cell.IsValidDayOfMonth) ShowYearMonth();
    // With AutoClose off, a day click does not accept; only OK does.
    if (FAutoClose) Accept();
}

void TQvDateTimePickerForm::Accept() {
    // The alive check is taken before OnSelected because the handler may free the form; FMenuDlg
    // is touched only if the form survived.
    const TQvAliveCheck Alive = AliveCheck();
    if (OnSelected) OnSelected(this);
    if (Alive.Alive()) FMenuDlg->Stop();
}

void TQvDateTimePickerForm::BeginEntry(int Which) {
    // The edit and Host share the outer panel, so Host's Left and Top are the right origin. With a
    // 50 x 16 edit, the year panel (63 x 25 at 28,8) gives W = min(50, 61) = 50 at 34,12. The
    // month panel (40 wide at 180) gives W = min(50, 38) = 38 at x 181.
    TPelluxPanel* Host = Which == 1 ? FPnl1 : FPnl2;
    // Tag 1 or 2 marks an open entry for EndEntry, and MaxLength 4 or 2 bounds the digits typed.
    FEdit->SetTag(Which);
    FEdit->SetText(Which == 1 ? FLblYear->Caption() : FLblMonth->Caption());
    FEdit->SetMaxLength(Which == 1 ? 4 : 2);
    // Centred over the panel's label, as wide as the panel allows.
    const int W = std::min(FEdit->Width(), Host->Width() - 2);
    const int H = FEdit->Height();
    FEdit->SetBounds(Host->Left() + (Host->Width() - W) / 2, Host->Top() + (Host->Height() - H) / 2, W, H);
    FEdit->SetVisible(true);
    FEdit->BringToFront();
    // Focus comes first and then SelectAll, so the first key typed replaces the shown number.
    FEdit->SetFocus();
    FEdit->SelectAll();
}

void TQvDateTimePickerForm::EndEntry() {
    const int Which = static_cast<int>(FEdit->Tag());
    if (Which == 0) return;
    // The Tag is cleared before anything else, so a second call, for example from OnExit as the
    // edit hides, returns at once. Blank or non-numeric text becomes -1 and is dropped.
    FEdit->SetTag(0);
    const int Value = StrToIntDef(Trim(FEdit->Text()), -1);
    // A year that cannot be a date and a month outside 1..12 change nothing.
    if (Which == 1 && Value >= 1 && Value <= 9999) FCalendar->SetYear(Value);
    if (Which == 2 && Value >= 1 && Value <= 12) FCalendar->SetMonth(Value);
    FEdit->SetVisible(false);
}

void TQvDateTimePickerForm::OpenTimeBox(int Index) {
    // Only one grid is kept: the previous one is deleted before the new one is made, and FTimeBox
    // holds the new one.
    delete FTimeBox;
    // It takes the form's scale as it joins it; its place follows.
    FTimeBox = Make<TPelluxTimeBox>(FPnl5, Bounds(0, 0, 128, 128));
    // Index 0, 1 or 2 is cast straight to the box kind.
    FTimeBox->SetKind(static_cast<TQvBoxKind>(Index));
    FTimeBox->SetTextHour(FTextHour);
    FTimeBox->SetTextMinute(FTextMinute);
    FTimeBox->SetTextSecond(FTextSecond);
    // The grid starts on the label's current number; an unreadable caption gives 0.
    FTimeBox->SetFocusNum(StrToIntDef(FTimeLabels[Index]->Caption(), 0));
    const TRect C = FCalendar->BoundsRect();
    // Down to a pixel below the time row's top edge: the hour grid small at the left, the
    // others as wide as the calendar.
    const int Bottom = FPnlTime->Top() + 1;
    // The hour grid is 127 x 125 at 96 dpi and scales with the form's PPI (254 x 250 at 192 dpi).
    // Its bottom sits at the time row's top plus one.
    const int Scale = CurrentPPI();
    if (Index == 0) {
        const int W = MulDiv(127, Scale, 96), H = MulDiv(125, Scale, 96);
        FTimeBox->SetBounds(C.Left, Bottom - H, W, H);
    } else {
        // Minute and second grids cover the calendar from its top down to that line. Unscaled,
        // with the calendar at y 38 and the time panel at 201, that is 232 x 164.
        FTimeBox->SetBounds(C.Left, C.Top, C.Width(), Bottom - C.Top);
    }
    TPelluxLabel* Target = FTimeLabels[Index];
    // The lambda captures the label rather than the index, so a pick writes back to the label the
    // grid was opened for.
    FTimeBox->OnCellClick = [Target](TObject*, const TQvNumCell& Cell) {
        Target->SetCaption(TwoDigits(Cell.Num));
    };
    FTimeBox->BringToFront();
}

// ---- showing --------------------------------------------------------------------------

void TQvDateTimePickerForm::DoShow() {
    // The position is corrected before the base raises the show event, so that event sees the
    // corrected bounds.
    FitToWorkArea();
    TForm::DoShow();
}

// Only the right and bottom edges are checked: a 248-wide form at X 1800, on a work area ending at
// 1920, moves to X 1672. Overflow past the left or top is left alone. SetBounds runs only when a
// coordinate changed.
void TQvDateTimePickerForm::FitToWorkArea() {
    const TMonitor* M = Monitor();
    if (M == nullptr) return;
    const TRect Work = M->WorkareaRect();
    int X = Left(), Y = Top();
    if (X + Width() > Work.Right) X = Work.Right - Width();
    if (Y + Height() > Work.Bottom) Y = Work.Bottom - Height();
    if (X != Left() || Y != Top()) SetBounds(X, Y, Width(), Height());
}
