// The employee table ("常规表格"): its texts, the check column with "全选", sorting by a
// header click, the in-place editors (spin, date and real-number edits, with Enter, Esc and
// texts that do not convert) and an editor that outlives its page or tree.

#include "app/frmNAVbar.h"
#include "app/frmSub1.h"
#include "app/uTreeEditors.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxDatetimePicker.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxSpinEdit.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxTree.h"
#include "draw/uQvColor32.h"
#include "framework/uQvImgList.h"
#include "platform/uQvScreen.h"
#include "platform/uQvStrUtils.h"

#include "app/program_fixture.h"

namespace {

// Each test opens the employee page under id 1000 in the main window (the last test looks up the
// same id) and keeps its tree.
class EmployeeTable : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Page = Open<TSubBaseFrame1>(1000);
        ASSERT_NE(Page, nullptr);
        Tree = Page->tree1;
    }
    // A click at a point of a control's client area, far enough in time from the last one
    // that no two make a double click.
    void ClickAt(const TControl* Control, TPoint P) {
        const TPoint S = Control->ClientToScreen(P);
        Headless->Delay(600);
        Headless->Click(S.X, S.Y);
        // RunScript plays the queued input; Settle then lets its effects finish before the test
        // checks anything.
        RunScript();
        Settle();
    }
    void ClickCell(PQvNode Node, int Column) {
        const TRect R = Tree->GetDisplayRect(Node, Column, false);
        // The click lands 12 px in from the cell's left edge, on its vertical middle.
        ClickAt(Tree, TPoint{R.Left + 12, (R.Top + R.Bottom) / 2});
    }
    void ClickHeader(int Column) {
        const TRect R = Tree->GetDisplayRect(Tree->GetFirst(), Column, false);
        // The header sits above client row 0, so the y is negative. With a 24 px header, the click
        // goes to y = -12, half way up the header. The x comes from the first row's cell in that
        // column.
        ClickAt(Tree, TPoint{R.Left + 12, -Tree->Header()->Height() / 2});
    }
    // The click lands 8 px in from the check box's left edge, on its vertical middle.
    void ClickCheckBox(TPelluxCheckBox* C) { ClickAt(C, TPoint{8, C->Height() / 2}); }
    void Keys(std::initializer_list<int> VirtKeys) {
        for (int K : VirtKeys) Headless->Key(K);
        RunScript();
        Settle();
    }
    void Type(const String& Text) {
        Headless->Text(Text);
        RunScript();
        Settle();
    }
    // With "激活单击记录可以修改内容" checked, a click on the cell opens its editor.
    template <class T>
    T* OpenEditor(PQvNode Node, int Column) {
        // chk2 is clicked only when it is unchecked. Clicking it otherwise would turn editing off,
        // and it also sets every row's check to the state of chk1.
        if (!Page->chk2->Checked()) ClickCheckBox(Page->chk2);
        ClickCell(Node, Column);
        // The editor is reached through the tree's current edit link. The result is null when no
        // edit started or the editor is of another type, so callers ASSERT_NE on it.
        auto* Link = dynamic_cast<TTreeEditorsEditLink*>(Tree->EditLink().get());
        return Link != nullptr ? dynamic_cast<T*>(Link->Editor()) : nullptr;
    }
    // Walks GetNext from the first node, so Nth(0) is the first row in the current order, which
    // changes after a sort.
    PQvNode Nth(int Index) {
        PQvNode N = Tree->GetFirst();
        while (Index-- > 0) N = Tree->GetNext(N);
        return N;
    }
    // Counts only rows in csCheckedNormal.
    int CheckedRows() {
        int Count = 0;
        for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N))
            Count += Tree->CheckState(N) == csCheckedNormal;
        return Count;
    }
    // Turns a client point of the tree into screen coordinates, then shifts by the screen bounds'
    // top-left, because the composed bitmap starts there. The mask drops the top byte, so only the
    // 24-bit colour is compared.
    uint32_t At(int X, int Y) const {
        const TPoint S = Tree->ClientToScreen(TPoint{X, Y});
        const RECT B = QvScreenBounds();
        return QvComposedScreen().Pixel(S.X - B.Left, S.Y - B.Top) & 0xFFFFFFu;
    }
    std::vector<String> ColumnTexts(int Column) {
        std::vector<String> Texts;
        for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N)) Texts.push_back(Tree->Text(N, Column));
        return Texts;
    }

    TSubBaseFrame1* Page = nullptr;
    TPelluxStringTree* Tree = nullptr;
};

// The seeded data has 58 rows, ages 30 to 49 and whole salaries below 40000.
TEST_F(EmployeeTable, ShowsFiftyEightEmployeesWithTheirCellTexts) {
    ASSERT_EQ(Tree->RootNodeCount(), 58u);
    EXPECT_EQ(CheckedRows(), 0);
    const TEmployeeRow& First = *Page->Row(Tree->GetFirst());
    EXPECT_EQ(First.Name, u"王思远 1");
    EXPECT_EQ(Page->Row(Tree->GetLast())->Address, u"上海市浦东新区世纪大道 58");
    for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N)) {
        const TEmployeeRow& R = *Page->Row(N);
        EXPECT_TRUE(R.Age >= 30 && R.Age < 50) << R.Age;
        EXPECT_TRUE(R.Salary >= 0 && R.Salary < 40000 && R.Salary == static_cast<int>(R.Salary)) << R.Salary;
    }
    // The row is changed directly. Text reads the row each time it is asked, so the new values
    // show without a refresh.
    Page->Row(Tree->GetFirst())->Salary = 12345.5;
    Page->Row(Tree->GetFirst())->JoinDate = EncodeDate(2024, 3, 5) + 0.75;
    // The check column's text is a single space.
    EXPECT_EQ(Tree->Text(Tree->GetFirst(), 0), u" ");
    EXPECT_EQ(Tree->Text(Tree->GetFirst(), 4), IntToStr(First.Age));
    // The time part 0.75 is dropped; the date shows as yyyy/mm/dd, zero-padded.
    EXPECT_EQ(Tree->Text(Tree->GetFirst(), 5), u"2024/03/05");
    // The salary shows with a dollar sign and its fraction: 12345.5 becomes "$12345.5".
    EXPECT_EQ(Tree->Text(Tree->GetFirst(), 6), u"$12345.5");
}

TEST_F(EmployeeTable, RowsAreStripedAndTheCheckColumnShowsEachRowsCheck) {
    EXPECT_EQ(Page->il1->Count(), 18);
    ASSERT_EQ(Page->il2->Count(), 4);
    // Row 1 is checked directly, not by a click; Settle lets the change be painted before the
    // pixels are read.
    Tree->SetCheckState(Nth(1), csCheckedNormal);
    Settle();
    // Even rows (from 0) on the stripe colour, odd ones white, beside the address.
    for (int I : {0, 1}) {
        const TRect Cell = Tree->GetDisplayRect(Nth(I), 3, false);
        // The sample is taken 4 px in from the right edge of the address cell and 3 px below its
        // top.
        EXPECT_EQ(At(Cell.Right - 4, Cell.Top + 3), ToColor32(I % 2 == 0 ? 16382457 : clWhite) & 0xFFFFFFu) << I;
    }
    // The check image's box: filled in the accent when checked, light when not.
    const auto BoxInside = [&](int I) {
        const TRect Cell = Tree->GetDisplayRect(Nth(I), 0, false);
        // The sample is taken 13 px right of and 13 px below the check cell's top-left, inside the
        // check image's box.
        return At(Cell.Left + 9 + 4, Cell.Top + 9 + 4);
    };
    const uint32_t Checked = BoxInside(1), Unchecked = BoxInside(0);
    // This compares the top byte of the 24-bit colour: below 0x90 when checked, above 0xE0 when
    // not.
    EXPECT_LT(Checked & 0xFF0000, 0x900000u) << std::hex << Checked;
    EXPECT_GT(Unchecked & 0xFF0000, 0xE00000u) << std::hex << Unchecked;
}

TEST_F(EmployeeTable, SelectAllChecksEveryRowAndAClickOnTheCheckColumnTogglesOne) {
    // "全选" checks all 58 rows.
    ClickCheckBox(Page->chk1);
    EXPECT_EQ(CheckedRows(), 58);
    PQvNode Third = Nth(2);
    // A click in the check column of a checked row unchecks only that row, so 58 becomes 57.
    ClickCell(Third, 0);
    EXPECT_EQ(Tree->CheckState(Third), csUncheckedNormal);
    EXPECT_EQ(CheckedRows(), 57);
    // A click elsewhere in the row checks nothing.
    ClickCell(Third, 1);
    EXPECT_EQ(CheckedRows(), 57);
    // The editing switch, as documented, also sets every row to the state of "全选".
    ClickCheckBox(Page->chk2);
    EXPECT_EQ(CheckedRows(), 58);
    // With "全选" now cleared, every row is unchecked, and a click in the check column checks just
    // the one row.
    ClickCheckBox(Page->chk1);
    EXPECT_EQ(CheckedRows(), 0);
    ClickCell(Third, 0);
    EXPECT_EQ(Tree->CheckState(Third), csCheckedNormal);
}

TEST_F(EmployeeTable, AHeaderClickSortsNumbersAsNumbersAndTextsInOrder) {
    // Values whose text order differs from their numeric order.
    const double Salaries[] = {9, 100, 10, 2500.5, 0};
    for (int I = 0; I < 5; ++I) Page->Row(Nth(I))->Salary = Salaries[I];
    // As text the salaries order "0", "10", "100", "2500.5", "9". Numerically, ascending, they
    // order 0, 9, 10, 100, 2500.5, which is what the loop below requires.
    ClickHeader(6);
    EXPECT_EQ(Tree->SortColumn(), 6);
    double Last = -1;
    for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N)) {
        EXPECT_LE(Last, Page->Row(N)->Salary);
        Last = Page->Row(N)->Salary;
    }
    // Again: descending.
    ClickHeader(6);
    EXPECT_EQ(Tree->SortDirection(), sdDescending);
    // In descending order the 0 salary ends up last.
    EXPECT_EQ(Page->Row(Tree->GetLast())->Salary, 0);

    // Both ages lie outside 30 to 49. Only a numeric sort puts 100 after 49, because as text "100"
    // comes before "30".
    Page->Row(Nth(0))->Age = 9;
    Page->Row(Nth(1))->Age = 100;
    ClickHeader(4);
    EXPECT_EQ(Page->Row(Tree->GetFirst())->Age, 9);
    EXPECT_EQ(Page->Row(Tree->GetLast())->Age, 100);

    ClickHeader(1);
    const std::vector<String> Names = ColumnTexts(1);
    // Names sort as text, so "王思远 10" follows "王思远 1" ahead of "王思远 2".
    EXPECT_EQ(Names[0], u"王思远 1");
    EXPECT_EQ(Names[1], u"王思远 10");
    EXPECT_TRUE(std::is_sorted(Names.begin(), Names.end()));

    // The check column is no sort key.
    ClickHeader(0);
    // The click on column 0 leaves the sort on column 1.
    EXPECT_EQ(Tree->SortColumn(), 1);
}

TEST_F(EmployeeTable, TheAgeOpensInASpinEditWhereEnterStoresAndEscKeeps) {
    PQvNode Row = Nth(3);
    const int Age = Page->Row(Row)->Age;
    // Column 4 holds the age.
    auto* Spin = OpenEditor<TPelluxSpinEdit>(Row, 4);
    ASSERT_NE(Spin, nullptr);
    EXPECT_TRUE(Spin->Visible());
    EXPECT_TRUE(Spin->Focused());
    EXPECT_EQ(Spin->Value(), Age);
    // Two Up presses raise the spin value by 2, as the Enter case below shows.
    Keys({VK_UP, VK_UP});
    // Esc ends the edit, throws away the change, and gives the focus back to the tree.
    Keys({VK_ESCAPE});
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Page->Row(Row)->Age, Age);
    EXPECT_TRUE(Tree->Focused());

    Spin = OpenEditor<TPelluxSpinEdit>(Row, 4);
    ASSERT_NE(Spin, nullptr);
    Keys({VK_UP, VK_UP});
    Keys({VK_RETURN});
    EXPECT_FALSE(Tree->IsEditing());
    // Enter stores the new value in the row, and the cell's text follows it.
    EXPECT_EQ(Page->Row(Row)->Age, Age + 2);
    EXPECT_EQ(Tree->Text(Row, 4), IntToStr(Age + 2));
}

TEST_F(EmployeeTable, TheJoinDateIsEditedAsYearMonthDayWithSlashes) {
    PQvNode Row = Nth(1);
    // The date is set before the editor opens, so the editor starts from it.
    Page->Row(Row)->JoinDate = EncodeDate(2023, 11, 2);
    auto* Picker = OpenEditor<TPelluxDatetimePicker>(Row, 5);
    ASSERT_NE(Picker, nullptr);
    EXPECT_EQ(Picker->Format(), u"yyyy/mm/dd");
    EXPECT_EQ(Picker->Text(), u"2023/11/02");
    // The date is set on the picker directly, not typed.
    Picker->SetDate(EncodeDate(2025, 1, 31));
    Keys({VK_RETURN});
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Tree->Text(Row, 5), u"2025/01/31");
}

TEST_F(EmployeeTable, ATextThatDoesNotConvertKeepsTheOldValueAndEndsTheEdit) {
    PQvNode Row = Nth(0);
    Page->Row(Row)->Salary = 4200;
    auto* Salary = OpenEditor<TPelluxEdit>(Row, 6);
    ASSERT_NE(Salary, nullptr);
    // The editor shows the raw number, without the dollar sign that the cell shows.
    EXPECT_EQ(Salary->Text(), u"4200");
    Salary->SetText(u"");
    Keys({VK_RETURN});
    EXPECT_FALSE(Tree->IsEditing());
    // An emptied text with Enter still ends the edit and releases the link, and the salary keeps
    // 4200.
    EXPECT_EQ(Tree->EditLink(), nullptr);
    EXPECT_EQ(Page->Row(Row)->Salary, 4200);

    Salary = OpenEditor<TPelluxEdit>(Row, 6);
    ASSERT_NE(Salary, nullptr);
    Salary->SetText(u"");
    // "-." does not convert to a number, so the salary stays 4200.
    Type(u"-.");
    Keys({VK_RETURN});
    EXPECT_EQ(Page->Row(Row)->Salary, 4200);
    Salary = OpenEditor<TPelluxEdit>(Row, 6);
    ASSERT_NE(Salary, nullptr);
    Salary->SetText(u"");
    // A text that converts is stored and shown as "$5150.25".
    Type(u"5150.25");
    Keys({VK_RETURN});
    EXPECT_EQ(Tree->Text(Row, 6), u"$5150.25");

    // An emptied age, with Enter and with the focus leaving for another control.
    const int Age = Page->Row(Row)->Age;
    // The edit ends either by Enter or by the focus moving to chk1. Either way the emptied age
    // leaves the stored age unchanged.
    for (bool ByEnter : {true, false}) {
        auto* Spin = OpenEditor<TPelluxSpinEdit>(Row, 4);
        ASSERT_NE(Spin, nullptr);
        Spin->SetText(u"");
        if (ByEnter)
            Keys({VK_RETURN});
        else
            ClickCheckBox(Page->chk1);
        EXPECT_FALSE(Tree->IsEditing());
        EXPECT_EQ(Page->Row(Row)->Age, Age);
    }
}

TEST_F(EmployeeTable, AnEditorOpenWhenItsTreeOrPageGoesIsLetGo) {
    // A tree of its own, freed while its editor is open; the link is kept beyond it and
    // no longer finds the editor or the tree.
    auto* Own = Make<TPelluxStringTree>(Page, Bounds(0, 0, 400, 200));
    // The tree holds only raw bytes per node, so each TEmployeeRow is built in place below and
    // destroyed in OnFreeNode.
    Own->SetNodeDataSize(static_cast<int>(sizeof(TEmployeeRow)));
    for (int I = 0; I < 7; ++I) Own->Header()->Columns()->Add()->SetWidth(50);
    Own->TreeOptions()->SetMiscOptions(TQvMiscOptions{toEditable});
    Own->OnFreeNode = [Own](TObject*, PQvNode N) { Own->GetNodeData<TEmployeeRow>(N)->~TEmployeeRow(); };
    // Each edit gets a new TTreeEditorsEditLink.
    Own->OnCreateEditor = [](TObject*, PQvNode, int, TQvEditLinkPtr& Link) {
        Link = std::make_shared<TTreeEditorsEditLink>();
    };
    // Column 2 edits the second string, so the editor shows "职位".
    new (Own->GetNodeData(Own->AddChild(nullptr))) TEmployeeRow{u"名字", u"职位", u"地点", 30, 0, 1};
    ASSERT_TRUE(Own->EditNode(Own->GetFirst(), 2));
    // The shared pointer keeps the link alive after the tree is deleted.
    const TQvEditLinkPtr Kept = Own->EditLink();
    auto* Link = dynamic_cast<TTreeEditorsEditLink*>(Kept.get());
    ASSERT_NE(Link, nullptr);
    ASSERT_NE(Link->Editor(), nullptr);
    EXPECT_EQ(Link->Editor()->Text(), u"职位");
    // Deleting the tree drops the link's editor. EndEdit and CancelEdit then still return true,
    // with no tree or editor left.
    delete Own;
    EXPECT_EQ(Link->Editor(), nullptr);
    EXPECT_TRUE(Link->EndEdit());
    EXPECT_TRUE(Link->CancelEdit());

    // The page closed with its editor open and focused.
    ASSERT_NE(OpenEditor<TPelluxSpinEdit>(Nth(2), 4), nullptr);
    // The focused top tab is the employee page; it is closed while its spin editor is open and has
    // the focus.
    MainForm->ClosePage(MainForm->tbsTop->FocusItemIndex());
    Settle();
    EXPECT_EQ(MainForm->PageOf(1000), nullptr);
}

}  // namespace
