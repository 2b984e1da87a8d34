#pragma once
// TQvDateTimePickerForm: the date-time picker's popup. A borderless stay-on-top window
// with a month calendar, buttons and typed entry for the year and the month, the time as
// hour : minute : second labels that each open a time grid, and the Clear, Today and OK
// buttons. A click outside it is reported through its menu-like dialog; OK (or a day
// with AutoClose) raises OnSelected and then ends the dialog the same way.

#include "controls/uPelluxCalendar.h"
#include "controls/uPelluxTimeBox.h"
#include "framework/uQvForms.h"

class TPelluxColorButton;
class TPelluxEdit;
class TPelluxLabel;
class TPelluxPanel;
class TQvLikeMenuDlg;

enum TQvDateTimeKind { tkDateTime, tkDate };

class TQvDateTimePickerForm : public TForm {
public:
    explicit TQvDateTimePickerForm(TComponent* AOwner);
    ~TQvDateTimePickerForm() override;

    // A click on a day accepts it at once.
    bool AutoClose() const { return FAutoClose; }
    void SetAutoClose(bool Value) { FAutoClose = Value; }
    // tkDate hides the time row.
    TQvDateTimeKind Kind() const { return FKind; }
    void SetKind(TQvDateTimeKind Value);
    // The shown year and month, the calendar's focus day, the time labels (midnight for
    // tkDate) and one millisecond.
    TDateTime DateTime() const;
    void SetDateTime(TDateTime Value);
    TDateTime MaxDate() const;
    void SetMaxDate(TDateTime Value);
    TDateTime MinDate() const;
    void SetMinDate(TDateTime Value);

    const String& TextHour() const { return FTextHour; }
    void SetTextHour(const String& Value) { FTextHour = Value; }
    const String& TextMinute() const { return FTextMinute; }
    void SetTextMinute(const String& Value) { FTextMinute = Value; }
    const String& TextSecond() const { return FTextSecond; }
    void SetTextSecond(const String& Value) { FTextSecond = Value; }
    String TextClear() const;
    void SetTextClear(const String& Value);
    String TextToday() const;
    void SetTextToday(const String& Value);
    String TextOK() const;
    void SetTextOK(const String& Value);
    String TextTime() const;
    void SetTextTime(const String& Value);
    // The weekday names, 0 = Sunday (the calendar's).
    const String& WeekText(int Day) const;
    void SetWeekText(int Day, const String& Value);

    // ---- its controls (tests and the gallery reach them) ----
    TPelluxCalendar* Calendar() const { return FCalendar; }
    TPelluxLabel* YearLabel() const { return FLblYear; }
    TPelluxLabel* MonthLabel() const { return FLblMonth; }
    // 0 hour, 1 minute, 2 second.
    TPelluxLabel* TimeLabel(int Index) const { return FTimeLabels[Index]; }
    TPelluxColorButton* YearButton(bool Next) const { return Next ? FBtnAddYear : FBtnDecYear; }
    TPelluxColorButton* MonthButton(bool Next) const { return Next ? FBtnAddMonth : FBtnDecMonth; }
    TPelluxColorButton* ClearButton() const { return FBtnClear; }
    TPelluxColorButton* TodayButton() const { return FBtnToday; }
    TPelluxColorButton* OKButton() const { return FBtnOK; }
    // The field a year or month is typed into (hidden while unused).
    TPelluxEdit* EntryEdit() const { return FEdit; }
    // The open time grid, nullptr when none was opened.
    TPelluxTimeBox* TimeBox() const { return FTimeBox; }
    TQvLikeMenuDlg* MenuDlg() const { return FMenuDlg; }

    // Opens the typed entry over the year (1) or the month (2) label.
    void BeginEntry(int Which);
    // Takes the typed number (a year 1..9999, a month 1..12) and hides the field.
    void EndEntry();
    // Opens a time grid for the hour (0), minute (1) or second (2) label.
    void OpenTimeBox(int Index);
    // Raises OnSelected, then ends the menu-like dialog (which closes the popup).
    void Accept();

    // The picked value is ready.
    TNotifyEvent OnSelected;

protected:
    void CreateParams(TCreateParams& Params) override;
    void DoShow() override;

private:
    void BuildLayout();
    void BuildTimeRow();
    void ShowYearMonth();
    void DayClicked(const TDayCell& Cell);
    // Moves the form up or left so that it ends inside its monitor's work area.
    void FitToWorkArea();

    TPelluxPanel* FPnl5 = nullptr;
    TPelluxColorButton* FBtnDecYear = nullptr;
    TPelluxColorButton* FBtnAddYear = nullptr;
    TPelluxColorButton* FBtnDecMonth = nullptr;
    TPelluxColorButton* FBtnAddMonth = nullptr;
    TPelluxPanel* FPnl1 = nullptr;
    TPelluxLabel* FLblYear = nullptr;
    TPelluxPanel* FPnl2 = nullptr;
    TPelluxLabel* FLblMonth = nullptr;
    TPelluxCalendar* FCalendar = nullptr;
    TPelluxPanel* FPnl4 = nullptr;
    TPelluxLabel* FLblTime = nullptr;
    TPelluxPanel* FPnlTime = nullptr;
    TPelluxLabel* FTimeLabels[3] = {};
    TPelluxColorButton* FBtnClear = nullptr;
    TPelluxColorButton* FBtnToday = nullptr;
    TPelluxColorButton* FBtnOK = nullptr;
    TQvLikeMenuDlg* FMenuDlg = nullptr;
    TPelluxEdit* FEdit = nullptr;
    TPelluxTimeBox* FTimeBox = nullptr;
    String FTextHour = u"小时";
    String FTextMinute = u"分钟";
    String FTextSecond = u"秒钟";
    TQvDateTimeKind FKind = tkDateTime;
    bool FAutoClose = true;
};
