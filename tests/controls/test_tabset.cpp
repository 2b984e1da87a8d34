// The tab set: close buttons that report without selecting (and that a handler may
// refuse per tab), the drag threshold, reordering by drag and a drop outside, and the
// room automatic widths keep for the close button.

#include <string>
#include <vector>

#include "controls/uPelluxTabset.h"
#include "controls/pellux_fixture.h"
#include "draw/uPelluxDPI.h"

namespace {

class TabsetTest : public PelluxTest {
protected:
    // Four tabs of one group on a 600 x 38 strip, the first selected.
    TPelluxTabset* NewTabset() {
        auto* T = Place<TPelluxTabset>(Rect(0, 0, 600, 38));
        T->SetAlign(alNone);
        T->SetBoundsRect(Rect(0, 40, 600, 78));
        for (const char16_t* Name : {u"A", u"B", u"C", u"D"}) {
            TPelluxToolbarItem* Item = T->Items()->Add();
            Item->Text()->SetText(Name);
            Item->SetGroupIndex(1);
        }
        T->Items()->Items(0)->SetDown(true);
        // Past the delayed refresh a new size starts with.
        Wait(20);
        return T;
    }
    static std::u16string Order(TPelluxTabset* T) {
        std::u16string S;
        for (int I = 0; I < T->Items()->Count(); ++I) S += T->Items()->Items(I)->Text()->Text();
        return S;
    }
    static TPoint Mid(TPelluxTabset* T, int Index) {
        const TRect R = T->Items()->Items(Index)->Rect();
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    void Go(TControl* C, TPoint P) { MoveTo(C, P.X, P.Y); }
    void Click(TControl* C, TPoint P) {
        Go(C, P);
        Headless->Press();
        Headless->Release();
        RunScript();
    }
};

TEST_F(TabsetTest, ACloseButtonReportsItsTabWithoutSelectingIt) {
    TPelluxTabset* T = NewTabset();
    T->SetCloseButtonVisible(true);
    std::vector<int> Closed, Clicked;
    T->OnCloseButtonClick = [&](TObject*, int I) { Closed.push_back(I); };
    T->OnItemClick = [&](TObject*, int I) { Clicked.push_back(I); };
    // The third tab refuses its close button: none drawn, and a press there selects it.
    T->OnPaintCloseButton = [&](TObject*, TPelluxToolbarItemData* Item, bool& Allow) {
        Allow = Item->Index() != 2;
    };
    T->Invalidate();
    ProcessMessages();
    const TRect C1 = T->CloseButtonRect(T->Items()->Items(1));
    const TPoint OnClose{(C1.Left + C1.Right) / 2, (C1.Top + C1.Bottom) / 2};
    Go(T, OnClose);
    EXPECT_EQ(T->CloseButtonHotIndex(), 1);
    Click(T, OnClose);
    EXPECT_EQ(Closed, std::vector<int>{1});
    EXPECT_TRUE(Clicked.empty());
    EXPECT_TRUE(T->Items()->Items(0)->Down());
    EXPECT_FALSE(T->Items()->Items(1)->Down());
    // The selected tab's close button does not click the tab either.
    const TRect C0 = T->CloseButtonRect(T->Items()->Items(0));
    Click(T, TPoint{C0.Left + 2, C0.Top + 2});
    EXPECT_EQ(Closed, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Clicked.empty());
    const TRect C2 = T->CloseButtonRect(T->Items()->Items(2));
    const uint32_t Before = At(T, C2.Left + 6, C2.Top + 6);
    T->SetCloseButtonVisible(false);
    ProcessMessages();
    EXPECT_EQ(At(T, C2.Left + 6, C2.Top + 6), Before);
    T->SetCloseButtonVisible(true);
    ProcessMessages();
    Click(T, TPoint{C2.Left + 6, C2.Top + 6});
    EXPECT_EQ(Closed.size(), 2u);
    EXPECT_EQ(Clicked, std::vector<int>{2});
    EXPECT_TRUE(T->Items()->Items(2)->Down());
}

TEST_F(TabsetTest, ADragStartsBeyondTenPixelsAndADropMovesTheTab) {
    TPelluxTabset* T = NewTabset();
    T->SetAllowDragTab(true);
    const TPoint A = Mid(T, 0);
    Go(T, A);
    Headless->Press();
    RunScript();
    Go(T, TPoint{A.X + 10, A.Y});
    EXPECT_FALSE(TQvDragDrop::Dragging());
    Go(T, TPoint{A.X + 11, A.Y});
    ASSERT_TRUE(TQvDragDrop::Dragging());
    ASSERT_EQ(T->DragSourceItem(), T->Items()->Items(0));
    EXPECT_FALSE(T->DragSourceItem()->Visible());
    // The placeholder takes the dragged tab's place at once, as wide, its text hidden.
    TPelluxToolbarItem* P = T->DragPlaceholder();
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Index(), 1);
    EXPECT_FALSE(P->Text()->Visible());
    ProcessMessages();
    EXPECT_EQ(P->Rect().Left, 0);
    // Over the third tab's place, then dropped there.
    const TPoint C = TPoint{Mid(T, 3).X, A.Y};
    Go(T, TPoint{C.X - 20, C.Y});
    Go(T, C);
    EXPECT_EQ(T->DragPlaceholder()->Index(), 3);
    Headless->Release();
    RunScript();
    EXPECT_FALSE(TQvDragDrop::Dragging());
    EXPECT_EQ(Order(T), u"BCAD");
    EXPECT_EQ(T->DragPlaceholder(), nullptr);
    EXPECT_TRUE(T->Items()->Items(2)->Visible());
    // The selection stays with its tab.
    EXPECT_TRUE(T->Items()->Items(2)->Down());
    EXPECT_EQ(T->FocusItemIndex(), 2);
}

TEST_F(TabsetTest, ADropOutsideLeavesTheOrderAndShowsTheTabAgain) {
    TPelluxTabset* T = NewTabset();
    T->SetAllowDragTab(true);
    const TPoint B = Mid(T, 1);
    Go(T, B);
    Headless->Press();
    RunScript();
    Go(T, TPoint{B.X + 40, B.Y});
    Go(T, TPoint{B.X + 120, B.Y});
    ASSERT_TRUE(TQvDragDrop::Dragging());
    Go(Form, TPoint{300, 200});
    EXPECT_EQ(T->DragPlaceholder(), nullptr);
    Headless->Release();
    RunScript();
    EXPECT_EQ(Order(T), u"ABCD");
    EXPECT_TRUE(T->Items()->Items(1)->Visible());
    // Esc over the tab set ends the drag without moving the tab either.
    Go(T, B);
    Headless->Press();
    RunScript();
    Go(T, TPoint{B.X + 60, B.Y});
    Go(T, TPoint{B.X + 200, B.Y});
    ASSERT_TRUE(TQvDragDrop::Dragging());
    Headless->Key(VK_ESCAPE);
    RunScript();
    Headless->Release();
    RunScript();
    EXPECT_EQ(Order(T), u"ABCD");
    EXPECT_EQ(T->Items()->Count(), 4);
}

TEST_F(TabsetTest, AutomaticWidthsKeepRoomForTheCloseButton) {
    TPelluxTabset* T = NewTabset();
    T->SetAutoButtonWidth(true);
    T->Invalidate();
    ProcessMessages();
    const int Plain = T->Items()->Items(0)->Rect().Width();
    int Announced = 0;
    T->OnButtonWidthChanged = [&](TObject*, int& W) { Announced = W; };
    T->SetCloseButtonVisible(true);
    ProcessMessages();
    EXPECT_EQ(T->Items()->Items(0)->Rect().Width(), Plain + ScaleByDPI(T, 22));
    EXPECT_EQ(Announced, T->Items()->Items(3)->Rect().Width());
}

}  // namespace
