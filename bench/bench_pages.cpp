// The main window's pages: a click on a navigation entry up to the presented frame, for a
// page already made and for a first opening, sorting the employee table, one step of the
// gauges' run, switching between two tabs, collapsing or expanding the navigation bar, and
// opening the settings dialog to its first frame.
#include <benchmark/benchmark.h>

#include "app/frmMain.h"
#include "app/frmNAVbar.h"
#include "app/frmSettings.h"
#include "app/frmSub1.h"
#include "app/frmSub2.h"
#include "app/frmSub8.h"
#include "app/uProgram.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxTree.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvInput.h"
#include "platform/uQvScreen.h"
#include "platform/uQvWindows.h"
#include "support/bench_program.h"

namespace {

// A press and release on the row of an entry, dispatched and presented.
void ClickEntry(int ID) {
    TPelluxDrawTree* Tree = NAVbarFrame->qvdtNav;
    const TRect R = Tree->GetDisplayRect(NAVbarFrame->FindNode(ID), -1, false);
    const TPoint P = Tree->ClientToScreen(TPoint{R.Left + 60, (R.Top + R.Bottom) / 2});
    QvInputMouseMove(POINT{P.X, P.Y});
    QvInputMouseButton(TQvButton::Left, true);
    QvInputMouseButton(TQvButton::Left, false);
    Application->ProcessMessages();
    benchmark::DoNotOptimize(QvComposedScreen().Pixel(0, 0));
}

void BM_OpenMadePage(benchmark::State& State) {
    TBenchMainWindow Main;
    ClickEntry(1000);
    ClickEntry(1001);
    // Clicks far apart in time, so no two make a double click.
    bool First = true;
    for (auto _ : State) {
        State.PauseTiming();
        Main.Headless->Advance(600);
        State.ResumeTiming();
        ClickEntry(First ? 1000 : 1001);
        First = !First;
    }
}
BENCHMARK(BM_OpenMadePage)->Unit(benchmark::kMillisecond);

// A first opening of the page of the entry given as the argument.
void BM_OpenNewPage(benchmark::State& State) {
    TBenchMainWindow Main;
    const int ID = static_cast<int>(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        Main.Headless->Advance(600);
        State.ResumeTiming();
        ClickEntry(ID);
        State.PauseTiming();
        MainForm->ClosePage(MainForm->tbsTop->Items()->Count() - 1);
        Application->ProcessMessages();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_OpenNewPage)
    ->Arg(1000)
    ->Arg(1001)
    ->Arg(1002)
    ->Arg(1003)
    ->Arg(1004)
    ->Arg(1005)
    ->Arg(1006)
    ->Arg(1007)
    ->Arg(1009)
    ->Arg(1100)
    ->Unit(benchmark::kMillisecond);

// The pointer onto the users table's detail button of a row and off it again (to the
// row's city): each is one hover change, the row painted again and presented.
void BM_UsersTableHover(benchmark::State& State) {
    TBenchMainWindow Main;
    ClickEntry(1001);
    Main.Settle();
    auto* Page = static_cast<TSubBaseFrame2*>(MainForm->PageOf(1001));
    TPelluxDrawTree* Tree = Page->tree1;
    const TRect Button = Page->Row(Tree->GetFirst())->Button;
    const TRect City = Tree->GetDisplayRect(Tree->GetFirst(), 2, false);
    const int Y = (Button.Top + Button.Bottom) / 2;
    const TPoint On = Tree->ClientToScreen(TPoint{(Button.Left + Button.Right) / 2, Y});
    const TPoint Off = Tree->ClientToScreen(TPoint{City.Left + 4, Y});
    bool Over = false;
    for (auto _ : State) {
        Over = !Over;
        const TPoint P = Over ? On : Off;
        QvInputMouseMove(POINT{P.X, P.Y});
        Application->ProcessMessages();
        benchmark::DoNotOptimize(QvComposedScreen().Pixel(0, 0));
    }
    if (Page->Row(Tree->GetFirst())->ButtonHot == Over) return;
    State.SkipWithError("the detail button did not follow the pointer");
}
BENCHMARK(BM_UsersTableHover)->Unit(benchmark::kMicrosecond);

// The employee table's 58 rows sorted by salary, ascending and descending in turn (the
// sort itself, as a header click starts it).
void BM_SortEmployeeTable(benchmark::State& State) {
    TBenchMainWindow Main;
    ClickEntry(1000);
    TPelluxStringTree* Tree = static_cast<TSubBaseFrame1*>(MainForm->PageOf(1000))->tree1;
    bool Ascending = true;
    for (auto _ : State) {
        Tree->SortTree(6, Ascending ? sdAscending : sdDescending);
        Ascending = !Ascending;
    }
    if (Tree->RootNodeCount() != 58) State.SkipWithError("the table lost rows");
}
BENCHMARK(BM_SortEmployeeTable)->Unit(benchmark::kMicrosecond);

// One step of the gauges' run without its 30 ms wait: both gauges and the reading set,
// the page painted and presented.
void BM_GaugeRunStep(benchmark::State& State) {
    TBenchMainWindow Main;
    ClickEntry(1006);
    Main.Settle();
    auto* Page = static_cast<TSubBaseFrame8*>(MainForm->PageOf(1006));
    int Value = 0;
    for (auto _ : State) {
        Value = Value % 100 + 1;
        Application->ProcessMessages();
        Page->ShowValue(Value);
        Application->ProcessMessages();
        benchmark::DoNotOptimize(QvComposedScreen().Pixel(0, 0));
    }
}
BENCHMARK(BM_GaugeRunStep)->Unit(benchmark::kMillisecond);

void BM_SwitchTabs(benchmark::State& State) {
    TBenchMainWindow Main;
    ClickEntry(1000);
    int Tab = 0;
    for (auto _ : State) {
        Tab = 1 - Tab;
        MainForm->tbsTop->SetFocusItemIndex(Tab);
        Application->ProcessMessages();
        benchmark::DoNotOptimize(QvComposedScreen().Pixel(0, 0));
    }
}
BENCHMARK(BM_SwitchTabs)->Unit(benchmark::kMillisecond);

// One step each time: collapsed into the mini toolbar, then expanded again; the window
// laid out, repainted and presented.
void BM_CollapseExpandNAVBar(benchmark::State& State) {
    TBenchMainWindow Main;
    bool Collapse = true;
    for (auto _ : State) {
        if (Collapse)
            MainForm->btnHideNAVBar->Click();
        else
            MainForm->btnShowNAVBar->Click();
        Collapse = !Collapse;
        Application->ProcessMessages();
        benchmark::DoNotOptimize(QvComposedScreen().Pixel(0, 0));
    }
}
BENCHMARK(BM_CollapseExpandNAVBar)->Unit(benchmark::kMillisecond);

// From making the dialog to its first frame on the screen, its first page made and loaded.
void BM_OpenSettingsDialog(benchmark::State& State) {
    TBenchMainWindow Main;
    for (auto _ : State) {
        auto* Dialog = Create<TSettingsForm>(MainForm);
        Dialog->Show();
        Application->ProcessMessages();
        benchmark::DoNotOptimize(QvComposedScreen().Pixel(0, 0));
        State.PauseTiming();
        Dialog->Free();
        Application->ProcessMessages();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSettingsDialog)->Unit(benchmark::kMillisecond);

}  // namespace
