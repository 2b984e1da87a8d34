#pragma once
// TPelluxCalendar: one month as a 7 x 6 grid of day cells under a row of weekday names,
// Sunday first. The selected day is filled, the hovered one half so; days of the
// neighbouring months are grey and days outside an optional range lighter still, and
// those cannot be hovered or picked. A press on a day selects it (a neighbour month's day
// too, while the grid keeps showing its month) and raises OnCellClick.
//
// Departures (docs/decisions.md, "Calendar, time box and date-time picker"): Year and Month
// refuse only a month that lies wholly outside the range and then bring the focus day into
// it; a focus day beyond the target month's length becomes its last day; years stay
// within 1..9999.

#include <array>
#include <functional>

#include "controls/uPelluxPanel.h"
#include "platform/uQvDateTime.h"

// One cell of the grid.
struct TDayCell {
    String Text;
    TRect Rect{};
    TDateTime Date = 0;
    // The cell belongs to the shown month.
    bool IsValidDayOfMonth = false;
    // Outside the date range: drawn lighter, never hovered or picked.
    bool Disabled = false;
    int Tag = 0;
};
// Indexed [column 0..6][row 0..5]; column 0 is Sunday.
using TDayCells = std::array<std::array<TDayCell, 6>, 7>;
using TCellClickEvent = std::function<void(TObject* Sender, const TDayCell& Data)>;
using TDrawCellEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TDayCell& Data)>;

class TPelluxCalendar : public TPelluxCustomPanel {
public:
    explicit TPelluxCalendar(TComponent* AOwner);
    ~TPelluxCalendar() override;

    // ---- the month shown and the selected day ----
    int Year() const { return FYear; }
    // Refused outside 1..9999 and when the month reached lies wholly outside the range.
    void SetYear(int Value);
    int Month() const { return FMonth; }
    // 1..12; 0 is December of the year before and 13 January of the next. Refused when
    // the month reached lies wholly outside the range.
    void SetMonth(int Value);
    int FocusDay() const { return FFocusDay; }
    // A day the shown month lacks becomes 1; refused when the date leaves the range.
    void SetFocusDay(int Value);
    // The selected date (Year, Month, FocusDay).
    TDateTime Date() const;
    // Shows and selects the day of Value.
    void SetDate(TDateTime Value);
    // Shows the month of today; the focus day stays (within the month's length).
    void GoToday();

    // ---- the range (0: no bound) ----
    TDateTime MinDate() const { return FMinDate; }
    // Raises EQvError "Date exceeds maximum of %s" above a set maximum; moves a selected
    // date below the new minimum onto it.
    void SetMinDate(TDateTime Value);
    TDateTime MaxDate() const { return FMaxDate; }
    // Raises EQvError "Date is less than minimum of %s" below a set minimum.
    void SetMaxDate(TDateTime Value);

    // ---- looks ----
    // Text colour of the Sunday and Saturday columns.
    TColor HolidayTextColor() const { return FHolidayTextColor; }
    void SetHolidayTextColor(TColor Value) { Change(FHolidayTextColor, Value); }
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { Change(FHeaderColor, Value); }
    // Face, colour and style of the weekday names; painted one point above Font's size.
    TFont* HeaderFont() const { return FHeaderFont.get(); }
    void SetHeaderFont(const TFont* Value) { FHeaderFont->Assign(Value); }
    // Face, colour and style of the day numbers; painted at Font's size.
    TFont* CellFont() const { return FCellFont.get(); }
    void SetCellFont(const TFont* Value) { FCellFont->Assign(Value); }
    // Left and top inset of the grid.
    int Padding() const { return FPadding; }
    void SetPadding(int Value);
    // At 96 pixels per inch.
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value);
    TColor CellColor() const { return FCellColor; }
    void SetCellColor(TColor Value) { Change(FCellColor, Value); }
    // The selected day's fill; at half opacity the hovered day's.
    TColor CellFocusColor() const { return FCellFocusColor; }
    void SetCellFocusColor(TColor Value) { Change(FCellFocusColor, Value); }
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value) { Change(FFrameColor, Value); }
    // The weekday names, 0 = Sunday.
    const String& WeekText(int Day) const { return FWeekTexts[Day]; }
    void SetWeekText(int Day, const String& Value) { Change(FWeekTexts[Day], Value); }
    const String& TextSu() const { return FWeekTexts[0]; }
    void SetTextSu(const String& Value) { SetWeekText(0, Value); }
    const String& TextMo() const { return FWeekTexts[1]; }
    void SetTextMo(const String& Value) { SetWeekText(1, Value); }
    const String& TextTu() const { return FWeekTexts[2]; }
    void SetTextTu(const String& Value) { SetWeekText(2, Value); }
    const String& TextWe() const { return FWeekTexts[3]; }
    void SetTextWe(const String& Value) { SetWeekText(3, Value); }
    const String& TextTh() const { return FWeekTexts[4]; }
    void SetTextTh(const String& Value) { SetWeekText(4, Value); }
    const String& TextFr() const { return FWeekTexts[5]; }
    void SetTextFr(const String& Value) { SetWeekText(5, Value); }
    const String& TextSa() const { return FWeekTexts[6]; }
    void SetTextSa(const String& Value) { SetWeekText(6, Value); }

    // ---- the grid as last built ----
    const TDayCells& DayCells() const { return FDayCells; }
    // 5 or 6: the rows the month needs (six are always laid out).
    int RowCount() const { return FRowCount; }
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    TRect HeaderRect() const { return FHeaderRect; }
    // The hovered cell, nullptr for none.
    const TDayCell* HotCell() const;

    TCellClickEvent OnCellClick;
    // After each cell is painted.
    TDrawCellEvent OnCellDrawing;
    // After the cells were filled for another month or range.
    TNotifyEvent OnChanged;

protected:
    void DrawSkin(TSurface32* Buffer) override;
    int PressPartAt(int X, int Y) const override;
    void PressChanged() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void ScaledForPPI(int NewPPI) override;

private:
    // Shows Year/Month with FocusDay selected, fills the cells and raises OnChanged.
    void Show(int Year, int Month, int Day);
    // Dates, texts and states of the cells for the shown month and the range.
    void FillCells();
    // Rectangles of the header and the cells for the current size.
    void LayoutCells();
    // The focus day for (Year, Month) kept within the range; false when that month lies
    // wholly outside it.
    bool FitToRange(int Year, int Month, int& Day) const;
    void PaintHeader(TSurface32* Buffer);
    // False when a drawing handler freed the calendar.
    bool PaintCells(TSurface32* Buffer);

    int FYear = 0;
    int FMonth = 0;
    int FFocusDay = 0;
    int FRowCount = 5;
    // The first day of the month the grid shows.
    TDateTime FShownFirst = 0;
    TColor FHolidayTextColor = 0;
    TRect FHeaderRect{};
    TColor FHeaderColor = 16185078;
    std::unique_ptr<TFont> FHeaderFont;
    int FPadding = 0;
    int FHeaderHeight = 24;
    TDayCells FDayCells{};
    TColor FCellColor = 0xFFFFFF;
    TColor FCellFocusColor = 14935011;
    std::unique_ptr<TFont> FCellFont;
    // The hovered cell as column * 6 + row, -1 for none.
    int FHotCell = -1;
    int FCellWidth = 0;
    int FCellHeight = 0;
    TColor FFrameColor = 13027014;
    TDateTime FMaxDate = 0;
    TDateTime FMinDate = 0;
    // Whole-day parts of the range (0: no bound).
    TDateTime FTruncMin = 0;
    TDateTime FTruncMax = 0;
    std::array<String, 7> FWeekTexts{u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
};

// Registers the calendar with its stored properties. Calling it again does nothing.
void RegisterPelluxCalendar();
