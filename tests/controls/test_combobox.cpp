// The combo box: where its drop-down opens and how many rows it shows, the press on the
// arrow dragged onto an item, Esc giving back the item selected at the opening, typing
// that searches the items (within and after its pause), values beside the items, OnChange
// against OnClick, completion in the edit that never eats a selection of the user's, and
// a combo freed by its own handlers while its list is open.

#include <memory>
#include <vector>

#include "controls/uPelluxComboBox.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxScrollBar.h"
#include "draw/uQvColor32.h"
#include "platform/uQvInput.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWindows.h"
#include "controls/pellux_fixture.h"

namespace {

class ComboBoxTest : public PelluxTest {
protected:
    TPelluxComboBox* NewCombo(TPelluxCustomComboBoxStyle Style, std::initializer_list<String> Items) {
        auto* C = Place<TPelluxComboBox>(Rect(20, 20, 160, 46));
        C->SetStyle(Style);
        C->Items()->AddStrings(Items);
        ProcessMessages();
        return C;
    }
    TPelluxComboBox* Numbered(TPelluxCustomComboBoxStyle Style, int Count) {
        TPelluxComboBox* C = NewCombo(Style, {});
        for (int I = 0; I < Count; ++I) C->Items()->Add(u"item " + IntToStr(I));
        return C;
    }
    // The arrow's centre (client coordinates).
    static TPoint Arrow(const TPelluxComboBox* C) { return CenterPoint(C->Button().R); }
    // A client point of row Row of the open list.
    static TPoint RowOf(const TPelluxComboBox* C, int Row) {
        return TPoint{20, (Row - C->ListBox()->TopIndex()) * C->ListBox()->ListBox->ItemHeight() + 5};
    }
    void Type(WORD Key, const String& Text) {
        Headless->KeyDown(Key);
        Headless->Text(Text);
        Headless->KeyUp(Key);
        RunScript();
    }
};

TEST(ComboPlacement, BelowAboveOrOnTheRoomierSideInsideTheWorkArea) {
    const TRect Work = Rect(0, 0, 1920, 1040);
    // Under the combo, one pixel in and one narrower, eight rows of a long list.
    TQvDropPlace P = PlaceDropDown(Rect(100, 100, 240, 126), 0, 20, 8, 20, Work);
    EXPECT_EQ(P.Bounds, Rect(101, 126, 240, 126 + 8 * 20 + 5));
    EXPECT_EQ(P.Rows, 8);
    EXPECT_FALSE(P.Upward);
    // Fewer items than rows: as many rows as items.
    P = PlaceDropDown(Rect(100, 100, 240, 126), 0, 3, 8, 20, Work);
    EXPECT_EQ(P.Rows, 3);
    EXPECT_EQ(P.Bounds.Height(), 65);
    // At the work area's bottom it opens upward, ending at the combo's top.
    P = PlaceDropDown(Rect(100, 1000, 240, 1026), 0, 20, 8, 20, Work);
    EXPECT_TRUE(P.Upward);
    EXPECT_EQ(P.Bounds.Bottom, 1000);
    EXPECT_EQ(P.Bounds.Top, 1000 - 165);
    // Room for neither: the roomier side, with the rows that fit there.
    P = PlaceDropDown(Rect(100, 120, 240, 146), 0, 20, 12, 20, Rect(0, 0, 800, 300));
    EXPECT_FALSE(P.Upward);
    EXPECT_EQ(P.Rows, 7);
    EXPECT_LE(P.Bounds.Bottom, 300);
    P = PlaceDropDown(Rect(100, 160, 240, 186), 0, 20, 12, 20, Rect(0, 0, 800, 300));
    EXPECT_TRUE(P.Upward);
    EXPECT_EQ(P.Rows, 7);
    EXPECT_GE(P.Bounds.Top, 0);
    // A drop-down wider than the room right of the combo moves left.
    P = PlaceDropDown(Rect(700, 100, 780, 126), 301, 5, 8, 20, Rect(0, 0, 800, 600));
    EXPECT_EQ(P.Bounds, Rect(500, 126, 800, 126 + 105));
}

TEST_F(ComboBoxTest, DropDownRowsBarAndPlaceAndAnEmptyList) {
    int Drops = 0;
    TPelluxComboBox* C = NewCombo(csDropDownList, {});
    C->OnDropDown = [&Drops](TObject*) { ++Drops; };
    C->DropDown();
    EXPECT_EQ(Drops, 1);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_FALSE(C->DroppedDown());

    C->Items()->AddStrings({u"one", u"two", u"three"});
    C->SetMenuFrameColor(RGB(150, 172, 200));
    C->DropDown();
    ProcessMessages();
    ASSERT_TRUE(C->IsPopupVisible());
    // The popup paints its own frame in the combo's colour, a white line inside it.
    EXPECT_EQ(At(C->ListBox(), 0, 30), ToColor32(RGB(150, 172, 200)));
    EXPECT_EQ(At(C->ListBox(), 1, 30), ToColor32(clWhite));
    EXPECT_TRUE(IsWindowVisible(C->ListBox()->Handle()));
    EXPECT_EQ(C->ListBox()->Height(), 3 * 20 + 5);
    EXPECT_EQ(C->ListBox()->ScrollBar, nullptr);
    EXPECT_EQ(C->ListBox()->BoundsRect().TopLeft(), C->ClientToScreen(TPoint{1, C->Height()}));
    EXPECT_EQ(C->ListBox()->Width(), C->Width() - 1);
    C->CloseUp(false);
    EXPECT_FALSE(C->IsPopupVisible());

    // More items than rows: the drop-down count of rows and the bar.
    for (int I = 0; I < 20; ++I) C->Items()->Add(u"more");
    C->SetDropDownCount(5);
    C->DropDown();
    ProcessMessages();
    EXPECT_EQ(C->ListBox()->Height(), 5 * 20 + 5);
    EXPECT_NE(C->ListBox()->ScrollBar, nullptr);
    C->CloseUp(false);

    // At the bottom of the work area it opens above the combo.
    Form->SetTop(Form->Top() + 1000 - C->ClientToScreen(TPoint{0, 0}).Y);
    C->DropDown();
    ProcessMessages();
    EXPECT_EQ(C->ListBox()->BoundsRect().Bottom, C->ClientToScreen(TPoint{0, 0}).Y);
    C->CloseUp(false);
}

TEST_F(ComboBoxTest, PressDragReleaseSelectsAndEscGivesTheOldItemBack) {
    TPelluxComboBox* C = Numbered(csDropDownList, 30);
    C->SetItemIndex(2);
    int Changes = 0, Clicks = 0;
    std::vector<TObject*> CloseUps;
    C->OnChange = [&Changes](TObject*) { ++Changes; };
    C->OnClick = [&Clicks](TObject*) { ++Clicks; };
    C->OnCloseUp = [&CloseUps](TObject* Sender) { CloseUps.push_back(Sender); };

    // Pressed and released on the arrow: the list stays open.
    MoveTo(C, Arrow(C).X, Arrow(C).Y);
    Headless->Press();
    Headless->Release();
    RunScript();
    ASSERT_TRUE(C->IsPopupVisible());
    EXPECT_EQ(GetFocus(), C->Handle());
    // The pointer over a row selects it in the list only; Esc gives the old item back and
    // tells OnCloseUp with no sender.
    const TPoint Row5 = RowOf(C, 5);
    MoveTo(C->ListBox()->ListBox, Row5.X, Row5.Y);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 5);
    Headless->Key(VK_ESCAPE);
    RunScript();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 2);
    ASSERT_EQ(CloseUps.size(), 1u);
    EXPECT_EQ(CloseUps[0], nullptr);
    EXPECT_EQ(GetFocus(), C->Handle());

    // A press on another control of the form cancels the open list.
    auto* Other = Place<TPelluxComboBox>(Rect(200, 200, 340, 226));
    C->DropDown();
    ProcessMessages();
    ASSERT_TRUE(C->IsPopupVisible());
    const TPoint OtherAt = Other->ClientToScreen(TPoint{10, 10});
    Headless->Click(OtherAt.X, OtherAt.Y);
    RunScript();
    EXPECT_FALSE(C->IsPopupVisible());
    ASSERT_EQ(CloseUps.size(), 2u);
    EXPECT_EQ(CloseUps[1], nullptr);
    delete Other;
    C->SetFocus();

    // Pressed on the arrow, dragged onto a row, released: that row, through OnChange only.
    MoveTo(C, Arrow(C).X, Arrow(C).Y);
    Headless->Press();
    RunScript();
    const TPoint Row4 = C->ListBox()->ListBox->ClientToScreen(RowOf(C, 4));
    Headless->MouseMove(Row4.X, Row4.Y);
    Headless->Release();
    RunScript();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 4);
    EXPECT_EQ(C->Text(), u"item 4");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Clicks, 0);
    ASSERT_EQ(CloseUps.size(), 3u);
    EXPECT_EQ(CloseUps[2], C);
    EXPECT_EQ(GetCapture(), nullptr);

    // Dragged into the list, then out and released: closed, nothing chosen.
    MoveTo(C, Arrow(C).X, Arrow(C).Y);
    Headless->Press();
    RunScript();
    MoveTo(C->ListBox()->ListBox, Row5.X, Row5.Y + 20);
    MoveTo(Form, 380, 250);
    Headless->Release();
    RunScript();
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(C->ItemIndex(), 4);

    // Dragged below the list: one item every 25 ms, down to the last and no further.
    MoveTo(C, Arrow(C).X, Arrow(C).Y);
    Headless->Press();
    RunScript();
    MoveTo(C->ListBox()->ListBox, 20, 10);
    const int Start = C->ListBox()->ItemIndex();
    MoveTo(C->ListBox()->ListBox, 20, C->ListBox()->ListBox->Height() + 10);
    Wait(25);
    EXPECT_EQ(C->ListBox()->ItemIndex(), Start + 1);
    Wait(25);
    EXPECT_EQ(C->ListBox()->ItemIndex(), Start + 2);
    for (int I = 0; I < 40; ++I) Wait(25);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 29);
    EXPECT_EQ(C->ListBox()->TopIndex(), 30 - 8);
    Headless->Release();
    RunScript();
    EXPECT_EQ(C->ItemIndex(), 4);
    EXPECT_FALSE(C->IsPopupVisible());
}

TEST_F(ComboBoxTest, TypeAheadWithinAndAfterItsPause) {
    TPelluxComboBox* C =
        NewCombo(csDropDownList, {u"Apple", u"apricot", u"Banana", u"bbq", u"blueberry", u"Cherry"});
    C->SetFocus();
    ProcessMessages();
    const auto Press = [&](const String& Ch, uint64_t After) {
        Wait(After);
        Headless->Text(Ch);
        RunScript();
        return C->ItemIndex();
    };
    EXPECT_EQ(Press(u"b", 600), 2);  // the first starting with b, whatever its case
    EXPECT_EQ(Press(u"b", 100), 3);  // "bb" within the pause: from the top
    EXPECT_EQ(Press(u"B", 600), 4);  // a pause: the next b after the current
    EXPECT_EQ(Press(u"b", 600), 2);  // and round to the first again
    EXPECT_EQ(Press(u"a", 600), 0);
    EXPECT_EQ(Press(u"p", 100), 0);  // "ap": Apple
    EXPECT_EQ(Press(u"r", 100), 1);  // "apr": apricot
    EXPECT_EQ(Press(u"z", 600), 1);  // nothing starts with z: no change
    EXPECT_EQ(C->Text(), u"apricot");
    // Keys: Page Down by the drop-down count less one, Page Up by one more, arrows by one.
    C->SetDropDownCount(3);
    C->SetItemIndex(0);
    Headless->Key(VK_NEXT);
    RunScript();
    EXPECT_EQ(C->ItemIndex(), 2);
    Headless->Key(VK_DOWN);
    RunScript();
    EXPECT_EQ(C->ItemIndex(), 3);
    Headless->Key(VK_PRIOR);
    RunScript();
    EXPECT_EQ(C->ItemIndex(), 0);
}

TEST_F(ComboBoxTest, ValuesSelectAndNameTheSelectedItem) {
    TPelluxComboBox* C = NewCombo(csDropDownList, {u"no value"});
    // Values beside items that had none: the missing ones are empty, no error.
    C->AddItemValue(u"北京", u"BJ");
    C->AddItemValue(u"上海", u"SH");
    C->InsertItemValue(1, u"广州", u"");
    ASSERT_EQ(C->Values()->Count(), 4);
    EXPECT_EQ(C->Values()->Strings(0), u"");
    C->SetValue(u"SH");
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_EQ(C->Text(), u"上海");
    EXPECT_EQ(C->Value(), u"SH");
    // An item without a value is its own value.
    C->SetValue(u"广州");
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(C->Value(), u"广州");
    // The user picks another item; setting the value read before still selects it.
    C->SetValue(u"BJ");
    C->SetItemIndex(0);
    C->SetValue(u"BJ");
    EXPECT_EQ(C->ItemIndex(), 2);
    // An unknown value clears the selection.
    C->SetValue(u"XX");
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_EQ(C->Text(), u"");
    // A value changed under the selection keeps it: the item is found by its new value.
    C->SetValue(u"SH");
    C->Values()->SetStrings(3, u"SH2");
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_EQ(C->Value(), u"SH2");
    C->DeleteItemValue(0);
    EXPECT_EQ(C->Values()->Strings(0), u"");
    EXPECT_EQ(C->Items()->Strings(0), u"广州");
}

TEST_F(ComboBoxTest, OnClickOnlyWhileOnChangeIsUnassigned) {
    TPelluxComboBox* C = NewCombo(csDropDown, {u"a", u"b"});
    int Changes = 0, Clicks = 0;
    C->OnClick = [&Clicks](TObject*) { ++Clicks; };
    C->SetItemIndex(1);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(C->Edit()->Text(), u"b");
    C->OnChange = [&Changes](TObject*) { ++Changes; };
    C->SetItemIndex(0);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Changes, 1);
    // Typing in the edit changes the text, not the item clicked.
    C->Edit()->SetFocus();
    Headless->Text(u"x");
    RunScript();
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(ComboBoxTest, EditCompletesButKeepsTheUsersSelection) {
    TPelluxComboBox* C = NewCombo(csDropDown, {u"ab cd", u"ab", u"Shanghai", u"Shenzhen"});
    // The item set is the item selected, though another starts with its text.
    C->SetItemIndex(1);
    EXPECT_EQ(C->ItemIndex(), 1);
    C->Edit()->SetFocus();
    C->Edit()->SelectAll();
    Wait(300);
    Type('S', u"s");
    EXPECT_EQ(C->Text(), u"Shanghai");
    EXPECT_EQ(C->Edit()->SelStart(), 1);
    EXPECT_EQ(C->Edit()->SelLength(), 7);
    Wait(300);
    Type('H', u"h");
    EXPECT_EQ(C->Text(), u"Shanghai");
    EXPECT_EQ(C->Edit()->SelStart(), 2);
    // A selection the user made survives the key-up of a copy.
    Wait(300);
    Headless->KeyDown(VK_SHIFT);
    Headless->Key(VK_HOME);
    Headless->KeyUp(VK_SHIFT);
    Headless->KeyDown(VK_CONTROL);
    Headless->Key('C');
    Headless->KeyUp(VK_CONTROL);
    RunScript();
    EXPECT_EQ(C->Text(), u"Shanghai");
    EXPECT_EQ(C->Edit()->SelLength(), 2);
    // Down in the edit takes the next item whole.
    Headless->Key(VK_DOWN);
    RunScript();
    EXPECT_EQ(C->Text(), u"Shenzhen");
    EXPECT_EQ(C->Edit()->SelLength(), 8);
}

TEST_F(ComboBoxTest, ListStylePaintsItsItemAndTheArrowLightsUnderThePointer) {
    TPelluxComboBox* C = NewCombo(csDropDownList, {u"北京", u"上海"});
    C->SetMenuItemSeletedColor(RGB(36, 104, 196));
    C->SetItemIndex(0);
    ProcessMessages();
    const TPoint Item{C->CBItem().R.Left + 60, C->Height() / 2};
    EXPECT_EQ(At(C, Item.X, Item.Y), ToColor32(clWhite));
    C->SetFocus();
    ProcessMessages();
    EXPECT_EQ(At(C, Item.X, Item.Y), ToColor32(RGB(36, 104, 196)));
    std::vector<uint32_t> Off;
    const TRect B = C->Button().R;
    for (int X = B.Left; X < B.Right; ++X) Off.push_back(At(C, X, C->Height() / 2));
    MoveTo(C, Arrow(C).X, Arrow(C).Y);
    EXPECT_TRUE(C->Button().MouseIn);
    std::vector<uint32_t> On;
    for (int X = B.Left; X < B.Right; ++X) On.push_back(At(C, X, C->Height() / 2));
    EXPECT_NE(On, Off);
    // Disabled: the text in grey, the colour given back when enabled again.
    C->Font()->SetColor(RGB(10, 20, 30));
    C->SetEnabled(false);
    EXPECT_EQ(C->Font()->Color(), static_cast<TColor>(0xCCCCCC));
    C->SetEnabled(true);
    EXPECT_EQ(C->Font()->Color(), RGB(10, 20, 30));
}

TEST_F(ComboBoxTest, HandlersMayFreeTheComboOrRebuildItsItemsWhileTheListIsOpen) {
    // Items rebuilt inside OnChange, then the combo freed from OnCloseUp.
    TPelluxComboBox* C = Numbered(csDropDown, 10);
    HWND Popup = nullptr;
    C->OnChange = [&C](TObject*) {
        C->Items()->Clear();
        C->Items()->AddStrings({u"x", u"y"});
    };
    C->OnCloseUp = [&C](TObject*) {
        delete C;
        C = nullptr;
    };
    MoveTo(C, Arrow(C).X, Arrow(C).Y);
    Headless->Press();
    RunScript();
    Popup = C->ListBox()->Handle();
    const TPoint Row3 = C->ListBox()->ListBox->ClientToScreen(RowOf(C, 3));
    Headless->MouseMove(Row3.X, Row3.Y);
    Headless->Release();
    RunScript();
    EXPECT_EQ(C, nullptr);
    EXPECT_FALSE(IsWindow(Popup));
    EXPECT_EQ(GetCapture(), nullptr);

    // The whole form closed from OnChange while the list is open, by a key.
    auto* Other = Create<TForm>(Application);
    Other->SetBounds(400, 0, 300, 200);
    Other->Show();
    auto* D = Place<TPelluxComboBox>(Other, Rect(10, 10, 150, 36));
    D->Items()->AddStrings({u"a", u"b", u"c"});
    D->OnChange = [Other](TObject*) { delete Other; };
    D->Edit()->SetFocus();
    D->DropDown();
    ProcessMessages();
    Popup = D->ListBox()->Handle();
    Headless->Key(VK_NEXT);
    Headless->Key(VK_RETURN);
    RunScript();
    Wait(50);
    EXPECT_FALSE(IsWindow(Popup));
}

}  // namespace
