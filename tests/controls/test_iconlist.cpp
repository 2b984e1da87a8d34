// The icon button list and the count bar: cell places for each alignment, checking,
// deleting from edit mode (also by handlers that free the item or the list), reordering by
// drag, the bar for rows that do not fit, and the pager's windows, skips and actions.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/pellux_fixture.h"
#include "controls/uPelluxCountBar.h"
#include "controls/uPelluxIconLayout.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxTurnCache.h"
#include "draw/uPelluxScale.h"

namespace {

TIconCellMetrics Cells(TQvItemHAlign H, TQvItemVAlign V) {
    TIconCellMetrics M;
    M.Width = 361;
    M.Height = 281;
    M.ItemWidth = 60;
    M.ItemHeight = 80;
    M.Space = 10;
    M.Margin = 10;
    M.HAlign = H;
    M.VAlign = V;
    M.Offset = TPoint{10, 10};
    return M;
}

TEST(IconLayout, CellsWrapAndAlignAsABlock) {
    // Seven cells of a 361-wide list: rows of four and three.
    auto C = LayoutIconCells(Cells(ihaCenter, ihavTop), 7);
    ASSERT_EQ(C.size(), 7u);
    EXPECT_EQ(C[0], Rect(45, 10, 105, 90));
    EXPECT_EQ(C[3].Left, 255);
    EXPECT_EQ(C[4], Rect(45, 100, 105, 180));
    // From the left margin five fit: rows of five and two.
    C = LayoutIconCells(Cells(ihaLeft, ihavTop), 7);
    EXPECT_EQ(C[4].Left, 290);
    EXPECT_EQ(C[5], Rect(10, 100, 70, 180));
    C = LayoutIconCells(Cells(ihaRight, ihavTop), 7);
    EXPECT_EQ(C[3].Right, 361 - 10);
    // Vertically the block is placed by the rows it takes: two rows of 80 and a space.
    EXPECT_EQ(LayoutIconCells(Cells(ihaLeft, ihavCenter), 7)[0].Top, (281 - 170) / 2);
    EXPECT_EQ(LayoutIconCells(Cells(ihaLeft, ihavBottom), 7)[6].Bottom, 281 - 10);
    EXPECT_EQ(IconContentHeight(Cells(ihaLeft, ihavTop), 7), 190);
    // Sizes that take no room neither divide by zero nor lose a cell.
    TIconCellMetrics Z = Cells(ihaCenter, ihavCenter);
    Z.ItemWidth = Z.ItemHeight = Z.Space = 0;
    Z.Width = Z.Height = 0;
    EXPECT_EQ(LayoutIconCells(Z, 5).size(), 5u);
    EXPECT_GE(IconContentHeight(Z, 5), 0);
}

class IconListTest : public PelluxTest {
protected:
    TPelluxIconButtonList* NewList(int Count) {
        auto* L = Place<TPelluxIconButtonList>(Rect(0, 0, 361, 281));
        for (int I = 0; I < Count; ++I) L->Items()->Add()->SetCaption(std::u16string(1, char16_t(u'A' + I)));
        ProcessMessages();
        return L;
    }
    static std::u16string Order(TPelluxIconButtonList* L) {
        std::u16string S;
        for (int I = 0; I < L->Items()->Count(); ++I) S += L->Items()->Items(I)->Caption();
        return S;
    }
    void Click(TControl* C, TPoint P) {
        MoveTo(C, P.X, P.Y);
        Headless->Press();
        Headless->Release();
        RunScript();
    }
    static TPoint Mid(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
};

// A kept turn is exactly the turn of the cell as it is now: a changed cell is turned
// afresh, and what a round of paints passes by is let go.
TEST(TurnCache, KeptTurnsAreExactlyTheTurnOfTheCellAsItIsNow) {
    auto Cell = [](TColor32 Ink) {
        auto S = std::make_unique<TSurface32>();
        S->SetSize(40, 30);
        S->Clear(0);
        S->FillRect(8, 6, 32, 24, Ink);
        return S;
    };
    auto Turn = [](const TSurface32& S, int Angle) {
        auto T = std::make_unique<TSurface32>();
        T->Assign(&S);
        TurnImage(T.get(), Angle);
        return T;
    };
    auto Same = [](const TSurface32& A, const TSurface32& B) {
        return A.Width() == B.Width() && A.Height() == B.Height() &&
               std::equal(A.Bits(), A.Bits() + A.Width() * A.Height(), B.Bits());
    };
    TQvTurnCache Cache;
    int Key = 0, Other = 0;
    const auto Red = Cell(Color32(200, 30, 30)), Blue = Cell(Color32(30, 30, 200));
    for (int Angle : {2, -1, 2}) EXPECT_TRUE(Same(Cache.Turned(&Key, *Red, Angle), *Turn(*Red, Angle))) << Angle;
    EXPECT_FALSE(Same(*Turn(*Red, 2), *Turn(*Blue, 2)));
    EXPECT_TRUE(Same(Cache.Turned(&Key, *Blue, 2), *Turn(*Blue, 2)));
    Cache.Turned(&Other, *Red, 1);
    Cache.NewRound();
    Cache.Turned(&Key, *Blue, 2);
    Cache.NewRound();
    EXPECT_EQ(Cache.Count(), 1u);
    Cache.Keep(&Key);
    Cache.NewRound();
    EXPECT_EQ(Cache.Count(), 1u);
    Cache.NewRound();
    EXPECT_EQ(Cache.Count(), 0u);
}

// Single-cell repaints leave the screen as a whole repaint would, also when they are
// turned on again after paints without them (whose background they must not reuse).
TEST_F(IconListTest, SingleCellRepaintsShowWhatAWholeRepaintShows) {
    TPelluxIconButtonList* L = NewList(6);
    L->SetBounds(0, 0, 300, 200);  // inside the form, so its picture is kept between paints
    auto Shown = [&] {
        std::vector<uint32_t> P;
        for (int Y = 0; Y < L->Height(); Y += 2)
            for (int X = 0; X < L->Width(); X += 2) P.push_back(At(L, X, Y));
        return P;
    };
    auto HoverMatchesWholeRepaint = [&](int Cell) {
        const TPoint P = Mid(L->Items()->Items(Cell)->Rect());
        MoveTo(L, P.X, P.Y);
        EXPECT_EQ(L->HotItemIndex(), Cell);
        const std::vector<uint32_t> Fast = Shown();
        L->Invalidate();
        ProcessMessages();
        EXPECT_EQ(Fast, Shown()) << Cell;
    };
    L->SetFastDrawMode(true);
    HoverMatchesWholeRepaint(1);
    L->SetFastDrawMode(false);
    L->SetColor(RGB(250, 200, 120));
    ProcessMessages();
    L->SetFastDrawMode(true);
    HoverMatchesWholeRepaint(4);
}

TEST_F(IconListTest, ClicksCheckCellsAndSingleCheckingUnchecksTheLast) {
    TPelluxIconButtonList* L = NewList(3);
    std::vector<int> Clicked;
    L->OnClickItem = [&](TObject* Sender, int I) {
        EXPECT_EQ(Sender, L->Items()->Items(I));
        Clicked.push_back(I);
    };
    Click(L, Mid(L->Items()->Items(0)->Rect()));
    EXPECT_EQ(L->HotItemIndex(), 0);
    L->SetMultiChecked(false);
    Click(L, Mid(L->Items()->Items(2)->Rect()));
    EXPECT_FALSE(L->Items()->Items(0)->Checked());
    EXPECT_TRUE(L->Items()->Items(2)->Checked());
    EXPECT_EQ(Clicked, (std::vector<int>{0, 2}));
    // A disabled cell is not hot and clicks nothing.
    L->Items()->Items(1)->SetEnabled(false);
    Click(L, Mid(L->Items()->Items(1)->Rect()));
    EXPECT_EQ(L->HotItemIndex(), -1);
    EXPECT_EQ(Clicked.size(), 2u);
    // A hidden cell lies nowhere, and the next one takes its place.
    const TRect Second = L->Items()->Items(1)->Rect();
    L->Items()->Items(1)->SetVisible(false);
    ProcessMessages();
    EXPECT_TRUE(IsRectEmpty(L->Items()->Items(1)->Rect()));
    EXPECT_EQ(L->Items()->Items(2)->Rect(), Second);
}

TEST_F(IconListTest, DeleteButtonsAskTheHandlerAndSurviveWhatItFrees) {
    TPelluxIconButtonList* L = NewList(4);
    L->SetShakeInEdit(true);
    L->EnterEdit();
    ProcessMessages();
    std::vector<int> Asked;
    bool Allow = false;
    L->OnDeleteClick = [&](TObject*, int I, bool& CanDelete) {
        Asked.push_back(I);
        CanDelete = Allow;
    };
    const auto DeleteButton = [&](int I) { return Mid(L->Items()->Items(I)->DeleteBtnRect()); };
    ASSERT_FALSE(IsRectEmpty(L->Items()->Items(1)->DeleteBtnRect()));
    Click(L, DeleteButton(1));
    EXPECT_EQ(Order(L), u"ABCD");
    Allow = true;
    Click(L, DeleteButton(1));
    EXPECT_EQ(Order(L), u"ACD");
    // A press on a cell's body in edit mode deletes nothing; a read-only cell has no button.
    L->Items()->Items(0)->SetReadOnly(true);
    ProcessMessages();
    EXPECT_TRUE(IsRectEmpty(L->Items()->Items(0)->DeleteBtnRect()));
    // A handler that deletes the item itself: the list does not touch it again.
    L->OnDeleteClick = [&](TObject*, int I, bool&) { L->Items()->Delete(I); };
    Click(L, DeleteButton(1));
    EXPECT_EQ(Order(L), u"AD");
    // A handler that frees the whole list, trembling timer and all.
    L->OnDeleteClick = [&](TObject*, int, bool&) { delete L; };
    Click(L, DeleteButton(1));
    Wait(50);
    EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(IconListTest, ADraggedCellLandsBeforeOrAfterTheCellItIsDroppedOn) {
    TPelluxIconButtonList* L = NewList(4);
    L->EnterEdit();
    ProcessMessages();
    const TPoint A = Mid(L->Items()->Items(0)->Rect());
    const TRect C = L->Items()->Items(2)->Rect();
    MoveTo(L, A.X, A.Y);
    Headless->Press();
    RunScript();
    MoveTo(L, A.X + 20, A.Y);
    ASSERT_TRUE(TQvDragDrop::Dragging());
    EXPECT_EQ(L->DragItem(), L->Items()->Items(0));
    // The right half of the third cell: the slot after it.
    MoveTo(L, C.Right - 5, A.Y);
    ProcessMessages();
    EXPECT_EQ(L->DragTargetIndex(), 2);
    Headless->Release();
    RunScript();
    EXPECT_FALSE(TQvDragDrop::Dragging());
    EXPECT_EQ(Order(L), u"BCAD");
    // The left half of the first cell puts the last one in front; Esc cancels a drag.
    const TPoint D = Mid(L->Items()->Items(3)->Rect());
    MoveTo(L, D.X, D.Y);
    Headless->Press();
    RunScript();
    MoveTo(L, L->Items()->Items(0)->Rect().Left + 5, D.Y);
    Headless->Release();
    RunScript();
    EXPECT_EQ(Order(L), u"DBCA");
    MoveTo(L, D.X, D.Y);
    Headless->Press();
    RunScript();
    MoveTo(L, L->Items()->Items(0)->Rect().Left + 5, D.Y);
    Headless->Key(VK_ESCAPE);
    Headless->Release();
    RunScript();
    EXPECT_EQ(Order(L), u"DBCA");
    EXPECT_EQ(L->DragItem(), nullptr);
}

TEST_F(IconListTest, RowsThatDoNotFitGetABarAndTheWheelScrollsThem) {
    TPelluxIconButtonList* L = NewList(3);
    EXPECT_EQ(L->ScrollBar(), nullptr);
    for (int I = 0; I < 20; ++I) L->Items()->Add();
    ProcessMessages();
    ASSERT_NE(L->ScrollBar(), nullptr);
    EXPECT_EQ(L->DispOffset().Y, 10);
    L->SetFocus();
    MoveTo(L, 100, 100);
    Headless->Wheel(-WHEEL_DELTA);
    RunScript();
    EXPECT_EQ(L->DispOffset().Y, 10 - 30);
    EXPECT_EQ(L->Items()->Items(0)->Rect().Top, -20);
    L->SetHideScrollbar(true);
    EXPECT_EQ(L->ScrollBar(), nullptr);
    EXPECT_EQ(L->DispOffset().Y, 10);
}

class CountBarTest : public PelluxTest {
protected:
    TPelluxCountBar* NewBar(int Pages) {
        auto* B = Place<TPelluxCountBar>(Rect(0, 0, 390, 34));
        B->SetNumCount(Pages);
        ProcessMessages();
        return B;
    }
    // The captions shown, the focused one in brackets.
    static std::u16string Shown(TPelluxCountBar* B) {
        std::u16string S;
        for (int I = 0; I < B->Items()->Count(); ++I) {
            const auto* D = static_cast<const TCountData*>(B->Items()->Items(I)->Data());
            S += I == B->FocusItemIndex() ? u"[" + D->Caption + u"]" : D->Caption;
            S += u' ';
        }
        return S;
    }
    void ClickCell(TPelluxCountBar* B, const String& Caption) {
        for (int I = 0; I < B->Items()->Count(); ++I) {
            const TRect R = B->Items()->Items(I)->Rect();
            if (static_cast<const TCountData*>(B->Items()->Items(I)->Data())->Caption != Caption) continue;
            MoveTo(B, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
            Headless->Press();
            Headless->Release();
            RunScript();
            return;
        }
        FAIL() << "no such cell";
    }
};

TEST_F(CountBarTest, TheNumberWindowAtTheStartMiddleAndEnd) {
    TPelluxCountBar* B = NewBar(15);
    EXPECT_EQ(Shown(B), u"< [1] 2 3 4 5 6 7 8 ... 15 > ");
    int Changed = 0;
    B->OnNumChanged = [&](TObject*) { ++Changed; };
    // Page 12 of 15 with nine numbers: the window reaches the end, no skip cell.
    EXPECT_TRUE(B->SkipTo(12));
    EXPECT_EQ(Shown(B), u"< 6 7 8 9 10 11 [12] 13 14 15 > ");
    EXPECT_EQ(B->FocusNum(), 12);
    EXPECT_EQ(Changed, 1);
    // A page inside the window only moves the focus.
    EXPECT_TRUE(B->SkipTo(7));
    EXPECT_EQ(Shown(B), u"< 6 [7] 8 9 10 11 12 13 14 15 > ");
    EXPECT_EQ(Changed, 2);
    EXPECT_TRUE(B->ResetBar(3));
    EXPECT_EQ(Shown(B), u"< [3] 4 5 6 7 8 9 10 ... 15 > ");
    EXPECT_EQ(B->NumBegin(), 3);
    EXPECT_EQ(B->NumEnd(), 10);
    // Out of range: nothing changes.
    EXPECT_FALSE(B->SkipTo(0));
    EXPECT_FALSE(B->SkipTo(16));
    EXPECT_EQ(B->FocusNum(), 3);
    EXPECT_EQ(Changed, 2);
    // Few pages: all of them, from page 1.
    B->SetNumCount(4);
    EXPECT_EQ(Shown(B), u"< [1] 2 3 4 > ");
    B->SetKinds(TCountKinds{ckNum, ckFirst, ckLast});
    EXPECT_EQ(Shown(B), u"|< [1] 2 3 4 >| ");
}

TEST_F(CountBarTest, CellsActOnClicks) {
    TPelluxCountBar* B = NewBar(15);
    int Skips = 0, Nexts = 0, Changed = 0;
    B->OnSkipClick = [&](TObject*) { ++Skips; };
    B->OnNextClick = [&](TObject*) { ++Nexts; };
    B->OnNumChanged = [&](TObject*) { ++Changed; };
    ClickCell(B, u"...");
    EXPECT_EQ(Skips, 1);
    EXPECT_EQ(B->FocusNum(), 1);
    ClickCell(B, u"4");
    EXPECT_EQ(B->FocusNum(), 4);
    ClickCell(B, u">");
    EXPECT_EQ(B->FocusNum(), 5);
    EXPECT_EQ(Nexts, 1);
    B->SkipTo(15);
    Changed = 0;
    ClickCell(B, u">");
    EXPECT_EQ(Nexts, 2);
    EXPECT_EQ(B->FocusNum(), 15);
    EXPECT_EQ(Changed, 0);
    ClickCell(B, u"<");
    EXPECT_EQ(B->FocusNum(), 14);
    // A handler may free the bar from its own click.
    B->OnPreviousClick = [&](TObject*) { delete B; };
    ClickCell(B, u"<");
    EXPECT_EQ(Form->ControlCount(), 0);
}

}  // namespace
