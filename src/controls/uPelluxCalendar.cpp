/*
 * Shows one month as a Sunday-first grid of 7 by 6 day cells, keeps a selected date as year, month
 * and focus day, and limits that date to an optional whole-day range. Each change of month or
 * range picks a day (through FitToRange for year and month) and then calls Show, which refills the
 * cells with FillCells, repaints and raises OnChanged; SetFocusDay and a press on a cell only
 * repaint. LayoutCells places the rectangles from the size and reruns on resize, rescaling,
 * padding and header height. PressPartAt, HotCell and PaintCells share one cell index, column * 6
 * + row, and painting stops once a drawing handler frees the control.
 */
#include "controls/uPelluxCalendar.h"

#include <algorithm>

#include "draw/uPelluxDPI.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvStrUtils.h"

namespace {

constexpr int Columns = 7;
// Six rows are always filled and laid out; FRowCount only tells how many of them the month needs.
constexpr int Rows = 6;
constexpr UINT CentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The first and last day of a month as dates (the month is valid).
TDateTime FirstOf(int Year, int Month) {
    return EncodeDate(Year, Month, 1);
}
TDateTime LastOf(int Year, int Month) {
    return EncodeDate(Year, Month, DaysInAMonth(Year, Month));
}

// A whole-day bound of 0 means no bound, so neither test ever holds for it.
bool BelowMin(TDateTime Day, TDateTime TruncMin) {
    return TruncMin != 0 && Day < TruncMin;
}
bool AboveMax(TDateTime Day, TDateTime TruncMax) {
    return TruncMax != 0 && Day > TruncMax;
}

// The day of the month of a whole-day date, 0 outside the years 1..9999.
int DayNumber(TDateTime Date) {
    // Cells that spill past these years get 0 here, so FillCells leaves them blank and disabled.
    static const TDateTime Earliest = EncodeDate(1, 1, 1), Latest = EncodeDate(9999, 12, 31);
    if (Date < Earliest || Date > Latest) return 0;
    int Y, M, D;
    DecodeDate(Date, Y, M, D);
    return D;
}

}  // namespace

TPelluxCalendar::TPelluxCalendar(TComponent* AOwner)
    : TPelluxCustomPanel(AOwner),
      FHeaderFont(std::make_unique<TFont>()),
      FCellFont(std::make_unique<TFont>()) {
    FHeaderFont->SetSize(9);
    FHeaderFont->SetColor(clBlack);
    FCellFont->SetSize(8);
    FCellFont->SetColor(clBlack);
    // Changes made through HeaderFont or CellFont repaint through these handlers; the paint code
    // works on copies so that it does not fire them.
    const auto Repaint = [this](TObject*) { Invalidate(); };
    FHeaderFont->OnChange = Repaint;
    FCellFont->OnChange = Repaint;
    PressMachine().SetEntryPart(TQvPressMachine::NoPart);
    SetAlpha(0);
    SetDoubleBorder(false);
    int Y, M, D;
    // The control starts on today's month with today selected, and fills the cells at once so that
    // DayCells holds that month from the start.
    DecodeDate(Today(), Y, M, D);
    FYear = Y;
    FMonth = M;
    FFocusDay = D;
    SetBounds(Left(), Top(), 232, 157);
    FillCells();
}

TPelluxCalendar::~TPelluxCalendar() = default;

// ---- the month and the selected day ---------------------------------------------------

TDateTime TPelluxCalendar::Date() const {
    // D is preset to 0 for the case where TryEncodeDate reports failure.
    TDateTime D = 0;
    TryEncodeDate(FYear, FMonth, FFocusDay, D);
    return D;
}

bool TPelluxCalendar::FitToRange(int Year, int Month, int& Day) const {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return false;
    // A month is refused only when its last day is below the minimum or its first day above the
    // maximum; with a minimum of 15 March, February is refused but March is accepted.
    if (BelowMin(LastOf(Year, Month), FTruncMin) || AboveMax(FirstOf(Year, Month), FTruncMax)) return false;
    // A day past the month's length becomes its last day; for example 31 moving into April gives
    // 30.
    Day = std::clamp(Day, 1, DaysInAMonth(Year, Month));
    const TDateTime Chosen = EncodeDate(Year, Month, Day);
    int Y, M;
    // The month overlaps the range and Chosen lies inside the month, so a bound that Chosen
    // crosses lies in this month and only its day is taken; with a minimum of 15 March, day 10 of
    // March becomes 15.
    if (BelowMin(Chosen, FTruncMin)) DecodeDate(FTruncMin, Y, M, Day);
    if (AboveMax(Chosen, FTruncMax)) DecodeDate(FTruncMax, Y, M, Day);
    return true;
}

void TPelluxCalendar::Show(int Year, int Month, int Day) {
    // Show takes the fields as given: SetYear and SetMonth fit them with FitToRange first, and the
    // other callers pass a decoded date.
    FYear = Year;
    FMonth = Month;
    FFocusDay = Day;
    FillCells();
    Invalidate();
    Fire(OnChanged);
}

void TPelluxCalendar::SetYear(int Value) {
    int Day = FFocusDay;
    // Setting the shown year again does nothing and raises no event; a refused year leaves
    // everything as it was.
    if (Value == FYear || !FitToRange(Value, FMonth, Day)) return;
    Show(Value, FMonth, Day);
}

void TPelluxCalendar::SetMonth(int Value) {
    // Only 0..13 are accepted. For example 0 in January 2024 reaches December 2023, and 13 in
    // December 2024 reaches January 2025; a wrap to year 0 or 10000 is refused by FitToRange.
    if (Value < 0 || Value > 13) return;
    int Year = FYear, Month = Value;
    if (Month == 0) {
        Month = 12;
        --Year;
    } else if (Month == 13) {
        Month = 1;
        ++Year;
    }
    int Day = FFocusDay;
    if ((Year == FYear && Month == FMonth) || !FitToRange(Year, Month, Day)) return;
    Show(Year, Month, Day);
}

void TPelluxCalendar::SetFocusDay(int Value) {
    // Only the selection moves and the shown month stays, so the cells are not refilled and
    // OnChanged is not raised; for example 31 in April becomes 1, which is refused if 1 April is
    // below the minimum.
    const int Day = Value >= 1 && Value <= DaysInAMonth(FYear, FMonth) ? Value : 1;
    const TDateTime Chosen = EncodeDate(FYear, FMonth, Day);
    if (Day == FFocusDay || BelowMin(Chosen, FTruncMin) || AboveMax(Chosen, FTruncMax)) return;
    FFocusDay = Day;
    Invalidate();
}

void TPelluxCalendar::SetDate(TDateTime Value) {
    // DateOf drops the time of day; dates outside the years 1..9999 are ignored.
    if (DayNumber(DateOf(Value)) == 0) return;
    int Y, M, D;
    DecodeDate(Value, Y, M, D);
    // FShownFirst is compared too, because a press on a neighbour month's day changes the fields
    // without refilling the grid, and setting that same date must still rebuild the cells for its
    // own month.
    if (Y == FYear && M == FMonth && D == FFocusDay && FirstOf(Y, M) == FShownFirst) return;
    Show(Y, M, D);
}

void TPelluxCalendar::GoToday() {
    int Y, M, D;
    DecodeDate(Today(), Y, M, D);
    // The focus day is cut to the month's length; for example 31 becomes 28 in a February of 28
    // days.
    Show(Y, M, std::min(FFocusDay, DaysInAMonth(Y, M)));
}

// ---- the range ------------------------------------------------------------------------

void TPelluxCalendar::SetMinDate(TDateTime Value) {
    // A clash with a set maximum throws before anything changes; 0 clears the bound and never
    // clashes.
    if (Value != 0 && FMaxDate != 0 && FMaxDate < Value)
        throw EQvError(Format(u"Date exceeds maximum of %s", {DateToStr(FMaxDate)}));
    if (Value == FMinDate) return;
    FMinDate = Value;
    // Only the whole-day part is compared, so a minimum at noon still allows that whole day.
    FTruncMin = DateOf(Value);
    // A selection now below the bound moves onto the minimum's month and day through Show, which
    // also refills and raises OnChanged; otherwise the cells are refilled in place so their
    // Disabled flags follow the new range.
    if (BelowMin(Date(), FTruncMin)) {
        int Y, M, D;
        DecodeDate(FTruncMin, Y, M, D);
        Show(Y, M, D);
        return;
    }
    FillCells();
    Invalidate();
    Fire(OnChanged);
}

void TPelluxCalendar::SetMaxDate(TDateTime Value) {
    // This mirrors SetMinDate for the upper bound: a selection above the new maximum moves onto
    // the maximum's day.
    if (Value != 0 && FMinDate != 0 && FMinDate > Value)
        throw EQvError(Format(u"Date is less than minimum of %s", {DateToStr(FMinDate)}));
    if (Value == FMaxDate) return;
    FMaxDate = Value;
    FTruncMax = DateOf(Value);
    if (AboveMax(Date(), FTruncMax)) {
        int Y, M, D;
        DecodeDate(FTruncMax, Y, M, D);
        Show(Y, M, D);
        return;
    }
    FillCells();
    Invalidate();
    Fire(OnChanged);
}

// ---- the cells ------------------------------------------------------------------------

void TPelluxCalendar::FillCells() {
    const TDateTime First = FirstOf(FYear, FMonth);
    FShownFirst = First;
    // W is the column of the 1st with Sunday as 0, matching the grid's column order.
    const int W = DayOfWeek(First) - 1;
    const int N = DaysInAMonth(FYear, FMonth);
    // A month needs six rows only when W + N exceeds 35: starting on Friday (W 5) with 31 days
    // gives 36, and starting on Saturday with 30 or 31 days gives 36 or 37, while W 4 with 31 days
    // just fills 35.
    FRowCount = (W == 5 && N == 31) || (W == 6 && N >= 30) ? 6 : 5;
    // Row by row: the days before the first are the previous month's, those after the
    // last the next month's.
    for (int Row = 0; Row < Rows; ++Row)
        for (int Col = 0; Col < Columns; ++Col) {
            TDayCell& C = FDayCells[Col][Row];
            // Offset counts days from the 1st; for example with W = 3 the top-left cell has Offset
            // -3, three days before it.
            const int Offset = Row * Columns + Col - W;
            C.Date = First + Offset;
            C.IsValidDayOfMonth = Offset >= 0 && Offset < N;
            const int Day = DayNumber(C.Date);
            C.Text = Day > 0 ? IntToStr(Day) : String();
            // Disabled cells never become hot or picked, because PressPartAt reports no part for
            // them.
            C.Disabled = Day == 0 || BelowMin(C.Date, FTruncMin) || AboveMax(C.Date, FTruncMax);
        }
}

void TPelluxCalendar::LayoutCells() {
    // Only the header height is scaled by DPI; the padding and the fixed margins of 8 and 5 pixels
    // are not.
    const int Header = ScaleByDPI(this, FHeaderHeight);
    FHeaderRect = Rect(0, 0, Width(), Header);
    // A 1-pixel gap follows each cell. The default 232 by 157 with a 24-pixel header gives cells
    // of (232 - 8) / 7 = 32 by (157 - 24 - 5) / 6 = 21 pixels.
    FCellWidth = (Width() - 8) / Columns;
    FCellHeight = (Height() - Header - 5) / Rows;
    for (int Col = 0; Col < Columns; ++Col)
        for (int Row = 0; Row < Rows; ++Row) {
            const int X = FPadding + 1 + Col * (FCellWidth + 1);
            const int Y = Header + FPadding + 1 + Row * (FCellHeight + 1);
            FDayCells[Col][Row].Rect = Rect(X, Y, X + FCellWidth, Y + FCellHeight);
        }
}

void TPelluxCalendar::SetPadding(int Value) {
    if (Value == FPadding) return;
    FPadding = Value;
    LayoutCells();
    Invalidate();
}

void TPelluxCalendar::SetHeaderHeight(int Value) {
    if (Value == FHeaderHeight) return;
    FHeaderHeight = Value;
    LayoutCells();
    Invalidate();
}

void TPelluxCalendar::Resize() {
    TPelluxCustomPanel::Resize();
    LayoutCells();
}

void TPelluxCalendar::ScaledForPPI(int NewPPI) {
    TPelluxCustomPanel::ScaledForPPI(NewPPI);
    LayoutCells();
}

const TDayCell* TPelluxCalendar::HotCell() const {
    // The index is column * Rows + row, as PressPartAt produces it; for example 13 is column 2,
    // row 1.
    return FHotCell >= 0 ? &FDayCells[FHotCell / Rows][FHotCell % Rows] : nullptr;
}

// ---- the pointer ----------------------------------------------------------------------

int TPelluxCalendar::PressPartAt(int X, int Y) const {
    // Returns the same column * 6 + row index that HotCell decodes; a disabled cell under the
    // pointer gives no part, so it is never hovered.
    for (int Col = 0; Col < Columns; ++Col)
        for (int Row = 0; Row < Rows; ++Row) {
            const TDayCell& C = FDayCells[Col][Row];
            if (PtInRect(C.Rect, TPoint{X, Y}))
                return C.Disabled ? TQvPressMachine::NoPart : Col * Rows + Row;
        }
    return TQvPressMachine::NoPart;
}

void TPelluxCalendar::PressChanged() {
    // The hot cell is cleared while the pointer is outside, and the control repaints only when the
    // hot cell actually changes.
    const int Hot = Press().Inside() ? Press().HotPart() : TQvPressMachine::NoPart;
    if (Hot == FHotCell) return;
    FHotCell = Hot;
    Invalidate();
}

void TPelluxCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Survives is false when the base handler freed the control, so nothing after it may touch the
    // control.
    if (!Survives([&] { TPelluxCustomPanel::MouseDown(Button, Shift, X, Y); })) return;
    const TDayCell* Hot = HotCell();
    // A range set while the pointer rested may have disabled the hovered day.
    if (Button != mbLeft || Hot == nullptr || Hot->Disabled) return;
    // The grid stays: a neighbour month's day is selected while its month is not shown.
    const TDayCell Picked = *Hot;
    // Picked is a copy, so OnCellClick still gets the clicked cell if its handler refills the
    // grid. The fields change without FillCells or OnChanged, which is why SetDate also checks
    // FShownFirst.
    DecodeDate(Picked.Date, FYear, FMonth, FFocusDay);
    Invalidate();
    Fire(OnCellClick, Picked);
}

// ---- painting -------------------------------------------------------------------------

void TPelluxCalendar::DrawSkin(TSurface32* Buffer) {
    TPelluxCustomPanel::DrawSkin(Buffer);
    PaintHeader(Buffer);
    // PaintCells returns false once a drawing handler freed the control, and the frame is then
    // skipped.
    if (!PaintCells(Buffer)) return;
    Buffer->FrameRectS(0, 0, Width(), Height(), ToColor32(FFrameColor));
}

void TPelluxCalendar::PaintHeader(TSurface32* Buffer) {
    Buffer->FillRectS(FHeaderRect, ToColor32(FHeaderColor));
    Buffer->HorzLineS(0, FHeaderRect.Bottom - 1, Width() - 1, ToColor32(FFrameColor));
    TFont F;
    F.Assign(FHeaderFont.get());
    // A local copy carries the header face and colour at one point above the control font's size;
    // changing FHeaderFont itself would fire its repaint handler from inside painting.
    F.SetSize(Font()->Size() + 1);
    Buffer->SetFont(&F);
    for (int Col = 0; Col < Columns; ++Col) {
        // Header columns use the same x positions as the cells below, so each name sits over its
        // column.
        const int X = FPadding + 1 + Col * (FCellWidth + 1);
        Buffer->Textout(Rect(X, 0, X + FCellWidth, FHeaderRect.Bottom), CentredLine, FWeekTexts[Col]);
    }
}

bool TPelluxCalendar::PaintCells(TSurface32* Buffer) {
    TFont F;
    F.Assign(FCellFont.get());
    F.SetSize(Font()->Size());
    const TColor BaseColor = F.Color();
    const TDateTime Selected = Date();
    for (int Col = 0; Col < Columns; ++Col)
        for (int Row = 0; Row < Rows; ++Row) {
            const TDayCell& C = FDayCells[Col][Row];
            // The selection is matched by date, so a selected day of a neighbour month is filled
            // too; the hover fill is FCellFocusColor at half opacity.
            if (C.Date == Selected)
                Buffer->FillRectS(C.Rect, ToColor32(FCellFocusColor));
            else if (FHotCell == Col * Rows + Row)
                Buffer->FillRectTS(C.Rect, ::SetAlpha(ToColor32(FCellFocusColor), 128));
            else
                Buffer->FillRectS(C.Rect, ToColor32(FCellColor));
            // Later rules win: weekend, then another month's day, then outside the range.
            TColor Ink = Col == 0 || Col == Columns - 1 ? FHolidayTextColor : BaseColor;
            if (!C.IsValidDayOfMonth) Ink = 0x999999;
            if (C.Disabled) Ink = 0xC4C4C4;
            F.SetColor(Ink);
            Buffer->SetFont(&F);
            Buffer->Textout(C.Rect, CentredLine, C.Text);
            // Fire returns false when the handler freed the control, and painting must stop at
            // once.
            if (!Fire(OnCellDrawing, Buffer->Canvas(), C)) return false;
        }
    return true;
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxCalendar() {
    using T = TPelluxCalendar;
    // The defaults given here match the field initialisers in the class.
    auto B = RegisterClass<T, TPelluxCustomPanel>(u"TPelluxCalendar");
    B.Prop(u"Year", &T::Year, &T::SetYear)
        .Prop(u"Month", &T::Month, &T::SetMonth)
        .Color(u"HolidayTextColor", &T::HolidayTextColor, &T::SetHolidayTextColor, 0)
        .Color(u"HeaderColor", &T::HeaderColor, &T::SetHeaderColor, 16185078)
        .Object(u"HeaderFont", &T::HeaderFont)
        .Prop(u"Padding", &T::Padding, &T::SetPadding, 0)
        .Prop(u"HeaderHeight", &T::HeaderHeight, &T::SetHeaderHeight, 24)
        .Color(u"CellColor", &T::CellColor, &T::SetCellColor, 0xFFFFFF)
        .Color(u"CellFocusColor", &T::CellFocusColor, &T::SetCellFocusColor, 14935011)
        .Object(u"CellFont", &T::CellFont)
        .Color(u"FrameColor", &T::FrameColor, &T::SetFrameColor, 13027014)
        .Prop(u"FocusDay", &T::FocusDay, &T::SetFocusDay)
        .Prop(u"MaxDate", &T::MaxDate, &T::SetMaxDate, 0.0)
        .Prop(u"MinDate", &T::MinDate, &T::SetMinDate, 0.0)
        .Prop(u"TextSu", &T::TextSu, &T::SetTextSu, String(u"日"))
        .Prop(u"TextMo", &T::TextMo, &T::SetTextMo, String(u"一"))
        .Prop(u"TextTu", &T::TextTu, &T::SetTextTu, String(u"二"))
        .Prop(u"TextWe", &T::TextWe, &T::SetTextWe, String(u"三"))
        .Prop(u"TextTh", &T::TextTh, &T::SetTextTh, String(u"四"))
        .Prop(u"TextFr", &T::TextFr, &T::SetTextFr, String(u"五"))
        .Prop(u"TextSa", &T::TextSa, &T::SetTextSa, String(u"六"));
}
