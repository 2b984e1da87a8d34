#pragma once
// TPelluxDatetimePicker: a read-only skinned edit showing a date, or a date and a time,
// with a calendar button at its right end. The button opens the picker's popup
// (TQvDateTimePickerForm) under the edit; a picked value comes back as the edit's text.
// The text is read back into the value whenever the value is read or the edit loses the
// focus: with a Format, a text that does not parse is ignored; without one, it shows a
// warning and the value becomes now.
//
// Kept on purpose (docs/decisions.md, "Calendar, time box and date-time
// picker"): a picked value carries one millisecond; OnChange is silent for the first two
// regenerations of the text (those of creation).

#include <array>

#include "controls/frmQvDateTimePicker.h"
#include "controls/uPelluxEdit.h"

class TPelluxDatetimePicker : public TPelluxPngEdit {
public:
    explicit TPelluxDatetimePicker(TComponent* AOwner);
    ~TPelluxDatetimePicker() override;

    TQvDateTimeKind Kind() const { return FKind; }
    void SetKind(TQvDateTimeKind Value);
    // A date-time pattern for the text; empty: the short date (and the long time).
    const String& Format() const { return FFormat; }
    void SetFormat(const String& Value);
    // The whole days of Date and the time of day of Time, after reading the text back.
    TDateTime DateTime();
    void SetDateTime(TDateTime Value);
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value);
    TDateTime Time() const { return FTime; }
    void SetTime(TDateTime Value);
    // The range the popup's calendar keeps to; the picker itself does not clamp. Raises as
    // the calendar does for a minimum above the maximum or the other way round.
    TDateTime MinDate() const { return FMinDate; }
    void SetMinDate(TDateTime Value);
    TDateTime MaxDate() const { return FMaxDate; }
    void SetMaxDate(TDateTime Value);
    // A click on a day accepts it at once.
    bool AutoClose() const { return FAutoClose; }
    void SetAutoClose(bool Value) { FAutoClose = Value; }

    // ---- the popup's texts ----
    const String& DefineHourText() const { return FHourText; }
    void SetDefineHourText(const String& Value) { FHourText = Value; }
    const String& DefineMinuteText() const { return FMinuteText; }
    void SetDefineMinuteText(const String& Value) { FMinuteText = Value; }
    const String& DefineSecondsText() const { return FSecondsText; }
    void SetDefineSecondsText(const String& Value) { FSecondsText = Value; }
    const String& DefineTimeText() const { return FDefineTextTime; }
    void SetDefineTimeText(const String& Value) { FDefineTextTime = Value; }
    const String& DefineClearText() const { return FDefineTextClear; }
    void SetDefineClearText(const String& Value) { FDefineTextClear = Value; }
    const String& DefineOKText() const { return FDefineTextOK; }
    void SetDefineOKText(const String& Value) { FDefineTextOK = Value; }
    const String& DefineTodayText() const { return FDefineTextToday; }
    void SetDefineTodayText(const String& Value) { FDefineTextToday = Value; }
    // The weekday names, 0 = Sunday.
    const String& DefineWeekText(int Day) const { return FWeekTexts[Day]; }
    void SetDefineWeekText(int Day, const String& Value) { FWeekTexts[Day] = Value; }

    // Opens the popup as the calendar button does (nothing while it is open).
    void DropDown();
    // The calendar button.
    TQvEditItem* CalendarItem() const;
    // This picker's popup while it is open, else nullptr.
    TQvDateTimePickerForm* Popup() const;
    // How often the text was made from the value.
    int64_t ChangedCount() const { return FChangedCount; }

    // Silent for the first two regenerations of the text.
    void Change() override;

    // A value was picked in the popup.
    TNotifyEvent OnPickDone;

protected:
    // The text from the value.
    virtual void UpdateText();
    // The value from the text (while reading it back is on and the text is not blank).
    virtual void ParseText();

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoExit() override;

private:
    // The text the value shows as.
    String ValueText() const;
    void OpenPopup();
    // The popup's outside click (or its end): the popup closes.
    void PopupEnded();
    void Picked(TQvDateTimePickerForm* Form);
    void SetValue(TDateTime Value);

    TQvDateTimeKind FKind = tkDateTime;
    String FFormat;
    String FMinuteText = u"分钟";
    String FSecondsText = u"秒钟";
    String FHourText = u"小时";
    TDateTime FDate = 0;
    TDateTime FMaxDate = 0;
    TDateTime FMinDate = 0;
    TDateTime FTime = 0;
    String FDefineTextTime = u"时间";
    String FDefineTextClear = u"清空";
    String FDefineTextOK = u"确认";
    String FDefineTextToday = u"今天";
    bool FCheckText = true;
    // Set while the text is being read back (its warning may be up).
    bool FParsing = false;
    bool FAutoClose = true;
    int64_t FChangedCount = 0;
    // The popup was closed by a press on the calendar button, at that tick.
    bool FClosedByButton = false;
    uint64_t FClosedAt = 0;
    std::array<String, 7> FWeekTexts{u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
};

// Registers the picker with its stored properties. Calling it again does nothing.
void RegisterPelluxDatetimePicker();
