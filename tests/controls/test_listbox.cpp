// The skinned list box: the bar present exactly while the rows do not all fit (and not
// when the panel was sized for every item), the bar and the list scrolling each other past
// 16-bit positions, rows painted on their background before the owner draws, and the popup
// list: topmost, never activated, a click in it leaves the focus where it was.

#include <vector>

#include "controls/uPelluxBoxCtrls.h"
#include "controls/uPelluxScrollBar.h"
#include "draw/uQvColor32.h"
#include "platform/uQvInput.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"
#include "controls/pellux_fixture.h"

namespace {

class ListBoxTest : public PelluxTest {
protected:
    // 120 x 120 by default: five rows of 20 inside the two-pixel ring and a pixel of margin.
    TPelluxListBox* NewList(int Items = 0) {
        auto* L = Place<TPelluxListBox>(Rect(10, 10, 130, 130));
        L->Items()->BeginUpdate();
        for (int I = 0; I < Items; ++I) L->Items()->Add(u"row " + IntToStr(I));
        L->Items()->EndUpdate();
        ProcessMessages();
        return L;
    }
};

TEST_F(ListBoxTest, TheBarShowsExactlyWhileRowsDoNotFit) {
    TPelluxListBox* L = NewList(5);
    EXPECT_EQ(L->ScrollBar, nullptr);
    EXPECT_EQ(L->ListBox->BoundsRect(), Rect(3, 3, 117, 117));
    // Through the inner list's own items: the bar follows at once.
    L->ListBox->Items()->Add(u"six");
    ASSERT_NE(L->ScrollBar, nullptr);
    EXPECT_EQ(L->ScrollBar->Kind(), sbVertical);
    EXPECT_EQ(L->ListBox->BoundsRect().Right, L->ScrollBar->Left());
    EXPECT_EQ(L->ScrollBar->Max(), 5);
    EXPECT_EQ(L->ScrollBar->PageSize(), 5);
    L->ListBox->Items()->Delete(0);
    EXPECT_EQ(L->ScrollBar, nullptr);
    EXPECT_EQ(L->ListBox->Width(), 114);
    // Sized for as many rows as items, the panel shows no bar though the last row is cut.
    L->SetRowCount(8);
    EXPECT_EQ(L->Height(), 8 * 20 + 4);
    L->Items()->AddStrings({u"a", u"b", u"c"});
    EXPECT_LT(L->ListBox->VisibleRows(), 8);
    EXPECT_EQ(L->ScrollBar, nullptr);
    L->Items()->Add(u"nine");
    EXPECT_NE(L->ScrollBar, nullptr);
    L->Clear();
    EXPECT_EQ(L->ScrollBar, nullptr);
    // Columns: a horizontal bar once the columns do not hold every item.
    L->SetRowCount(0);
    L->SetHeight(120);
    L->SetColumns(2);
    L->Items()->BeginUpdate();
    for (int I = 0; I < 11; ++I) L->Items()->Add(u"c");
    L->Items()->EndUpdate();
    ASSERT_NE(L->ScrollBar, nullptr);
    EXPECT_EQ(L->ScrollBar->Kind(), sbHorizontal);
    EXPECT_EQ(L->ListBox->BoundsRect().Bottom, L->ScrollBar->Top());
    L->ScrollBar->SetPosition(1);
    EXPECT_EQ(L->ListBox->TopIndex(), L->ListBox->RowsPerColumn());
}

TEST_F(ListBoxTest, BarAndListScrollEachOtherPastSixteenBitPositions) {
    TPelluxListBox* L = NewList(100000);
    ASSERT_NE(L->ScrollBar, nullptr);
    L->ScrollBar->SetPosition(70000);
    EXPECT_EQ(L->TopIndex(), 70000);
    L->ListBox->SetFocus();
    Headless->Key(VK_END);
    RunScript();
    EXPECT_EQ(L->ItemIndex(), 99999);
    EXPECT_EQ(L->ScrollBar->Position(), 100000 - 5);
    Headless->Key(VK_HOME);
    MoveTo(L->ListBox, 20, 20);
    Headless->Wheel(-WHEEL_DELTA);
    RunScript();
    EXPECT_EQ(L->TopIndex(), 1);
    EXPECT_EQ(L->ScrollBar->Position(), 1);
    // Focus on the inner list lights the panel's ring.
    EXPECT_TRUE(L->Hot());
}

TEST_F(ListBoxTest, RowsArePaintedOnTheirStateColourBeforeTheOwnerDraws) {
    TPelluxListBox* L = NewList();
    EXPECT_EQ(At(L->ListBox, 50, 50), ToColor32(clWindow));
    L->ListBox->SetItemBackgroundColor(RGB(250, 240, 230));
    L->ListBox->SetItemSelectedColor(RGB(10, 20, 200));
    std::vector<int> Drawn;
    bool SelectedSeen = false;
    L->OnDrawItem = [&](TObject* Sender, TCanvas*, int Index, int, int, TRect&, TOwnerDrawState State) {
        EXPECT_EQ(Sender, L->ListBox);
        Drawn.push_back(Index);
        if (Index == 1) SelectedSeen = State.Contains(odSelected);
    };
    L->Items()->AddStrings({u"a", u"b", u"c"});
    L->SetItemIndex(1);
    ProcessMessages();
    EXPECT_EQ(Drawn.size(), 3u);
    EXPECT_TRUE(SelectedSeen);
    EXPECT_EQ(At(L->ListBox, 50, 30), ToColor32(RGB(10, 20, 200)));
    EXPECT_EQ(At(L->ListBox, 50, 10), ToColor32(RGB(250, 240, 230)));
    EXPECT_EQ(At(L->ListBox, 50, 90), ToColor32(clWindow));
}

TEST_F(ListBoxTest, PopupListIsTopmostAndAClickInItLeavesTheFocus) {
    TPelluxListBox* Owner = NewList(3);
    Owner->ListBox->SetFocus();
    ProcessMessages();
    const HWND Focus = GetFocus(), Active = GetActiveWindow();
    ASSERT_EQ(Focus, Owner->ListBox->Handle());

    auto* Popup = new TQvPopupListBox(Form);
    for (int I = 0; I < 10; ++I) Popup->Items()->Add(u"choice " + IntToStr(I));
    Popup->SetBounds(0, 0, 150, 5 * 20 + 5);
    const TPoint Origin = Form->ClientToScreen(TPoint{200, 100});
    Popup->Show(Origin);
    ProcessMessages();
    ASSERT_TRUE(IsWindowVisible(Popup->Handle()));
    EXPECT_TRUE(GetWindowLongPtr(Popup->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Popup->BoundsRect().TopLeft(), Origin);
    EXPECT_EQ(GetActiveWindow(), Active);
    EXPECT_NE(Popup->ScrollBar, nullptr);

    const TPoint Row2 = Popup->ListBox->ClientToScreen(TPoint{20, 2 * 20 + 10});
    EXPECT_EQ(WindowFromPoint(Row2), Popup->ListBox->Handle());
    Headless->Click(Row2.X, Row2.Y);
    RunScript();
    EXPECT_EQ(Popup->ItemIndex(), 2);
    EXPECT_EQ(GetFocus(), Focus);
    EXPECT_EQ(GetActiveWindow(), Active);
    // The row under the pointer follows it.
    MoveTo(Popup->ListBox, 20, 4 * 20 + 5);
    EXPECT_EQ(Popup->ItemIndex(), 4);

    Popup->Hide();
    ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(Popup->Handle()));
    EXPECT_EQ(GetActiveWindow(), Active);
    EXPECT_EQ(GetFocus(), Focus);
    delete Popup;
}

}  // namespace
