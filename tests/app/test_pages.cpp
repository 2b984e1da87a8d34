// The main window's pages and its navigation bar: a page is made once and found again by
// its tab, blank pages count on across closes, entries without a page open nothing,
// closing asks first and shows the tab before, the home page comes back through its
// button, a page closed inside its own handler outlives the handler, and the bar's mouse
// rules and navigation sets.

#include "app/dmMain.h"
#include "app/frmMain.h"
#include "app/frmNAVbar.h"
#include "app/frmSub1.h"
#include "app/frmSubHome.h"
#include "app/frmSubN.h"
#include "app/uProgram.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxTree.h"
#include "forms/uPelluxNCLabel.h"
#include "framework/uQvApplication.h"
#include "framework/uQvTimer.h"

#include "app/program_fixture.h"

namespace {

class Pages : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Tabs = MainForm->tbsTop;
    }
    String TabText(int I) const { return Tabs->Items()->Items(I)->Text()->Text(); }
    int TabCount() const { return Tabs->Items()->Count(); }
    // A point of a row of the navigation tree on the screen, X pixels from its left (from
    // its right when negative).
    static TPoint OnRow(PQvNode Node, int X) {
        TPelluxDrawTree* Tree = NAVbarFrame->qvdtNav;
        const TRect R = Tree->GetDisplayRect(Node, -1, false);
        const int Right = std::min(R.Right, Tree->ClientWidth());
        return Tree->ClientToScreen(TPoint{X >= 0 ? R.Left + X : Right + X, (R.Top + R.Bottom) / 2});
    }
    void ClickRow(int ID, int X = 60) {
        const TPoint P = OnRow(NAVbarFrame->FindNode(ID), X);
        Headless->Click(P.X, P.Y);
        RunScript();
        Settle();
    }

    TPelluxTabset* Tabs = nullptr;
};

TEST_F(Pages, APageIsMadeOnceBlankPagesCountOnAndEntriesWithoutPageOpenNothing) {
    ASSERT_EQ(TabCount(), 1);
    EXPECT_EQ(TabText(0), u"首页");
    ASSERT_NE(dynamic_cast<THomeSubBaseFrame*>(MainForm->HomePage()), nullptr);
    EXPECT_EQ(MainForm->Instance(), MainForm->HomePage());

    NAVbarFrame->ClickNAVItemByID(1000);
    TControl* Tables = MainForm->PageOf(1000);
    ASSERT_NE(Tables, nullptr);
    NAVbarFrame->ClickNAVItemByID(1000);
    EXPECT_EQ(TabCount(), 2);
    EXPECT_EQ(TabText(1), u"常规表格");
    EXPECT_EQ(MainForm->PageOf(1000), Tables);
    EXPECT_EQ(MainForm->Instance(), Tables);
    EXPECT_TRUE(Tables->Visible());
    EXPECT_FALSE(MainForm->HomePage()->Visible());
    EXPECT_NE(dynamic_cast<TSubBaseFrame1*>(Tables), nullptr);
    EXPECT_EQ(NAVbarFrame->LastClickNode(), NAVbarFrame->FindNode(1000));

    // Blank pages: a new page and tab each time, numbered on across closes.
    NAVbarFrame->ClickNAVItemByID(BlankPageID);
    TControl* First = MainForm->Instance();
    NAVbarFrame->ClickNAVItemByID(BlankPageID);
    ASSERT_EQ(TabCount(), 4);
    EXPECT_EQ(TabText(2), u"空白窗体1");
    EXPECT_EQ(TabText(3), u"空白窗体2");
    EXPECT_NE(MainForm->Instance(), First);
    EXPECT_EQ(static_cast<TSubBaseFrameN*>(First)->lb1->Caption(), u"功能ID=0");
    MainForm->ClosePage(3);
    MainForm->ClosePage(2);
    NAVbarFrame->ClickNAVItemByID(BlankPageID);
    EXPECT_EQ(TabText(2), u"空白窗体3");

    // An entry the table gives no page: nothing opens, nothing changes on view.
    TControl* Shown = MainForm->Instance();
    NAVbarFrame->ClickNAVItemByID(2000);
    NAVbarFrame->ClickNAVItemByID(0);
    EXPECT_EQ(TabCount(), 3);
    EXPECT_EQ(MainForm->Instance(), Shown);
}

TEST_F(Pages, ClosingShowsTheTabBeforeAndTheHomeButtonBringsTheHomePageBack) {
    NAVbarFrame->ClickNAVItemByID(1000);
    NAVbarFrame->ClickNAVItemByID(1001);
    NAVbarFrame->ClickNAVItemByID(1002);
    const TQvAliveCheck Closed = MainForm->PageOf(1001)->AliveCheck();
    // A tab behind the one on view: its page goes, the tab before it comes to view.
    MainForm->ClosePage(2);
    EXPECT_FALSE(Closed.Alive());
    EXPECT_EQ(MainForm->PageOf(1001), nullptr);
    EXPECT_EQ(Tabs->FocusItemIndex(), 1);
    EXPECT_EQ(MainForm->Instance(), MainForm->PageOf(1000));
    EXPECT_EQ(NAVbarFrame->LastClickNode(), NAVbarFrame->FindNode(1000));

    // The home tab shows no close button, the others do.
    bool Allow = true;
    Tabs->OnPaintCloseButton(Tabs, Tabs->Items()->Items(0), Allow);
    EXPECT_FALSE(Allow);
    Tabs->OnPaintCloseButton(Tabs, Tabs->Items()->Items(1), Allow);
    EXPECT_TRUE(Allow);

    // The first tab closed: the one now first comes to view. The home page can go too.
    MainForm->ClosePage(0);
    EXPECT_EQ(MainForm->HomePage(), nullptr);
    EXPECT_EQ(TabText(0), u"常规表格");
    EXPECT_EQ(MainForm->Instance(), MainForm->PageOf(1000));
    while (TabCount() > 0) MainForm->ClosePage(0);
    EXPECT_EQ(MainForm->Instance(), nullptr);
    EXPECT_EQ(NAVbarFrame->LastClickNode(), nullptr);
    // Opened again, a page is a new one.
    NAVbarFrame->ClickNAVItemByID(1001);
    EXPECT_NE(MainForm->PageOf(1001), nullptr);

    MainForm->btnHome->Click();
    ASSERT_NE(MainForm->HomePage(), nullptr);
    EXPECT_EQ(MainForm->Instance(), MainForm->HomePage());
    EXPECT_EQ(TabText(Tabs->FocusItemIndex()), u"首页");
}

TEST_F(Pages, ClosingAsksFirstAndOnlyYesCloses) {
    NAVbarFrame->ClickNAVItemByID(1000);
    Settle();
    std::vector<String> Asked;
    // Answers the question the close button asks, once No and once Yes.
    const auto Answer = [&](TQvMsgButton Button) {
        Headless->Delay(60);
        Headless->Step([&Asked, Button] {
            auto* Box = dynamic_cast<TPelluxMessageForm*>(Screen->ActiveForm());
            ASSERT_NE(Box, nullptr);
            Asked.push_back(Box->CaptionLabel()->Caption() + u"|" + Box->Msg()->Caption());
            Box->Button(Button)->Click();
        });
    };
    Answer(mbNo);
    Tabs->OnCloseButtonClick(Tabs, 1);
    EXPECT_EQ(TabCount(), 2);
    Answer(mbYes);
    Tabs->OnCloseButtonClick(Tabs, 1);
    Settle();
    EXPECT_EQ(TabCount(), 1);
    EXPECT_EQ(MainForm->PageOf(1000), nullptr);
    EXPECT_EQ(MainForm->Instance(), MainForm->HomePage());
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0], u"关闭|确认要关闭 “常规表格” 页面？");
    EXPECT_EQ(Asked[1], Asked[0]);
}

TEST_F(Pages, APageClosedInsideItsOwnLoopIsFreedOnlyAfterItsHandlerReturned) {
    NAVbarFrame->ClickNAVItemByID(1000);
    TControl* Page = MainForm->PageOf(1000);
    const TQvAliveCheck Alive = Page->AliveCheck();
    bool AliveInLoop = false;
    auto* Timer = new TTimer(Page);
    Timer->SetInterval(10);
    // The page's own handler closes its tab and goes on running a loop of messages.
    Timer->SetOnTimer([&](TObject*) {
        Timer->SetEnabled(false);
        MainForm->ClosePage(1);
        for (int I = 0; I < 5; ++I) Settle(20);
        AliveInLoop = Alive.Alive();
        Page->SetTag(1);
    });
    Settle(20);
    EXPECT_TRUE(AliveInLoop);
    EXPECT_EQ(MainForm->PageOf(1000), nullptr);
    EXPECT_EQ(TabCount(), 1);
    EXPECT_EQ(MainForm->Instance(), MainForm->HomePage());
    Settle(20);
    EXPECT_FALSE(Alive.Alive());
    EXPECT_EQ(MainForm->ClosingPages(), 0);
}

TEST_F(Pages, GroupsToggleFromTheirRightEdgeOrADoubleClickAndEntriesOpenTheirPage) {
    const PQvNode Group = NAVbarFrame->FindNode(-1);
    TPelluxDrawTree* Tree = NAVbarFrame->qvdtNav;
    ASSERT_TRUE(Tree->Expanded(Group));
    const TPoint Middle = OnRow(Group, 60);
    Headless->Click(Middle.X, Middle.Y);
    RunScript();
    Settle();
    EXPECT_TRUE(Tree->Expanded(Group));
    EXPECT_EQ(Tree->FocusedNode(), Group);
    const TPoint Edge = OnRow(Group, -10);
    Headless->Click(Edge.X, Edge.Y);
    RunScript();
    Settle();
    EXPECT_FALSE(Tree->Expanded(Group));
    EXPECT_EQ(NAVbarFrame->LastClickGroupNode(), Group);
    Headless->DoubleClick(Middle.X, Middle.Y);
    RunScript();
    Settle();
    EXPECT_TRUE(Tree->Expanded(Group));

    // An entry without a page is marked and opens nothing; one with a page opens it.
    ClickRow(2000);
    EXPECT_EQ(NAVbarFrame->LastClickNode(), NAVbarFrame->FindNode(2000));
    EXPECT_EQ(TabCount(), 1);
    EXPECT_EQ(Tree->FocusedNode(), Group);
    ClickRow(1002);
    EXPECT_EQ(TabCount(), 2);
    EXPECT_EQ(TabText(1), u"常用按钮");
    EXPECT_EQ(NAVbarFrame->LastClickNode(), NAVbarFrame->FindNode(1002));
}

TEST_F(Pages, SwitchingNavigationSetsForgetsTheMarkedNodes) {
    NAVbarFrame->ClickNAVItemByID(1000);
    const TPoint Edge = OnRow(NAVbarFrame->FindNode(-1), -10);
    Headless->Click(Edge.X, Edge.Y);
    RunScript();
    Settle();
    ASSERT_NE(NAVbarFrame->LastClickNode(), nullptr);
    ASSERT_NE(NAVbarFrame->LastClickGroupNode(), nullptr);

    NAVbarFrame->btnCustomNAV->Click();
    EXPECT_TRUE(NAVbarFrame->btnCustomNAV->Down());
    EXPECT_FALSE(NAVbarFrame->btnDefaultNAV->Down());
    EXPECT_EQ(NAVbarFrame->LastClickNode(), nullptr);
    EXPECT_EQ(NAVbarFrame->LastClickGroupNode(), nullptr);
    EXPECT_EQ(NAVbarFrame->qvdtNav->RootNodeCount(), 1u);
    EXPECT_EQ(NAVbarFrame->FindNode(1000), nullptr);
    // Pages shown now mark nothing, or their entry of this set.
    MainForm->ClosePage(1);
    Settle();
    NAVbarFrame->RefreshNAVItemByID(4001);
    EXPECT_EQ(NAVbarFrame->LastClickNode(), NAVbarFrame->FindNode(4001));

    NAVbarFrame->btnDefaultNAV->Click();
    Settle();
    EXPECT_EQ(NAVbarFrame->LastClickNode(), nullptr);
    EXPECT_EQ(NAVbarFrame->qvdtNav->RootNodeCount(), 4u);
}

}  // namespace
