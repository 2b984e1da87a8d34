// The tour's stops of the main window's bars: the navigation bar collapsed into the mini
// toolbar with the tabs menu open (docs/main-window-bars.png), a mini-toolbar hint, the
// help menu of the title bar, the About box and the popup of the update link.

#include "tour_stops.h"

#include "app/frmMain.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxPopupMessage.h"
#include "controls/uPelluxToolbar.h"
#include "forms/uPelluxForm.h"
#include "forms/uPelluxMainMenu.h"
#include "forms/uPelluxNCMenuItem.h"
#include "platform/uQvInput.h"

namespace tour {

namespace {

// The middle of a control on the screen.
TPoint Middle(const TControl* C, const TRect& R) {
    return C->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
}

void CollapseAndListTabs() {
    MainForm->btnHideNAVBar->Click();
    const TPoint P = Middle(MainForm->btnTabsMenu, MainForm->btnTabsMenu->ClientRect());
    Headless->MouseMove(P.X, P.Y);
    MainForm->btnTabsMenu->Click();
}

// The pointer rests on the fourth icon until its hint shows.
void HoverMinibar() {
    TPelluxToolbar* Bar = MainForm->tblMinibar;
    const TPoint P = Middle(Bar, Bar->Items()->Items(3)->Rect());
    Headless->MouseMove(P.X, P.Y);
}

// The title bar's help menu opened by a click (the navigation bar is back by then).
void OpenHelpMenu() {
    const TRect R = MainForm->sf1->MainMenu()->List().front()->NCMenuItem->ClientRect();
    Headless->Click(MainForm->Left() + (R.Left + R.Right) / 2, MainForm->Top() + (R.Top + R.Bottom) / 2);
}

void ClickUpdateLink() {
    TPelluxHtmlLabel* Link = MainForm->lbCheckUpdate;
    // The link is the last words of the label, at its right end.
    const TPoint P = Link->ClientToScreen(TPoint{Link->Width() - 20, Link->Height() / 2});
    Headless->Click(P.X, P.Y);
}

}  // namespace

std::vector<TStop> MainBarsStops() {
    return {
        {"main-window-bars", [] { Headless->Step(CollapseAndListTabs); }, true},
        {"main-minibar-hint",
         [] {
             Keys({VK_ESCAPE});
             HoverMinibar();
             Headless->Delay(800);
         }},
        {"main-help-menu",
         [] {
             Headless->Step([] { MainForm->btnShowNAVBar->Click(); });
             OpenHelpMenu();
         }},
        // Enter on the last entry, "关于...".
        {"main-about",
         [] {
             Keys({VK_UP, VK_RETURN});
         }},
        {"main-update-popup",
         [] {
             ClickControl(u"FlashForm");
             Headless->Delay(600);
             ClickUpdateLink();
             Headless->Delay(400);
         }},
        {"main-after-bars",
         [] {
             Headless->Step([] {
                 for (TPelluxPopupForm* P : std::vector<TPelluxPopupForm*>(MainForm->pmsg1->List()))
                     P->Close();
             });
         }},
    };
}

std::vector<TStop> MainBars150Stops() {
    return {
        {"main-window-bars-150", [] { Headless->Step(CollapseAndListTabs); }, true},
        {"main-150-after-bars",
         [] {
             Keys({VK_ESCAPE});
             Headless->Step([] { MainForm->btnShowNAVBar->Click(); });
         }},
    };
}

}  // namespace tour
