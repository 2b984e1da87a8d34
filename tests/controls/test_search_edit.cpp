// The search edit and its suggestion list on the headless backend: filtering by text and by
// pinyin initials, the automatic height, walking, accepting and cancelling by keyboard, an
// outside click, and lists that outlive the handler closing them.

#include <gtest/gtest.h>

#include "controls/uPelluxSearchEdit.h"
#include "controls/uPelluxTree.h"
#include "controls/uQvLikeMenuDlg.h"
#include "framework/uQvStringList.h"
#include "pellux_fixture.h"
#include "platform/uQvWindows.h"

namespace {

// Tests a search edit that drops a suggestion list as text is typed, driven through the headless
// backend. MakeSearch places an edit, loads its items, counts each OnCloseUp in CloseUps and gives
// the edit focus. Type and Key queue input and then call RunScript so the edit handles it before
// the checks run. Height checks assume 25-pixel rows plus 2.
class SearchEditTest : public PelluxTest {
protected:
    TPelluxSearchEdit* MakeSearch(std::initializer_list<const char16_t*> Items,
                                  TRect R = Rect(20, 20, 220, 46)) {
        auto* E = Place<TPelluxSearchEdit>(R);
        TStringList List;
        for (const char16_t* S : Items) List.Add(S);
        E->SetItems(&List);
        E->OnCloseUp = [this](TObject*) { ++CloseUps; };
        E->SetFocus();
        ProcessMessages();
        return E;
    }
    // Each call ends in RunScript, so the edit has handled the input before the next assertion
    // reads its state.
    void Type(const String& T) {
        Headless->Text(T);
        RunScript();
    }
    void Key(int VirtKey) {
        Headless->Key(VirtKey);
        RunScript();
    }
    int CloseUps = 0;
};

}  // namespace

TEST_F(SearchEditTest, FiltersByTextAndByPinyinInitialsAndFitsTheMatches) {
    auto* E = MakeSearch({u"中国", u"中华", u"美国", u"ZG-01", u"国庆", u"Zone"});
    Type(u"zg");
    TSEPopupListForm* L = E->PopupList();
    ASSERT_NE(L, nullptr);
    EXPECT_TRUE(E->DroppedDown());
    EXPECT_EQ(L->MatchCount(), 1) << "only ZG-01 holds the letters zg";
    // One match is one 25-pixel row plus 2, so 27.
    EXPECT_EQ(L->Height(), 25 + 2);

    E->Options()->SetActivePinyinFilter(true);
    E->DropDown();
    EXPECT_EQ(L->MatchCount(), 2) << "中国 is ZG by its initials, ZG-01 by its text";
    EXPECT_EQ(L->Width(), E->Width());

    L->SetFilter(u"国");
    EXPECT_EQ(L->MatchCount(), 3);
    // Three matches give 3 * 25 + 2 = 77.
    EXPECT_EQ(L->Height(), 77);

    TStringList Many;
    for (int I = 0; I < 12; ++I) Many.Add(u"中国" + String(1, char16_t(u'a' + I)));
    E->SetItems(&Many);
    EXPECT_EQ(L->MatchCount(), 12);
    // Twelve rows would need 12 * 25 + 2 = 302; the rows stop at 200, giving 202.
    EXPECT_EQ(L->Height(), 202) << "at most 200 pixels of rows";
    L->SetFilter(u"nothing");
    EXPECT_EQ(L->Height(), 202) << "no match keeps the height";

    // Explicit sizes from the options replace both the fitted height and the edit's width.
    E->Options()->SetDropdownMenuHeight(120);
    E->Options()->SetDropdownMenuWidth(260);
    EXPECT_EQ(L->Height(), 120);
    EXPECT_EQ(L->Width(), 260);
}

TEST_F(SearchEditTest, KeysWalkAcceptAndCancel) {
    auto* E = MakeSearch({u"Alpha", u"Beta", u"Alfa", u"Gamma", u"Alto"});
    Type(u"al");
    TSEPopupListForm* L = E->PopupList();
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->MatchCount(), 3);
    Key(VK_DOWN);
    Key(VK_DOWN);
    // From no focused row, two Downs walk Alpha then Alfa, and each step writes the focused
    // suggestion into the edit.
    EXPECT_EQ(E->Text(), u"Alfa") << "the edit shows the focused suggestion";
    Key(VK_UP);
    Key(VK_UP);
    // Up from Alfa reaches Alpha, and Up again wraps to Alto, the third and last match.
    EXPECT_EQ(E->Text(), u"Alto") << "up from the first wraps to the last match";
    Key(VK_RETURN);
    EXPECT_EQ(E->PopupList(), nullptr);
    EXPECT_EQ(E->Text(), u"Alto");
    // The caret sits after the accepted text: "Alto" has 4 characters.
    EXPECT_EQ(E->SelStart(), 4);
    EXPECT_EQ(CloseUps, 1);

    E->SetText(String());
    Type(u"a");
    ASSERT_NE(E->PopupList(), nullptr);
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_EQ(E->PopupList(), nullptr);
    EXPECT_EQ(E->Text(), u"Alpha") << "Esc keeps the text the walk set";
    EXPECT_EQ(CloseUps, 2);

    // Typing after a walk filters anew: Enter then keeps what was typed.
    Key(VK_DOWN);
    // Down reopens the closed list.
    ASSERT_NE(E->PopupList(), nullptr);
    Type(u"!");
    Key(VK_RETURN);
    // The typed "!" is added to the walked "Alpha", and Enter keeps that typed text instead of a
    // suggestion.
    EXPECT_EQ(E->Text(), u"Alpha!");
}

TEST_F(SearchEditTest, AnOutsideClickClosesOnlyThatEditsListAndTheListOutlivesTheHandler) {
    // B is made first and lower down, and A is made second, so A holds the focus and receives the
    // typing.
    auto* B = MakeSearch({u"three", u"four"}, Rect(20, 200, 220, 226));
    auto* A = MakeSearch({u"one", u"two"});
    B->DropDown();
    TSEPopupListForm* ListB = B->PopupList();
    ASSERT_NE(ListB, nullptr);
    Type(u"o");
    ASSERT_NE(A->PopupList(), nullptr);
    EXPECT_EQ(B->PopupList(), ListB) << "another edit's list is its own";

    // The closing handler frees the edit; its list still exists until the loop runs.
    const TQvAliveCheck ListA = A->PopupList()->AliveCheck();
    bool ListAliveInHandler = false;
    A->OnCloseUp = [&](TObject* Sender) {
        ListAliveInHandler = ListA.Alive();
        // Freeing the sender inside its own close handler is the case under test.
        delete Sender;
    };
    Wait(40);  // the pointer is outside: the list takes the capture
    const TPoint Far = Form->ClientToScreen(TPoint{380, 120});
    Headless->Click(Far.X, Far.Y);
    RunScript();
    Wait(10);
    EXPECT_TRUE(ListAliveInHandler);
    // The list is freed only once the message loop runs after the handler.
    EXPECT_FALSE(ListA.Alive());
    EXPECT_EQ(B->PopupList(), ListB);

    // The focus coming to B and leaving it again closes B's list.
    B->SetFocus();
    Place<TPelluxEdit>(Rect(240, 20, 380, 46))->SetFocus();
    ProcessMessages();
    EXPECT_EQ(B->PopupList(), nullptr);
    // A's counting handler was replaced before the click, so only B's close is counted.
    EXPECT_EQ(CloseUps, 1);
}

TEST_F(SearchEditTest, ListNearTheWorkAreasBottomOpensAbove) {
    const TRect Work = Screen->MonitorFromPoint(TPoint{0, 0})->WorkareaRect();
    // The form sits against the work area's bottom, which leaves no room for the list below the
    // edit.
    Form->SetBounds(0, Work.Bottom - 120, 400, 120);
    ProcessMessages();
    auto* E = MakeSearch({u"a1", u"a2", u"a3", u"a4", u"a5"}, Rect(20, 40, 220, 66));
    Type(u"a");
    TSEPopupListForm* L = E->PopupList();
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->Height(), 5 * 25 + 2);
    // With no room below, the list opens above the edit, with a 1-pixel gap between them.
    EXPECT_EQ(L->Top(), E->ClientToScreen(TPoint{0, 0}).Y - L->Height() - 1);
    EXPECT_EQ(L->Left(), E->ClientToScreen(TPoint{0, 0}).X);
}
