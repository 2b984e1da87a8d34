// The main window's bars and menus: the navigation bar collapsing into the mini toolbar and
// back (at 100 % and 150 %), the tabs menu and its close commands, the update link, the
// hints' placement, the About box and the wait mask following the window.

#include <cstdlib>

#include "app/dmMain.h"
#include "app/frmFlash.h"
#include "app/frmLodingMask.h"
#include "app/frmMain.h"
#include "app/frmNAVbar.h"
#include "app/uProgram.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxHint.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxPopupMessage.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxToolbar.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvApplication.h"
#include "framework/uQvImgList.h"
#include "framework/uQvMenus.h"
#include "platform/uQvScreen.h"
#include "platform/uQvWindows.h"

#include "app/program_fixture.h"

namespace {

// Helpers for the tests below; each reads or drives the global MainForm, and the ones that click
// or open menus pump messages so their effects are applied before the caller checks anything.
class MainBars : public TMainWindowTest {
protected:
    // Tests that measure the restored window call this first; the pump lets the layout finish
    // before any size or position is read.
    static void Restore() {
        SendMessage(MainForm->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        ProcessMessages();
    }
    // The title label's middle is the window's (within the rounding of both halvings).
    static void ExpectTitleCentred() {
        const TRect R = MainForm->nclbl1->ClientRect();
        // Compares twice the label's midpoint with the width, so no halving is needed; for
        // example, width 1000 and a label spanning 440..562 give |1002 - 1000| = 2, which passes.
        EXPECT_LE(std::abs((R.Left + R.Right) - MainForm->Width()), 3) << R.Left << ".." << R.Right;
    }
    static int Tabs() { return MainForm->tbsTop->Items()->Count(); }
    // Opens the tabs menu and closes it again at once, leaving its entries to look at.
    void ListTabs() {
        // The step runs once the menu's own message loop waits for input, and Escape ends that
        // loop, so the click below returns with the rebuilt entries still in the menu.
        Headless->Step([this] { Headless->Key(VK_ESCAPE); });
        MainForm->btnTabsMenu->Click();
        ProcessMessages();
    }
    // No bounds check; callers only pass indexes below the menu's item count.
    static TMenuItem* Entry(int I) { return MainForm->pmTabsMenu->Items()->Items(I); }
};

TEST_F(MainBars, CollapsingAndExpandingSizeThePanelAndPlaceTheTitleAt100And150Percent) {
    Restore();
    // At 144 PPI every scaled size is 1.5 times as large; MulDiv rounds to the nearest value, so
    // the minibar width is 33*144/96 = 49.5, which rounds to 50, and the expanded panel width is
    // 300.
    for (const UINT PPI : {96u, 144u}) {
        SCOPED_TRACE(PPI);
        Headless->SetMonitors({TQvMonitorDesc{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), PPI}});
        ProcessMessages();
        MainForm->btnHideNAVBar->Click();
        EXPECT_TRUE(MainForm->tblMinibar->Visible());
        EXPECT_EQ(MainForm->pnlLeft->Width(), MainForm->tblMinibar->Width());
        EXPECT_EQ(MainForm->tblMinibar->Width(), MulDiv(33, static_cast<int>(PPI), 96));
        EXPECT_FALSE(MainForm->qvskncmg1->Visible());
        EXPECT_TRUE(MainForm->pnlLeft->BackgroundImage().empty());
        EXPECT_FALSE(MainForm->NAVBarExpanded());
        // The collapsed title sits at fixed unscaled coordinates at both PPIs, unlike the panel
        // widths.
        EXPECT_EQ(MainForm->nclbl1->Pos()->XValue(), 10);
        EXPECT_EQ(MainForm->nclbl1->Pos()->YValue(), 8);
        // A resize while collapsed leaves the title at the left.
        MainForm->SetWidth(MainForm->Width() - 40);
        ProcessMessages();
        EXPECT_EQ(MainForm->nclbl1->Pos()->XValue(), 10);

        MainForm->btnShowNAVBar->Click();
        EXPECT_FALSE(MainForm->tblMinibar->Visible());
        EXPECT_EQ(MainForm->pnlLeft->Width(), MulDiv(200, static_cast<int>(PPI), 96));
        EXPECT_TRUE(MainForm->qvskncmg1->Visible());
        EXPECT_EQ(MainForm->pnlLeft->BackgroundImage(), u"fdfd");
        EXPECT_TRUE(MainForm->NAVBarExpanded());
        EXPECT_EQ(MainForm->nclbl1->Pos()->YValue(), 8);
        ExpectTitleCentred();
    }
}

TEST_F(MainBars, TheMiniToolbarOpensPagesAndShowsItsHintsToTheRightOfTheHotItem) {
    MainForm->btnHideNAVBar->Click();
    TPelluxToolbar* Bar = MainForm->tblMinibar;
    // Each of the seven minibar items has one image in il1; item 6 opens a blank page.
    ASSERT_EQ(Bar->Items()->Count(), 7);
    ASSERT_EQ(MainForm->il1->Count(), 7);
    EXPECT_EQ(Bar->Items()->Items(6)->Tag(), BlankPageID);
    Bar->Items()->Items(2)->Click();
    ProcessMessages();
    // Item 2 maps to page ID 1002, and clicking it makes that page the one on view.
    ASSERT_NE(MainForm->PageOf(1002), nullptr);
    EXPECT_EQ(MainForm->Instance(), MainForm->PageOf(1002));

    const TRect R = Bar->Items()->Items(2)->Rect();
    // Screen coordinates of item 2's centre, where the mouse is moved so that its hint shows.
    const TPoint Over = Bar->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    Headless->MouseMove(Over.X, Over.Y);
    Headless->RunStep();
    ProcessMessages();
    // Moves the headless clock 700 ms so the pending hint can appear before it is inspected.
    Headless->Advance(700);
    ProcessMessages();
    auto* Hint = dynamic_cast<TPelluxHintWindow*>(Application->HintWindow());
    ASSERT_NE(Hint, nullptr);
    ASSERT_TRUE(Hint->Active());
    EXPECT_EQ(Hint->Direction(), hdRight);
    // The hint's top-left corner sits 6 px past the item's right edge and 13 px above its vertical
    // centre.
    const TPoint Expected = Bar->ClientToScreen(TPoint{R.Right + 6, (R.Top + R.Bottom) / 2 - 13});
    EXPECT_EQ(Hint->BoundsRect().TopLeft(), Expected);
    // Placing the minibar hint by hand turns auto-positioning off; the next call below turns it
    // back on.
    EXPECT_FALSE(MainForm->sh1->AutoPosition());

    // Any other control's hint is placed beside it again; a button's below.
    TPoint At{0, 0};
    // Direction starts as hdLeft so that any change made by the handler can be seen.
    THintDirection Direction = hdLeft;
    MainForm->sh1SelectHintDirection(MainForm->btnTabsMenu, At, Direction);
    EXPECT_EQ(Direction, hdDown);
    EXPECT_TRUE(MainForm->sh1->AutoPosition());
    Direction = hdLeft;
    MainForm->sh1SelectHintDirection(MainForm->pnlStateBar, At, Direction);
    EXPECT_EQ(Direction, hdLeft);
}

TEST_F(MainBars, TheTabsMenuListsTheTabsAndClosesTheOthersOrAll) {
    NAVbarFrame->ClickNAVItemByID(1000);
    NAVbarFrame->ClickNAVItemByID(1001);
    ProcessMessages();
    // The home page plus pages 1000 and 1001 make three tabs.
    ASSERT_EQ(Tabs(), 3);
    ListTabs();
    // The menu holds three tab entries, a separator and two commands.
    ASSERT_EQ(MainForm->pmTabsMenu->Items()->Count(), 6);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Entry(I)->Caption(), MainForm->tbsTop->Items()->Items(I)->Text()->Text());
        // A tab entry's Tag is its tab index; the command tags 5000 and 5001 cannot clash with an
        // index.
        EXPECT_EQ(Entry(I)->Tag(), I);
    }
    EXPECT_EQ(Entry(3)->Caption(), u"-");
    EXPECT_EQ(Entry(4)->Caption(), u"关闭其它页面");
    EXPECT_EQ(Entry(4)->Tag(), 5000);
    EXPECT_EQ(Entry(5)->Caption(), u"关闭所有页面");
    EXPECT_EQ(Entry(5)->Tag(), 5001);
    // Every entry is drawn by the menu skin; the list is made anew each time.
    for (int I = 0; I < 6; ++I) EXPECT_TRUE(static_cast<bool>(Entry(I)->OnAdvancedDrawItem));
    ListTabs();
    // Still six after a second listing, so the entries are replaced rather than appended.
    EXPECT_EQ(MainForm->pmTabsMenu->Items()->Count(), 6);

    Entry(0)->Click();
    ProcessMessages();
    EXPECT_EQ(MainForm->tbsTop->FocusItemIndex(), 0);
    EXPECT_EQ(MainForm->Instance(), MainForm->HomePage());

    // The others go, the focused one (not the first) stays and shows.
    MainForm->tbsTop->SetFocusItemIndex(1);
    TControl* Kept = MainForm->PageOf(1000);
    ListTabs();
    Entry(4)->Click();
    ProcessMessages();
    ASSERT_EQ(Tabs(), 1);
    EXPECT_EQ(MainForm->tbsTop->Items()->Items(0)->Data(), Kept);
    EXPECT_EQ(MainForm->Instance(), Kept);
    // The home page is one of the others, so it is closed as well.
    EXPECT_EQ(MainForm->HomePage(), nullptr);

    ListTabs();
    // With one tab left, the entries are the tab, the separator, "close others" and "close all",
    // so index 3 is "close all".
    Entry(3)->Click();
    ProcessMessages();
    EXPECT_EQ(Tabs(), 0);
    EXPECT_EQ(MainForm->Instance(), nullptr);
    EXPECT_EQ(MainForm->PageOf(1000), nullptr);
    // The home button brings the home page back.
    MainForm->btnHome->Click();
    ProcessMessages();
    ASSERT_EQ(Tabs(), 1);
    ASSERT_NE(MainForm->HomePage(), nullptr);
    EXPECT_EQ(MainForm->Instance(), MainForm->HomePage());
}

TEST_F(MainBars, TheUpdateLinkAnswersWithAPopupInTheTitleColour) {
    // Only the "checkupdate" link pushes a popup; any other link leaves the list empty.
    MainForm->lbCheckUpdateHyperLinkClick(MainForm->lbCheckUpdate, u"elsewhere");
    EXPECT_TRUE(MainForm->pmsg1->List().empty());
    MainForm->lbCheckUpdateHyperLinkClick(MainForm->lbCheckUpdate, u"checkupdate");
    ASSERT_EQ(MainForm->pmsg1->List().size(), 1u);
    EXPECT_EQ(MainForm->pmsg1->TitileColor(), MainForm->sf1->TitlerColor());

    constexpr TColor Red = RGB(200, 60, 60);
    // After the title colour changes and the skin repaints, the state bar and the popup title
    // follow it.
    MainForm->sf1->SetTitlerColor(Red);
    MainForm->sf1->Repaint();
    ProcessMessages();
    EXPECT_EQ(MainForm->pnlStateBar->Color(), Red);
    EXPECT_EQ(MainForm->pmsg1->TitileColor(), Red);
    // Recolouring leaves the image list at seven images.
    EXPECT_EQ(MainForm->il1->Count(), 7);
}

TEST_F(MainBars, TheAboutBoxOpensModallyFromTheHelpMenuAndGoesAtAClick) {
    TFlashForm* Seen = nullptr;
    // Runs while the About box's modal loop waits for input: it finds the box among MainForm's
    // components, checks it, then clicks its centre to dismiss it.
    Headless->Step([&] {
        for (int I = 0; I < MainForm->ComponentCount(); ++I)
            if (auto* F = dynamic_cast<TFlashForm*>(MainForm->Components(I))) Seen = F;
        ASSERT_NE(Seen, nullptr);
        EXPECT_EQ(Seen->Tag(), 1);
        EXPECT_TRUE(Seen->Visible());
        const TRect B = Seen->BoundsRect();
        Headless->Click((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
    });
    // Blocks until the click scheduled above closes the modal box.
    MainForm->N6->Click();
    ASSERT_NE(Seen, nullptr);
    // Once the box has closed, no TFlashForm is left among MainForm's components.
    for (int I = 0; I < MainForm->ComponentCount(); ++I)
        EXPECT_EQ(dynamic_cast<TFlashForm*>(MainForm->Components(I)), nullptr);
}

TEST_F(MainBars, TheWaitMaskCoversTheClientAreaAfterEveryMoveAndResize) {
    Restore();
    ShowLodingMask(MainForm);
    ProcessMessages();
    // The main window's client area in screen coordinates, which the mask should match exactly.
    const auto Covered = [] {
        const TPoint O = MainForm->ClientToScreen(TPoint{0, 0});
        return Bounds(O.X, O.Y, MainForm->ClientWidth(), MainForm->ClientHeight());
    };
    ASSERT_NE(LodingMaskForm, nullptr);
    EXPECT_EQ(LodingMaskForm->BoundsRect(), Covered());
    // A pure move: the position changes by 30 and 20 while the size stays the same.
    MainForm->SetBounds(MainForm->Left() + 30, MainForm->Top() + 20, MainForm->Width(), MainForm->Height());
    ProcessMessages();
    EXPECT_EQ(LodingMaskForm->BoundsRect(), Covered());
    // Only the size changes (a drag of the bottom-right corner): no move is reported.
    MainForm->SetBounds(MainForm->Left(), MainForm->Top(), MainForm->Width() - 120, MainForm->Height() - 80);
    ProcessMessages();
    EXPECT_EQ(LodingMaskForm->BoundsRect(), Covered());
    // Closes the mask and pumps messages so the close takes effect.
    LodingMaskForm->Close();
    ProcessMessages();
}

}  // namespace
