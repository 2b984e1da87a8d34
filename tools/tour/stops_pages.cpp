// The tour's stops of the demonstration pages: each opened by its navigation entry, its
// main interaction worked (the employee table sorted by salary, two rows checked and an
// age opened in its editor, the users table's detail button hovered, a button hovered,
// "123" typed, the gauges run, a download added and a row's button hovered), shot at 150 %
// (the window maximized) and at 100 % (restored); at 100 % the button menu is dropped down
// and every popup button pressed, and the pages make the documentation's contact sheet,
// pages.png.

#include "tour_stops.h"

#include "app/frmLodingMask.h"
#include "app/frmMain.h"
#include "app/frmNAVbar.h"
#include "app/frmSub1.h"
#include "app/frmSub2.h"
#include "app/frmSub3.h"
#include "app/frmSub4.h"
#include "app/frmSub5.h"
#include "app/frmSub6.h"
#include "app/frmSub8.h"
#include "app/frmSub9.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxTree.h"
#include "framework/uQvApplication.h"
#include "framework/uQvTimer.h"
#include "platform/uQvInput.h"
#include "platform/uQvWindows.h"

namespace tour {

namespace {

std::vector<TCrop> PageCrops;
// The 100 % pass, whose pages make the sheet; a page shot there is cropped before the next
// stop changes anything.
bool SheetPass = false;
bool CropDue = false;

// The pointer to the middle of a rectangle of Tree's client area.
void PointAt(TControl* Tree, const TRect& R) {
    const TPoint P = Tree->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    QvInputMouseMove(POINT{P.X, P.Y});
}

// The page area as it is now, for the sheet.
void CropPage() {
    TPelluxPanel* Area = MainForm->pnlSubClient;
    const TPoint O = Area->ClientToScreen(TPoint{0, 0});
    PageCrops.push_back(CropScreen(Bounds(O.X, O.Y, Area->Width(), Area->Height())));
}

void CropIfDue() {
    if (CropDue) CropPage();
    CropDue = false;
}

// Opens the page of a navigation ID, then (once it has painted) does Then; in the sheet's
// pass the page is cropped before the next stop.
void OpenPage(int ID, std::function<void()> Then = nullptr) {
    Headless->Step([ID] {
        CropIfDue();
        NAVbarFrame->ClickNAVItemByID(ID);
        CropDue = SheetPass;
    });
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

template <class T>
T* Page(int ID) {
    return dynamic_cast<T*>(MainForm->PageOf(ID));
}

// The pointer to the middle of a control.
void PointAtControl(TControl* C) { PointAt(C, C->ClientRect()); }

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

// The button page with the pointer on a colour button.
void HoverButtons() {
    if (auto* P = Page<TSubBaseFrame3>(1002)) PointAtControl(P->btnDropdownColor);
}

// Its menu dropped down from the skinned button's arrow.
void DropButtonMenu() {
    auto* P = Page<TSubBaseFrame3>(1002);
    if (P == nullptr) return;
    CropIfDue();
    const TRect Arrow = P->btnDropdown->ArrowRect();
    PointAt(P->btnDropdown, Arrow);
    QvInputMouseButton(TQvButton::Left, true);
    QvInputMouseButton(TQvButton::Left, false);
}

// The edits page with "123" typed into the edit that answers it and the pointer on the
// second list.
void TypeIn123() {
    auto* P = Page<TSubBaseFrame4>(1003);
    if (P == nullptr) return;
    P->edt3->SetFocus();
    P->edt3->SetText(u"123");
    P->edt3->SetCursorPos(3);
    P->tree2->SetFocusedNode(P->tree2->GetFirst()->NextSibling);
    P->tree2->SetSelected(P->tree2->GetFirst()->NextSibling, true);
    P->tree1->SetCheckState(P->tree1->GetFirst(), csCheckedNormal);
}

// Does Action once, Ms into whatever loop runs then (a page's own run), on a timer of the
// page.
void During(TComponent* Page, uint32_t Ms, std::function<void()> Action) {
    auto* Timer = new TTimer(Page);
    Timer->SetInterval(Ms);
    Timer->SetOnTimer([Timer, Action](TObject*) {
        Timer->SetEnabled(false);
        Action();
    });
}

// The gauges run, shot (and in the sheet's pass cropped) halfway.
void RunGauges() {
    auto* P = Page<TSubBaseFrame8>(1006);
    if (P == nullptr) return;
    During(P, 1900, [] {
        Shot(SheetPass ? "page-gauges-run" : "page-gauges-run-150");
        if (!CropDue) return;
        CropPage();
        CropDue = false;
    });
    P->btn1->Click();
}

TPelluxCornerButton* PopupButton(int I) {
    auto* P = Page<TSubBaseFrame6>(1005);
    return P != nullptr ? P->btn[I] : nullptr;
}

void HoverPopups() {
    if (TPelluxCornerButton* B = PopupButton(1)) PointAtControl(B);
}

// The loading window shot while it counts, the page after.
void RunLoading() {
    CropIfDue();
    TPelluxCornerButton* B = PopupButton(0);
    if (B == nullptr) return;
    During(B->Owner(), 1500, [] { Shot("page-popups-loading"); });
    B->Click();
}

// The modal window open now closed (and the mask), then button I pressed.
void ThenPress(int I) {
    Headless->Step([] {
        if (LodingMaskForm != nullptr) LodingMaskForm->Close();
        if (TCustomForm* F = Screen->ActiveForm(); F != nullptr && F != MainForm) F->SetModalResult(mrCancel);
    });
    if (I < 0) return;
    Headless->Delay(100);
    Headless->Step([I] {
        if (TPelluxCornerButton* B = PopupButton(I)) B->Click();
    });
}

struct TPageStop {
    const char* Name;
    int ID;
    void (*Work)();
    // Further shots of the page in the sheet's pass, each after what it does.
    std::vector<TStop> More;
};
const TPageStop PageStops[] = {
    {"page-table", 1000, SortCheckAndEdit, {}},
    {"page-users", 1001, HoverDetail, {}},
    {"page-buttons", 1002, HoverButtons,
     {{"page-buttons-menu", [] { Headless->Step(DropButtonMenu); }},
      {"page-buttons-item", [] { Keys({VK_DOWN, VK_DOWN, VK_RETURN}); }}}},
    {"page-edits", 1003, TypeIn123, {}},
    {"page-labels", 1004, nullptr, {}},
    {"page-popups", 1005, HoverPopups,
     {{"page-popups-loaded", [] { Headless->Step(RunLoading); }},
      {"page-popups-image", [] { ThenPress(1); }},
      {"page-popups-settings", [] { ThenPress(2); }},
      {"page-popups-mask", [] { ThenPress(3); }},
      {"page-popups-normal", [] { ThenPress(4); }},
      {"page-popups-input", [] { ThenPress(5); }},
      {"page-popups-closed", [] { ThenPress(-1); }}}},
    {"page-gauges", 1006, RunGauges, {}},
    {"page-downloads", 1007, AddDownloadAndHover, {}},
    {"page-dll", 1008, nullptr, {}},
    {"page-form", 1009, nullptr, {}},
    {"page-blank", 1100, nullptr, {}},
};

}  // namespace

std::vector<TStop> PagesStops() {
    std::vector<TStop> Stops;
    for (const TPageStop& P : PageStops)
        Stops.push_back({std::string(P.Name) + "-150", [&P] { OpenPage(P.ID, P.Work); }});
    Stops.push_back({"pages-restored", [] {
                         Monitor(96);
                         MainCommand(SC_RESTORE);
                         SheetPass = true;
                     }});
    for (const TPageStop& P : PageStops) {
        Stops.push_back({P.Name, [&P] { OpenPage(P.ID, P.Work); }});
        Stops.insert(Stops.end(), P.More.begin(), P.More.end());
    }
    Stops.push_back({"pages-done", [] {
                         Headless->Step([] {
                             CropIfDue();
                             SavePagesSheet();
                             SheetPass = false;
                         });
                         MainCommand(SC_MAXIMIZE);
                     }});
    return Stops;
}

}  // namespace tour
