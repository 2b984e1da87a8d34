// The tour's main window stops: every navigation entry clicked by name, the window with a
// few pages open (maximized and at 150 % with the home page on view, restored with the
// edits page, in another scheme with the buttons page), its bars and menus, the colour
// chooser, and the demo grid of a million rows.

#include "tour_stops.h"

#include <cstdio>

#include "app/frmImageBk.h"
#include "app/frmMain.h"
#include "app/frmNAVbar.h"
#include "app/frmSubHome.h"
#include "app/frmTreeGrid.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxTree.h"
#include "platform/uQvInput.h"
#include "platform/uQvWindows.h"

namespace tour {

namespace {

// Far enough apart that no two clicks make a double click.
constexpr uint64_t ClickGap = 600;
// The pages the pictures show open, the home tab's included.
constexpr int SessionTabs = 5;

PQvNode NavNode(const String& Caption) {
    TPelluxDrawTree* Tree = NAVbarFrame->qvdtNav;
    for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N))
        if (NAVbarFrame->Item(N)->Caption == Caption) return N;
    return nullptr;
}

// A click on the row of the entry by that caption, X pixels from the row's left (from its
// right when negative), scrolled into view first.
void ClickNavRow(const String& Caption, int X) {
    const PQvNode Node = NavNode(Caption);
    if (Node == nullptr) {
        std::fprintf(stderr, "varnoth-tour: no navigation entry %s\n", StringToUtf8(Caption).c_str());
        ++Failures;
        return;
    }
    TPelluxDrawTree* Tree = NAVbarFrame->qvdtNav;
    Tree->ScrollIntoView(Node, false);
    const TRect R = Tree->GetDisplayRect(Node, -1, false);
    const int Right = std::min(R.Right, Tree->ClientWidth());
    const TPoint P = Tree->ClientToScreen(TPoint{X >= 0 ? R.Left + X : Right + X, (R.Top + R.Bottom) / 2});
    QvInputMouseMove(POINT{P.X, P.Y});
    QvInputMouseButton(TQvButton::Left, true);
    QvInputMouseButton(TQvButton::Left, false);
}

void Later(std::function<void()> Action) {
    Headless->Delay(ClickGap);
    Headless->Step(std::move(Action));
}

// Every entry of both navigation sets, by name, in tree order; the closed group is opened
// from its right edge first.
void ClickThroughNavigation() {
    std::vector<String> Entries;
    TPelluxDrawTree* Tree = NAVbarFrame->qvdtNav;
    for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N))
        if (NAVbarFrame->Item(N)->ID > 0) Entries.push_back(NAVbarFrame->Item(N)->Caption);
    Later([] { ClickNavRow(u"商品库存", -10); });
    for (const String& Entry : Entries) Later([Entry] { ClickNavRow(Entry, 60); });
    Later([] { NAVbarFrame->btnCustomNAV->Click(); });
    Later([] { ClickNavRow(u"商品库存", -10); });
    for (const char16_t* Entry : {u"库存查询", u"库存管理"}) Later([Entry] { ClickNavRow(Entry, 60); });
}

// A session to show: the first pages' tabs kept, the home page on view, the navigation
// back at its top and the pointer over the page.
void ShowSession() {
    if (NAVbarFrame->btnCustomNAV->Down()) NAVbarFrame->btnDefaultNAV->Click();
    while (MainForm->tbsTop->Items()->Count() > SessionTabs)
        MainForm->ClosePage(MainForm->tbsTop->Items()->Count() - 1);
    MainForm->tbsTop->SetFocusItemIndex(0);
    NAVbarFrame->qvdtNav->SetOffsetY(0);
    const TPoint P = MainForm->pnlSubClient->ClientToScreen(TPoint{900, 20});
    QvInputMouseMove(POINT{P.X, P.Y});
}

// The tab of the page of a navigation ID brought to view (the home tab for 0).
void ShowTab(int ID) {
    for (int I = 0; I < MainForm->tbsTop->Items()->Count(); ++I)
        if (MainForm->tbsTop->Items()->Items(I)->Tag() == ID) MainForm->tbsTop->SetFocusItemIndex(I);
}

THomeSubBaseFrame* Home() { return static_cast<THomeSubBaseFrame*>(MainForm->HomePage()); }

// The picture-skinned window, shown modally until its OK button is clicked.
void ShowImageWindow() {
    TImageBkForm* Window = Create<TImageBkForm>(MainForm);
    Window->ShowModal();
    Window->Free();
}

// The demo grid of a million rows, scrolled to the middle, its middle row focused.
TTreeGridForm* TreeGrid = nullptr;

void ShowTreeGrid() {
    TreeGrid = new TTreeGridForm(MainForm);
    TreeGrid->Show();
    TreeGrid->ShowRow(500000);
    TreeGrid->Grid()->SetFocus();
}

void SaveTreeGrid() {
    SavePicture("tree-grid", CropScreen(TreeGrid->BoundsRect()));
    delete TreeGrid;
    TreeGrid = nullptr;
}

void Append(std::vector<TStop>& Stops, const std::vector<TStop>& More) {
    Stops.insert(Stops.end(), More.begin(), More.end());
}

}  // namespace

std::vector<TStop> MainWindowStops() {
    std::vector<TStop> Stops = {
        {"main-pages", ClickThroughNavigation},
        {"main-window-100-max", [] { Headless->Step(ShowSession); }, true},
    };
    Append(Stops, MainBarsStops());
    Append(Stops, {
        {"skin-chooser", [] { Headless->Step([] { Home()->btnSkin->Click(); }); }},
        // A click beside the chooser closes it, keeping the colour it showed.
        {"main-chooser-closed", [] { Headless->Click(1800, 1000); }},
        {"image-window", [] { Headless->Step(ShowImageWindow); }},
        {"main-after-image-window", [] { ClickControl(u"ImageBkForm.btnOK"); }},
        // Restored with the edits page on view, then the buttons page in another scheme.
        {"main-window-100",
         [] {
             MainCommand(SC_RESTORE);
             Headless->Step([] { ShowTab(1003); });
         },
         true},
        {"main-window-scheme",
         [] {
             Headless->Step([] {
                 Scheme(3);
                 ShowTab(1002);
             });
         },
         true},
        // The default scheme and the home page again, so the settings file keeps what it had.
        {"main-default-scheme",
         [] {
             Headless->Step([] {
                 Scheme(0);
                 ShowTab(0);
             });
         }},
        {"tree-grid", [] { Headless->Step(ShowTreeGrid); }},
        {"main-after-grid", [] { Headless->Step(SaveTreeGrid); }},
        {"main-window-150", [] { Monitor(144); }, true},
        {"main-window-150-max", [] { MainCommand(SC_MAXIMIZE); }, true},
        {"skin-chooser-150", [] { Headless->Step([] { Home()->btnSkin->Click(); }); }},
        {"main-150-chooser-closed", [] { Headless->Click(2700, 1500); }},
    });
    Append(Stops, MainBars150Stops());
    return Stops;
}

}  // namespace tour
