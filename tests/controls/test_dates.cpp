// The calendar, the time box and the date-time picker with its popup: the grid of a month,
// ranges, the time grids, picking, typed entry, text that does not parse, and the popup's
// opening and closing.

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/frmQvDateTimePicker.h"
#include "controls/pellux_fixture.h"
#include "controls/uPelluxCalendar.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxDatetimePicker.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxTimeBox.h"
#include "controls/uQvLikeMenuDlg.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "platform/uQvStrUtils.h"

namespace {

// Adds helpers that click in a control's client coordinates, find calendar day cells and make a
// picker whose completed picks are counted. Each test gets a fresh fixture, so Picks starts at 0.
class DatesTest : public PelluxTest {
protected:
    void TearDown() override {
        // The hook is cleared before the base teardown. A test's hook captures that test's locals
        // by reference and must not be called after the test ends.
        QvSetMessageBoxHook({});
        PelluxTest::TearDown();
    }
    void ClickAt(const TControl* C, int X, int Y) {
        // The headless backend clicks in screen coordinates, so the client point is converted
        // first. RunScript then plays the queued input.
        const TPoint S = C->ClientToScreen(TPoint{X, Y});
        Headless->Click(S.X, S.Y);
        RunScript();
    }
    void ClickCentre(const TControl* C) {
        // The point goes straight to Click, so QvControlCenter yields screen coordinates, like S
        // in ClickAt.
        const TPoint P = QvControlCenter(C);
        Headless->Click(P.X, P.Y);
        RunScript();
    }
    static TPoint CellCentre(const TDayCell& C) {
        // Integer midpoint in the calendar's client coordinates. For example, Rect(1, 25, 33, 46)
        // gives (17, 35).
        return TPoint{(C.Rect.Left + C.Rect.Right) / 2, (C.Rect.Top + C.Rect.Bottom) / 2};
    }
    // The cell showing day Day of the shown month.
    static const TDayCell& DayCell(const TPelluxCalendar* Cal, int Day) {
        // Only cells of the shown month match. A greyed neighbour-month cell with the same number,
        // such as the next month's "1", is skipped. If nothing matches, the lookup throws, so the
        // test fails instead of using a wrong cell.
        for (const auto& Column : Cal->DayCells())
            for (const TDayCell& C : Column)
                if (C.IsValidDayOfMonth && C.Text == IntToStr(Day)) return C;
        throw std::runtime_error("no such day");
    }
    TPelluxDatetimePicker* MakePicker() {
        // The picker is 170 x 26. OnPickDone counts into Picks, which tests use to tell a finished
        // pick from a popup closed without one.
        auto* P = Place<TPelluxDatetimePicker>(Rect(20, 20, 190, 46));
        P->OnPickDone = [this](TObject*) { ++Picks; };
        return P;
    }
    // The click lands 19 pixels from the right end at half the 26-pixel height, on the calendar
    // button. The toggle test clicks the same spot again to close the popup.
    void OpenPopup(TPelluxDatetimePicker* P) { ClickAt(P, P->Width() - 19, 13); }
    int Picks = 0;
};

// ---- calendar ---------------------------------------------------------------------------

TEST_F(DatesTest, CalendarLaysOutAMonthFromItsFirstWeekday) {
    auto* Cal = Place<TPelluxCalendar>(Bounds(10, 10, 232, 157));
    // Cells are 32 x 21 with a one-pixel gap, so cell (column c, row r) starts at (1 + 33c, 25 +
    // 22r). For column 6, row 5 that gives left 199 and top 135. Its right edge is 231 and its
    // bottom is 156, inside the 232 x 157 control.
    EXPECT_EQ(Cal->CellWidth(), 32);
    EXPECT_EQ(Cal->CellHeight(), 21);
    EXPECT_EQ(Cal->DayCells()[0][0].Rect, Rect(1, 25, 33, 46));
    EXPECT_EQ(Cal->DayCells()[6][5].Rect, Rect(199, 135, 231, 156));
    // Months starting on every weekday, of 28 to 31 days, leap years among them:
    // (year, month, first weekday with Sunday 0, days, rows).
    struct TCase {
        int Y, M, W, N, Rows;
    };
    // Each case is checked against the real calendar. For example, 2025-08-01 is a Friday (W = 5)
    // and the month has 31 days, so the last day sits at index 35: row 5, six rows. A four-week
    // February starting on Sunday (2026) still reports 5 rows. 2100 is not a leap year, so its
    // February has 28 days.
    for (const TCase& K : {TCase{2026, 2, 0, 28, 5}, TCase{2024, 1, 1, 31, 5}, TCase{2024, 10, 2, 31, 5},
                           TCase{2024, 5, 3, 31, 5}, TCase{2024, 2, 4, 29, 5}, TCase{2025, 8, 5, 31, 6},
                           TCase{2025, 11, 6, 30, 6}, TCase{2025, 2, 6, 28, 5}, TCase{2100, 2, 1, 28, 5}}) {
        SCOPED_TRACE(std::to_string(K.Y) + "-" + std::to_string(K.M));
        Cal->SetDate(EncodeDate(K.Y, K.M, 1));
        EXPECT_EQ(Cal->RowCount(), K.Rows);
        const auto& Cells = Cal->DayCells();
        // DayCells is indexed [column][row]. The column is the weekday, so the first of the month
        // is always in row 0, at column W.
        EXPECT_EQ(Cells[K.W][0].Text, u"1");
        EXPECT_TRUE(Cells[K.W][0].IsValidDayOfMonth);
        EXPECT_EQ(Cells[K.W][0].Date, EncodeDate(K.Y, K.M, 1));
        // The day before the first is the previous month's last, greyed.
        if (K.W > 0) {
            // A cell before the first exists in row 0 only when the month does not start on
            // Sunday.
            EXPECT_FALSE(Cells[K.W - 1][0].IsValidDayOfMonth);
            EXPECT_EQ(Cells[K.W - 1][0].Date, EncodeDate(K.Y, K.M, 1) - 1);
        }
        // Last is the linear index of the last day. Its column is Last % 7 and its row is Last /
        // 7. For 2025-11 (W = 6, N = 30), Last = 35 gives column 0, row 5, and After = 36 holds
        // the next month's greyed "1".
        const int Last = K.W + K.N - 1, After = Last + 1;
        EXPECT_EQ(Cells[Last % 7][Last / 7].Text, IntToStr(K.N));
        EXPECT_EQ(Cells[After % 7][After / 7].Text, u"1");
        EXPECT_FALSE(Cells[After % 7][After / 7].IsValidDayOfMonth);
    }
}

TEST_F(DatesTest, CalendarRangeDisablesDaysAndRefusesWhatLiesOutside) {
    auto* Cal = Place<TPelluxCalendar>(Bounds(10, 10, 232, 157));
    Cal->SetDate(EncodeDate(2026, 3, 20));
    Cal->SetMaxDate(EncodeDate(2026, 4, 15));
    try {
        // The range is checked against the maximum already set. The message gives the maximum as
        // year/month/day without zero padding.
        Cal->SetMinDate(EncodeDate(2026, 5, 1));
        FAIL() << "a minimum above the maximum was taken";
    } catch (const EQvError& E) {
        EXPECT_STREQ(E.what(), "Date exceeds maximum of 2026/4/15");
    }
    Cal->SetMinDate(EncodeDate(2026, 3, 10));
    EXPECT_THROW(Cal->SetMaxDate(EncodeDate(2026, 3, 9)), EQvError);
    // With the minimum at 2026-03-10, days 1 to 9 are disabled and every later day of March is
    // enabled.
    for (int D = 1; D <= 31; ++D) EXPECT_EQ(DayCell(Cal, D).Disabled, D < 10) << D;
    // A disabled day is neither hovered nor picked.
    int Clicks = 0;
    Cal->OnCellClick = [&Clicks](TObject*, const TDayCell&) { ++Clicks; };
    const TPoint Early = CellCentre(DayCell(Cal, 5));
    MoveTo(Cal, Early.X, Early.Y);
    // Hovering a disabled day leaves no hot cell. The click that follows fires no OnCellClick and
    // keeps the focus day at 20.
    EXPECT_EQ(Cal->HotCell(), nullptr);
    ClickAt(Cal, Early.X, Early.Y);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Cal->FocusDay(), 20);
    Cal->SetFocusDay(3);
    // Moving the focus to the 3rd, which lies before the minimum, is refused.
    EXPECT_EQ(Cal->FocusDay(), 20);
    // February lies wholly before the minimum: refused, nothing moves.
    Cal->SetMonth(2);
    // Every day of February is before 2026-03-10, so the month change is refused and nothing
    // moves.
    EXPECT_EQ(Cal->Month(), 3);
    EXPECT_EQ(Cal->FocusDay(), 20);
    // Away and back into the month of the minimum: the focus day is kept within the range.
    Cal->SetMonth(4);
    // April 20 would pass the maximum of April 15, so the focus day is clamped to the maximum.
    EXPECT_EQ(Cal->Date(), EncodeDate(2026, 4, 15)) << "kept at the maximum";
    Cal->SetFocusDay(1);
    Cal->SetMonth(3);
    // April 1 is inside the range, but the move back to March would land on March 1, so the day is
    // raised to the minimum.
    EXPECT_EQ(Cal->Date(), EncodeDate(2026, 3, 10)) << "brought up to the minimum";
    Cal->SetYear(2027);
    // Every date in 2027 lies past the maximum, so the year change is refused.
    EXPECT_EQ(Cal->Year(), 2026);
}

TEST_F(DatesTest, CalendarMonthWrapsAndKeepsAFocusDayTheMonthHas) {
    auto* Cal = Place<TPelluxCalendar>(Bounds(10, 10, 232, 157));
    int Changes = 0;
    Cal->OnChanged = [&Changes](TObject*) { ++Changes; };
    Cal->SetDate(EncodeDate(2023, 12, 31));
    // Month 13 wraps into January of the next year, and day 31 is kept because January has it.
    Cal->SetMonth(13);
    EXPECT_EQ(Cal->Date(), EncodeDate(2024, 1, 31));
    Cal->SetMonth(2);
    EXPECT_EQ(Cal->Date(), EncodeDate(2024, 2, 29)) << "the month's last day";
    Cal->SetYear(2025);
    EXPECT_EQ(Cal->Date(), EncodeDate(2025, 2, 28));
    Cal->SetMonth(0);
    // Month 0 wraps back to December of the previous year. The focus day stays 28, because it was
    // lowered for February and is not restored.
    EXPECT_EQ(Cal->Date(), EncodeDate(2024, 12, 28));
    // Five changes: SetDate and the four moves above. The out-of-range calls after this are
    // checked only for leaving the date alone.
    EXPECT_EQ(Changes, 5);
    Cal->SetMonth(14);
    Cal->SetYear(10000);
    // Month 14 and year 10000 are refused, and the date stays where it was.
    EXPECT_EQ(Cal->Date(), EncodeDate(2024, 12, 28));
    // With a range, December still advances into the next year.
    Cal->SetMinDate(EncodeDate(2024, 12, 1));
    Cal->SetMaxDate(EncodeDate(2025, 3, 1));
    Cal->SetMonth(13);
    // The range runs from 2024-12-01 to 2025-03-01. The wrap from December still reaches January
    // 28, 2025, which lies inside it.
    EXPECT_EQ(Cal->Date(), EncodeDate(2025, 1, 28));
}

TEST_F(DatesTest, CalendarClickOnANeighbourDaySelectsItWhileTheGridStays) {
    auto* Cal = Place<TPelluxCalendar>(Bounds(10, 10, 232, 157));
    Cal->SetDate(EncodeDate(2026, 2, 10));
    std::vector<TDateTime> Clicked;
    Cal->OnCellClick = [&Clicked](TObject*, const TDayCell& C) { Clicked.push_back(C.Date); };
    // February 2026 starts on a Sunday and ends on Saturday of row 3: row 4 is March.
    const TDayCell Next = Cal->DayCells()[2][4];
    ASSERT_FALSE(Next.IsValidDayOfMonth);
    const TPoint P = CellCentre(Next);
    MoveTo(Cal, P.X, P.Y);
    const uint32_t Hovered = At(Cal, Next.Rect.Left + 1, Next.Rect.Top + 1);
    // The sample pixel is one in from the cell's top-left corner, inside the tint and clear of the
    // digit.
    EXPECT_NE(Hovered, 0xFFFFFFFFu) << "the hovered cell is tinted";
    ClickAt(Cal, P.X, P.Y);
    EXPECT_EQ(Clicked, std::vector<TDateTime>{EncodeDate(2026, 3, 3)});
    EXPECT_EQ(Cal->Date(), EncodeDate(2026, 3, 3));
    // The click moves the selection to March 3, but the grid still shows February.
    EXPECT_EQ(Cal->DayCells()[0][0].Date, EncodeDate(2026, 2, 1)) << "still February";
    EXPECT_EQ(At(Cal, Next.Rect.Left + 1, Next.Rect.Top + 1), 0xFFE3E3E3u) << "drawn selected";
}

// ---- time box ---------------------------------------------------------------------------

TEST_F(DatesTest, TimeBoxGridsAndPicking) {
    auto* Box = Place<TPelluxTimeBox>(Bounds(10, 10, 128, 128));
    // Hour kind in a 128 x 128 box makes a 5 x 5 grid. Hours 0 to 23 fill 24 cells, and the 25th
    // is disabled.
    ASSERT_EQ(Box->Cells().size(), 25u);
    EXPECT_EQ(Box->Cells()[0].Rect, Rect(2, 25, 25, 43));
    // Cells are 23 x 18 on a stride of 25 across and 20 down. Cell 6 is row 1, column 1: (2 + 25,
    // 25 + 20).
    EXPECT_EQ(Box->Cells()[6].Rect, Rect(27, 45, 50, 63));
    EXPECT_TRUE(Box->Cells()[23].Enabled);
    EXPECT_FALSE(Box->Cells()[24].Enabled) << "the 25th cell is inert";
    // The close cross is a 23 x 23 square in the top-right corner of the 128-pixel-wide box.
    EXPECT_EQ(Box->GetCloseBtnRect(), Rect(105, 0, 128, 23));
    Box->SetFocusNum(30);
    // 30 is not an hour, so the focus stays at 0.
    EXPECT_EQ(Box->FocusNum(), 0);
    std::vector<int> Picked;
    Box->OnCellClick = [&Picked](TObject*, const TQvNumCell& C) { Picked.push_back(C.Num); };
    const TRect Empty = Box->Cells()[24].Rect;
    // A click on the inert cell picks nothing and leaves the box shown.
    ClickAt(Box, Empty.Left + 5, Empty.Top + 5);
    EXPECT_TRUE(Box->Visible());
    const TRect Seven = Box->Cells()[7].Rect;
    ClickAt(Box, Seven.Left + 5, Seven.Top + 5);
    EXPECT_EQ(Picked, std::vector<int>{7});
    EXPECT_EQ(Box->FocusNum(), 7);
    // A pick hides the box.
    EXPECT_FALSE(Box->Visible());

    Box->SetVisible(true);
    Box->SetKind(bkSecond);
    Box->SetBounds(10, 10, 232, 164);
    ASSERT_EQ(Box->Cells().size(), 60u);
    for (const TQvNumCell& C : Box->Cells()) EXPECT_TRUE(C.Enabled);
    // Second kind at 232 x 164 makes a 10 x 6 grid of 21-pixel cells on a 23-pixel stride. Cell 59
    // is row 5, column 9: Rect(209, 140, 230, 161).
    EXPECT_EQ(Box->Cells()[59].Rect, Rect(2 + 9 * 23, 25 + 5 * 23, 2 + 9 * 23 + 21, 25 + 5 * 23 + 21));
    Box->SetFocusNum(59);
    EXPECT_EQ(Box->FocusNum(), 59);
    ProcessMessages();
    // The kind changed under the resting pointer: a press there picks nothing stale (the
    // hour grid's inert 25th cell lies under it now).
    MoveTo(Box, 215, 145);
    // The point (215, 145) lies inside cell 59's rectangle.
    EXPECT_EQ(Box->HotNum(), 59);
    Box->SetKind(bkHour);
    Headless->Press();
    Headless->Release();
    RunScript();
    // The press and release after the kind change add no pick, and the box stays shown.
    EXPECT_EQ(Picked.size(), 1u);
    EXPECT_TRUE(Box->Visible());
    Box->SetKind(bkSecond);
    // (220, 11) is in the top-right corner of the 232-pixel-wide box, where the close cross is
    // drawn.
    ClickAt(Box, 220, 11);
    EXPECT_FALSE(Box->Visible()) << "the close cross hides it";
    EXPECT_EQ(Picked.size(), 1u);
}

// ---- picker -----------------------------------------------------------------------------

TEST_F(DatesTest, PickerDateKindPicksADayWithOK) {
    auto* P = MakePicker();
    int Changes = 0;
    P->OnChange = [&Changes](TObject*) { ++Changes; };
    // The count is already 2 when the handler is attached, so only the third regeneration, caused
    // by SetKind, reaches OnChange.
    EXPECT_EQ(P->ChangedCount(), 2);
    P->SetKind(tkDate);
    EXPECT_EQ(Changes, 1) << "the third regeneration is heard";
    P->SetDate(EncodeDate(2026, 5, 20));
    OpenPopup(P);
    TQvDateTimePickerForm* F = P->Popup();
    ASSERT_NE(F, nullptr);
    // In date kind the popup hides the panel that holds the time labels.
    EXPECT_FALSE(F->TimeLabel(0)->Parent()->Visible());
    EXPECT_EQ(F->Left(), P->ClientToScreen(TPoint{1, 0}).X);
    // The popup opens just below the picker: one pixel under its bottom edge and one pixel right
    // of its left edge, in screen coordinates.
    EXPECT_EQ(F->Top(), P->ClientToScreen(TPoint{0, P->Height() + 1}).Y);
    EXPECT_EQ(F->YearLabel()->Caption(), u"2026");
    EXPECT_EQ(F->MonthLabel()->Caption(), u"5");
    F->SetAutoClose(false);
    // MonthButton(true) is the forward button: it moves the month from 5 to 6, and the label
    // follows.
    ClickCentre(F->MonthButton(true));
    EXPECT_EQ(F->MonthLabel()->Caption(), u"6");
    const TPoint Day = CellCentre(DayCell(F->Calendar(), 9));
    ClickAt(F->Calendar(), Day.X, Day.Y);
    EXPECT_EQ(P->Popup(), F) << "without AutoClose a day does not close it";
    ClickCentre(F->OKButton());
    EXPECT_EQ(P->Popup(), nullptr);
    EXPECT_EQ(Picks, 1);
    EXPECT_EQ(P->Text(), u"2026/6/9");
    // The picked date reads back one millisecond past midnight of June 9.
    EXPECT_EQ(MilliSecondsBetween(P->DateTime(), EncodeDate(2026, 6, 9)), 1);
    ProcessMessages();
    EXPECT_EQ(P->CalendarItem()->Tag(), 0);
}

TEST_F(DatesTest, APickerFreedByItsPickHandlerTakesItsPopupWithIt) {
    auto* P = MakePicker();
    // The handler deletes the picker while the OK click is still being handled.
    P->OnPickDone = [](TObject* Sender) { delete Sender; };
    OpenPopup(P);
    ASSERT_NE(P->Popup(), nullptr);
    // The alive check is taken before the popup goes away. It can be queried after the popup is
    // destroyed without touching the popup.
    const TQvAliveCheck Popup = P->Popup()->AliveCheck();
    ClickCentre(P->Popup()->OKButton());
    ProcessMessages();
    EXPECT_FALSE(Popup.Alive());
}

TEST_F(DatesTest, PopupTypedFieldsAndTimeGrid) {
    auto* P = MakePicker();
    P->SetDateTime(EncodeDate(2026, 7, 4) + EncodeTime(9, 5, 0, 0));
    OpenPopup(P);
    TQvDateTimePickerForm* F = P->Popup();
    ASSERT_NE(F, nullptr);
    const auto Type = [&](int Which, const String& Text) {
        // Field 1 is the year and field 2 the month, as the checks below show. The typed text is
        // confirmed with Enter.
        F->BeginEntry(Which);
        Headless->Text(Text);
        Headless->Key(VK_RETURN);
        RunScript();
    };
    Type(2, u"13");
    // 13 is not a month, so the typed value is refused and July stays.
    EXPECT_EQ(F->Calendar()->Month(), 7);
    Type(2, u"a1b1");
    // The letters are dropped from the typed text, leaving "11".
    EXPECT_EQ(F->Calendar()->Month(), 11) << "letters cannot be typed";
    Type(1, u"0");
    // Year 0 is refused.
    EXPECT_EQ(F->Calendar()->Year(), 2026);
    Type(1, u"1999");
    EXPECT_EQ(F->YearLabel()->Caption(), u"1999");
    EXPECT_FALSE(F->EntryEdit()->Visible());
    // The minute grid opens with the label's number and writes the picked one back.
    ClickCentre(F->TimeLabel(1));
    TPelluxTimeBox* Box = F->TimeBox();
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->Kind(), bkMinute);
    // The minute grid opens focused on 5, taken from the 9:05 set above.
    EXPECT_EQ(Box->FocusNum(), 5);
    // 232 x 164, the size at which the previous test showed the 60-cell grid.
    EXPECT_EQ(Box->BoundsRect(), Rect(8, 38, 240, 202));
    const TRect R = Box->Cells()[42].Rect;
    ClickAt(Box, R.Left + 4, R.Top + 4);
    EXPECT_EQ(F->TimeLabel(1)->Caption(), u"42");
    ClickCentre(F->OKButton());
    // Year 1999 and month 11 come from typing, day 4 stays from July 4, the minute is the picked
    // 42, and the value carries one millisecond.
    EXPECT_EQ(MilliSecondsBetween(P->DateTime(), EncodeDateTime(1999, 11, 4, 9, 42, 0, 1)), 0);
}

TEST_F(DatesTest, TextThatDoesNotParseWarnsOnceAndFallsBackToNow) {
    auto* P = MakePicker();
    int Boxes = 0;
    TDateTime Inner = -1;
    QvSetMessageBoxHook([&](const String& Text, const String& Caption, UINT Flags) {
        ++Boxes;
        EXPECT_EQ(Text, u"Failed to set calendar date or time");
        EXPECT_EQ(Caption, u"Warning");
        EXPECT_EQ(Flags, MB_OK | MB_ICONWARNING);
        // Read while the warning is up: no second parse, no second box.
        Inner = P->DateTime();
        return IDOK;
    });
    P->SetText(u"not a date");
    // The parse of the failed text and its warning come while the message loop runs, within this
    // wait.
    Wait(5000);
    const TDateTime Value = P->DateTime();
    EXPECT_EQ(Boxes, 1);
    EXPECT_NE(Inner, -1);
    // The failed text falls back to the current time. Later reads return the same value without
    // another warning.
    EXPECT_EQ(MilliSecondsBetween(Value, Now()), 0);
    EXPECT_EQ(P->DateTime(), Value);
    EXPECT_EQ(Boxes, 1);
    // With a format, a text that does not parse is ignored.
    P->SetFormat(u"yyyy-mm-dd");
    P->SetText(u"2031-02-03");
    EXPECT_EQ(P->DateTime(), EncodeDate(2031, 2, 3));
    P->SetText(u"garbage");
    // With a format set, an unparsable text keeps the last good value and raises no warning.
    EXPECT_EQ(P->DateTime(), EncodeDate(2031, 2, 3));
    EXPECT_EQ(Boxes, 1);
}

TEST_F(DatesTest, CalendarButtonTogglesThePopupAndThePopupFitsTheScreen) {
    auto* P = MakePicker();
    OpenPopup(P);
    TQvDateTimePickerForm* F = P->Popup();
    ASSERT_NE(F, nullptr);
    Wait(100);
    OpenPopup(P);
    // The waits between clicks let each open or close finish before the next click.
    EXPECT_EQ(P->Popup(), nullptr) << "a second click closes it";
    Wait(100);
    OpenPopup(P);
    EXPECT_NE(P->Popup(), nullptr) << "and the next opens it again";
    // An outside click closes it and picks nothing.
    Wait(50);
    // (380, 280) is on the form, away from the picker and the popup.
    ClickAt(Form, 380, 280);
    Wait(300);
    EXPECT_EQ(P->Popup(), nullptr);
    EXPECT_EQ(Picks, 0);
    // Near the work area's right and bottom edges it moves left and up to fit.
    const TRect Work = Screen->Monitors(0)->WorkareaRect();
    // The form is pushed into the work area's bottom-right corner, so a popup opened below the
    // picker would run past both edges.
    Form->SetBounds(Work.Right - 200, Work.Bottom - 80, 200, 80);
    ProcessMessages();
    OpenPopup(P);
    ASSERT_NE(P->Popup(), nullptr);
    EXPECT_EQ(P->Popup()->BoundsRect().Right, Work.Right);
    EXPECT_EQ(P->Popup()->BoundsRect().Bottom, Work.Bottom);
}

}  // namespace
