// The skinned list box over a million items: adding them in one update, scrolling by a
// page (list, bar and the repaint of the rows), a prefix search that compares every item,
// wrapping round, and the hover change of a hot-tracking list (two rows repainted).
#include <benchmark/benchmark.h>

#include "controls/uPelluxBoxCtrls.h"
#include "controls/uPelluxControls.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvInput.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWindows.h"

namespace {

constexpr int Million = 1000000;

struct TListForm {
    TListForm() {
        QvInstallHeadless();
        RegisterPelluxControls();
        AppInit();
        Form = Create<TForm>(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 800, 700);
        // 30 rows of 20 pixels.
        List = Make<TPelluxListBox>(Form, Bounds(10, 10, 400, 30 * 20 + 6));
        Form->Show();
        Application->ProcessMessages();
    }
    ~TListForm() {
        AppShutdown();
        QvResetWindowSystem();
    }
    void Fill() {
        TStrings* Items = List->Items();
        Items->BeginUpdate();
        for (int I = 0; I < Million; ++I) Items->Add(u"客户 " + IntToStr(I));
        Items->EndUpdate();
    }
    TForm* Form = nullptr;
    TPelluxListBox* List = nullptr;
};

void BM_AddAMillionItemsInOneUpdate(benchmark::State& State) {
    TListForm F;
    for (auto _ : State) {
        F.Fill();
        State.PauseTiming();
        F.List->Clear();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AddAMillionItemsInOneUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollAMillionItemsByAPage(benchmark::State& State) {
    TListForm F;
    F.Fill();
    Application->ProcessMessages();
    bool Down = false;
    for (auto _ : State) {
        Down = !Down;
        F.List->ListBox->Perform(WM_VSCROLL, Down ? SB_PAGEDOWN : SB_PAGEUP);
        Application->ProcessMessages();
    }
    State.counters["top"] = F.List->TopIndex();
}
BENCHMARK(BM_ScrollAMillionItemsByAPage)->Unit(benchmark::kMicrosecond);

void BM_PrefixSearchThroughAMillionItems(benchmark::State& State) {
    TListForm F;
    F.Fill();
    int Found = 0;
    for (auto _ : State) {
        // A prefix no item has: every item is compared, round from the middle.
        Found = F.List->ListBox->FindPrefix(500000, u"客户 x");
        benchmark::DoNotOptimize(Found);
    }
    State.counters["found"] = Found;
}
BENCHMARK(BM_PrefixSearchThroughAMillionItems)->Unit(benchmark::kMillisecond);

void BM_HoverChangeInAMillionItems(benchmark::State& State) {
    TListForm F;
    F.Fill();
    F.List->ListBox->SetHotTrack(true);
    F.List->SetTopIndex(Million / 2);
    Application->ProcessMessages();
    const TPoint A = F.List->ListBox->ClientToScreen(TPoint{40, 5 * 20 + 10});
    const TPoint B{A.X, A.Y + 20};
    bool OnA = false;
    for (auto _ : State) {
        OnA = !OnA;
        QvInputMouseMove(OnA ? POINT{A.X, A.Y} : POINT{B.X, B.Y});
        Application->ProcessMessages();
    }
    State.counters["row"] = F.List->ItemIndex() - Million / 2;
}
BENCHMARK(BM_HoverChangeInAMillionItems)->Unit(benchmark::kMicrosecond);

}  // namespace
