// The tour's stops of the demonstration pages: each opened by its navigation entry, its
// main interaction worked (the employee table sorted by salary, two rows checked and an
// age opened in its editor, the users table's detail button hovered, a download added and
// a row's button hovered), shot at 150 % (the window maximized) and at 100 % (restored);
// the 100 % pages make the documentation's contact sheet, pages.png.

#include "tour_stops.h"

#include "app/frmMain.h"
#include "app/frmNAVbar.h"
#include "app/frmSub1.h"
#include "app/frmSub2.h"
#include "app/frmSub9.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxTree.h"
#include "framework/uQvApplication.h"
#include "platform/uQvInput.h"
#include "platform/uQvWindows.h"

namespace tour {

namespace {

std::vector<TCrop> PageCrops;

// The pointer to the middle of a rectangle of Tree's client area.
void PointAt(TControl* Tree, const TRect& R) {
    const TPoint P = Tree->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    QvInputMouseMove(POINT{P.X, P.Y});
}

// Opens the page of a navigation ID, then (once it has painted) does Then.
void OpenPage(int ID, std::function<void()> Then = nullptr) {
    Headless->Step([ID] { NAVbarFrame->ClickNAVItemByID(ID); });
    if (!Then) return;
    Headless->Delay(100);
    Headless->Step(std::move(Then));
}

// A click at a point of Control's client area, each step dispatched at once; the clock
// moves on first, so that no two clicks make a double click.
void ClickAt(TControl* Control, TPoint P) {
    Headless->Advance(600);
    const TPoint S = Control->ClientToScreen(P);
    QvInputMouseMove(POINT{S.X, S.Y});
    Application->ProcessMessages();
    QvInputMouseButton(TQvButton::Left, true);
    Application->ProcessMessages();
    QvInputMouseButton(TQvButton::Left, false);
    Application->ProcessMessages();
}

// Once per page: sorted by salary, "激活单击记录可以修改内容" checked, two rows checked; every
// time: the second row's age opened in its spin edit.
void SortCheckAndEdit() {
    auto* Page = dynamic_cast<TSubBaseFrame1*>(MainForm->PageOf(1000));
    if (Page == nullptr) return;
    TPelluxStringTree* Tree = Page->tree1;
    const auto SecondRow = [Tree] { return Tree->GetNext(Tree->GetFirst()); };
    if (!Page->chk2->Checked()) {
        // The salary header lies above the rows, at a negative y.
        const TRect Salary = Tree->GetDisplayRect(Tree->GetFirst(), 6, false);
        ClickAt(Tree, TPoint{(Salary.Left + Salary.Right) / 2, -Tree->Header()->Height() / 2});
        ClickAt(Page->chk2, TPoint{8, Page->chk2->Height() / 2});
        const PQvNode Second = SecondRow();
        for (PQvNode N : {Second, Tree->GetNext(Second)}) {
            const TRect Check = Tree->GetDisplayRect(N, 0, false);
            ClickAt(Tree, TPoint{Check.Left + 16, (Check.Top + Check.Bottom) / 2});
        }
    }
    const TRect Age = Tree->GetDisplayRect(SecondRow(), 4, false);
    ClickAt(Tree, TPoint{Age.Left + 20, (Age.Top + Age.Bottom) / 2});
}

void HoverDetail() {
    auto* Page = dynamic_cast<TSubBaseFrame2*>(MainForm->PageOf(1001));
    if (Page == nullptr) return;
    // The second row focused, the first one's detail button under the pointer.
    Page->tree1->SetFocusedNode(Page->tree1->GetNext(Page->tree1->GetFirst()));
    PointAt(Page->tree1, Page->Row(Page->tree1->GetFirst())->Button);
}

void AddDownloadAndHover() {
    auto* Page = dynamic_cast<TSubBaseFrame9*>(MainForm->PageOf(1007));
    if (Page == nullptr) return;
    if (Page->qvdt1->RootNodeCount() < 10) Page->btn10->Click();
    PointAt(Page->qvdt1, Page->Row(Page->qvdt1->GetFirst())->Buttons[0]);
}

// The page area as it is now, for the sheet.
void CropPage() {
    TPelluxPanel* Area = MainForm->pnlSubClient;
    const TPoint O = Area->ClientToScreen(TPoint{0, 0});
    PageCrops.push_back(CropScreen(Bounds(O.X, O.Y, Area->Width(), Area->Height())));
}

// The pages two by two, in the order shot.
void SavePagesSheet() {
    constexpr int Margin = 24;
    int CellW = 0, CellH = 0;
    for (const TCrop& C : PageCrops) {
        CellW = std::max(CellW, C.R.Width());
        CellH = std::max(CellH, C.R.Height());
    }
    const int Rows = static_cast<int>((PageCrops.size() + 1) / 2);
    TSheet Sheet(2 * CellW + 3 * Margin, Rows * (CellH + Margin) + Margin);
    for (size_t I = 0; I < PageCrops.size(); ++I)
        Sheet.Paste(PageCrops[I], Margin + static_cast<int>(I % 2) * (CellW + Margin),
                    Margin + static_cast<int>(I / 2) * (CellH + Margin));
    Sheet.Save("pages");
    PageCrops.clear();
}

struct TPageStop {
    const char* Name;
    int ID;
    void (*Work)();
};
const TPageStop PageStops[] = {
    {"page-table", 1000, SortCheckAndEdit},
    {"page-users", 1001, HoverDetail},
    {"page-downloads", 1007, AddDownloadAndHover},
    {"page-dll", 1008, nullptr},
    {"page-form", 1009, nullptr},
    {"page-blank", 1100, nullptr},
};

}  // namespace

std::vector<TStop> PagesStops() {
    std::vector<TStop> Stops;
    for (const TPageStop& P : PageStops)
        Stops.push_back({std::string(P.Name) + "-150", [P] { OpenPage(P.ID, P.Work); }});
    Stops.push_back({"pages-restored", [] {
                         Monitor(96);
                         MainCommand(SC_RESTORE);
                     }});
    for (size_t I = 0; I < std::size(PageStops); ++I) {
        const TPageStop P = PageStops[I];
        Stops.push_back({P.Name, [P, I] {
                             if (I > 0) Headless->Step(CropPage);
                             OpenPage(P.ID, P.Work);
                         }});
    }
    Stops.push_back({"pages-done", [] {
                         Headless->Step([] {
                             CropPage();
                             SavePagesSheet();
                         });
                         MainCommand(SC_MAXIMIZE);
                     }});
    return Stops;
}

}  // namespace tour
