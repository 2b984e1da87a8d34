// The framework's list: items, selection and top index kept in step through the LB_*
// messages, the prefix search, rows mapped to points, the scroll range, keyboard paging,
// and selection by the mouse (single, multiple, hot tracking).

#include <memory>
#include <vector>

#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvForms.h"
#include "framework/uQvListBox.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWinTypes.h"
#include "support/qv_headless_fixture.h"

namespace {

class ListBoxTest : public TQvHeadlessTest {
protected:
    void SetUp() override {
        TQvHeadlessTest::SetUp();
        AppInit();
        Application->CreateForm(Form);
        Form->SetBounds(0, 0, 400, 300);
        Form->Show();
        // Ten rows of 16 pixels.
        List = Make<TListBox>(Form, Bounds(10, 10, 200, 160));
        List->OnClick = [this](TObject*) { ++Clicks; };
        ProcessMessages();
    }
    void TearDown() override {
        AppShutdown();
        TQvHeadlessTest::TearDown();
    }
    void Fill(int N) {
        List->Items()->BeginUpdate();
        for (int I = 0; I < N; ++I) List->Items()->Add(u"item " + IntToStr(I));
        List->Items()->EndUpdate();
    }
    void ClickRow(int Row, std::initializer_list<int> Held = {}) {
        for (int K : Held) Headless->KeyDown(K);
        const TPoint P = List->ClientToScreen(TPoint{20, Row * 16 + 8});
        Headless->Click(P.X, P.Y);
        for (int K : Held) Headless->KeyUp(K);
        RunScript();
    }
    TForm* Form = nullptr;
    TListBox* List = nullptr;
    int Clicks = 0;
};

TEST_F(ListBoxTest, MessagesKeepItemsDataAndSelectionInStep) {
    TObject Data;
    List->Items()->AddStrings({u"a", u"b", u"c"});
    List->Items()->SetObjects(1, &Data);
    List->SetItemIndex(1);
    // An insertion above the selection moves it along with its item and data.
    List->Items()->Insert(0, u"z");
    EXPECT_EQ(List->Perform(LB_GETCOUNT), 4);
    EXPECT_EQ(List->ItemIndex(), 2);
    EXPECT_EQ(List->Items()->Objects(2), &Data);
    const String S = u"x";
    EXPECT_EQ(List->Perform(LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(&S)), LB_ERR);
    EXPECT_THROW(List->Items()->Insert(9, u"x"), EQvError);
    EXPECT_EQ(List->Perform(LB_DELETESTRING, 4), LB_ERR);
    // Deleting the selected item leaves none selected.
    List->Items()->Delete(2);
    EXPECT_EQ(List->ItemIndex(), -1);
    EXPECT_EQ(List->Items()->Text(), u"z\r\na\r\nc\r\n");
    // Invalid indexes are refused and select nothing.
    List->SetItemIndex(1);
    EXPECT_EQ(List->Perform(LB_SETCURSEL, 3), LB_ERR);
    EXPECT_EQ(List->ItemIndex(), -1);
    EXPECT_EQ(List->Perform(LB_SETCURSEL, static_cast<WPARAM>(-5)), LB_ERR);
    EXPECT_EQ(List->Perform(LB_SETCURSEL, 2), 2);
    EXPECT_EQ(List->Perform(LB_GETSEL, 2), 1);
    // A single-select list has no selection count and refuses LB_SETSEL.
    EXPECT_EQ(List->Perform(LB_GETSELCOUNT), LB_ERR);
    EXPECT_EQ(List->Perform(LB_SETSEL, 1, 0), LB_ERR);
    List->Clear();
    EXPECT_EQ(List->Count(), 0);
    EXPECT_EQ(List->ItemIndex(), -1);
    EXPECT_EQ(List->TopIndex(), 0);
}

TEST_F(ListBoxTest, PrefixSearchIgnoresCaseStartsAfterTheIndexAndWraps) {
    EXPECT_EQ(List->FindPrefix(-1, u"a"), -1);
    List->Items()->AddStrings({u"Apple", u"banana", u"Apricot", u"Ärger", u"cherry"});
    EXPECT_EQ(List->FindPrefix(-1, u"ap"), 0);
    EXPECT_EQ(List->FindPrefix(0, u"AP"), 2);
    EXPECT_EQ(List->FindPrefix(2, u"aP"), 0);      // wraps past the end
    EXPECT_EQ(List->FindPrefix(1, u"BANANA"), 1);  // the start item comes last
    EXPECT_EQ(List->FindPrefix(-1, u"äR"), 3);
    EXPECT_EQ(List->FindPrefix(-1, u"applesauce"), -1);
    EXPECT_EQ(List->FindPrefix(3, u"z"), -1);
    const String C = u"CH";
    EXPECT_EQ(List->Perform(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&C)), 4);
    // Typing a letter goes to the next item starting with it, round the end.
    List->SetFocus();
    std::vector<int> Seen;
    for (const char16_t* Letter : {u"a", u"A", u"a", u"q"}) {
        Headless->Text(Letter);
        RunScript();
        Seen.push_back(List->ItemIndex());
    }
    EXPECT_EQ(Seen, (std::vector<int>{0, 2, 0, 0}));
}

TEST_F(ListBoxTest, RowsMeetPointsAtTheirEdgesInRowsAndColumns) {
    Fill(100);
    EXPECT_EQ(List->ItemAtPos(TPoint{0, 15}, true), 0);
    EXPECT_EQ(List->ItemAtPos(TPoint{0, 16}, true), 1);
    EXPECT_EQ(List->ItemAtPos(TPoint{199, 159}, true), 9);
    EXPECT_EQ(List->ItemAtPos(TPoint{0, 160}, true), -1);
    EXPECT_EQ(List->ItemAtPos(TPoint{0, 160}, false), 100);
    List->SetTopIndex(50);
    EXPECT_EQ(List->ItemAtPos(TPoint{0, 0}, true), 50);
    EXPECT_EQ(List->ItemRect(50), Rect(0, 0, 200, 16));
    EXPECT_EQ(List->ItemRect(49), Rect(0, -16, 200, 0));
    EXPECT_EQ(List->Perform(LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 33)), 52);
    // Below the last row of a short list: no item, or the count.
    List->Clear();
    List->Items()->AddStrings({u"a", u"b"});
    EXPECT_EQ(List->ItemAtPos(TPoint{5, 40}, true), -1);
    EXPECT_EQ(List->ItemAtPos(TPoint{5, 40}, false), 2);
    // Two columns of ten rows: the second column starts at item 10.
    Fill(30);
    List->SetColumns(2);
    EXPECT_EQ(List->ItemAtPos(TPoint{105, 20}, true), 11);
    EXPECT_EQ(List->ItemRect(11), Rect(100, 16, 200, 32));
    int Min, Max, Page, Pos;
    List->GetScrollRange(SB_HORZ, Min, Max, Page, Pos);
    EXPECT_EQ(Max, 3);  // 32 items in columns of 10
    EXPECT_EQ(Page, 2);
    List->SetTopIndex(25);
    EXPECT_EQ(List->TopIndex(), 20);  // whole columns; the last two fill the view
}

TEST_F(ListBoxTest, ScrollRangeIsTheItemsWithAPageOfVisibleRowsAndSurvivesZeroSizes) {
    Fill(100);
    int Min, Max, Page, Pos;
    List->GetScrollRange(SB_VERT, Min, Max, Page, Pos);
    EXPECT_EQ(Min, 0);
    EXPECT_EQ(Max, 99);
    EXPECT_EQ(Page, 10);
    List->SetTopIndex(95);
    EXPECT_EQ(List->TopIndex(), 90);
    EXPECT_EQ(List->Perform(LB_SETTOPINDEX, 100), LB_ERR);
    List->Perform(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(List->TopIndex(), 80);
    // No row height of 0, and a list too low for one row still answers.
    List->SetItemHeight(0);
    EXPECT_EQ(List->ItemHeight(), 16);
    List->SetHeight(0);
    List->SetColumns(3);
    List->GetScrollRange(SB_HORZ, Min, Max, Page, Pos);
    EXPECT_EQ(Max, 99);
    List->SetColumns(0);
    EXPECT_EQ(List->VisibleRows(), 0);
    EXPECT_EQ(List->ItemAtPos(TPoint{1, 1}, true), -1);
    List->SetFocus();
    List->SetItemIndex(5);
    Headless->Key(VK_NEXT);
    RunScript();
    EXPECT_EQ(List->ItemIndex(), 6);
}

TEST_F(ListBoxTest, PageKeysGoToTheEdgeOfThePageThenAPageOn) {
    Fill(100);
    List->SetFocus();
    List->SetItemIndex(0);
    const auto Press = [&](int Key) {
        Headless->Key(Key);
        RunScript();
        return std::make_pair(List->ItemIndex(), List->TopIndex());
    };
    EXPECT_EQ(Press(VK_NEXT), std::make_pair(9, 0));
    EXPECT_EQ(Press(VK_NEXT), std::make_pair(18, 9));
    EXPECT_EQ(Press(VK_PRIOR), std::make_pair(9, 9));
    EXPECT_EQ(Press(VK_PRIOR), std::make_pair(0, 0));
    EXPECT_EQ(Press(VK_END), std::make_pair(99, 90));
    EXPECT_EQ(Press(VK_DOWN), std::make_pair(99, 90));
    EXPECT_EQ(Press(VK_HOME), std::make_pair(0, 0));
    // A change raises OnClick; a key that changes nothing does not.
    EXPECT_EQ(Clicks, 6);
}

TEST_F(ListBoxTest, MouseSelectsOneOrManyAndHotTrackingFollowsThePointer) {
    Fill(20);
    ClickRow(2);
    EXPECT_EQ(List->ItemIndex(), 2);
    EXPECT_TRUE(List->Focused());
    List->SetMultiSelect(true);
    ClickRow(3);
    ClickRow(5, {VK_CONTROL});
    EXPECT_EQ(List->SelCount(), 2);
    // Shift selects the run from the anchor (the last Ctrl-click) alone.
    ClickRow(7, {VK_SHIFT});
    EXPECT_EQ(List->SelCount(), 3);
    EXPECT_FALSE(List->Selected(3));
    ClickRow(6, {VK_CONTROL});
    EXPECT_FALSE(List->Selected(6));
    EXPECT_EQ(List->SelCount(), 2);
    // The selection moves with its items.
    List->Items()->Insert(0, u"new");
    EXPECT_TRUE(List->Selected(6) && List->Selected(8));
    List->Items()->Delete(6);
    EXPECT_EQ(List->SelCount(), 1);
    EXPECT_TRUE(List->Selected(7));
    // Hot tracking: a move selects without a click.
    List->SetMultiSelect(false);
    List->SetHotTrack(true);
    const int Before = Clicks;
    const TPoint P = List->ClientToScreen(TPoint{20, 4 * 16 + 15});
    Headless->MouseMove(P.X, P.Y);
    RunScript();
    EXPECT_EQ(List->ItemIndex(), 4);
    EXPECT_EQ(Clicks, Before);
}

}  // namespace
