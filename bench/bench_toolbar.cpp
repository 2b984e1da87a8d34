// Toolbar and tab set: laying out 200 items after a resize, a hover moving from one item
// to the next up to the presented frame, and a tab dragged across 30 tabs (the slowest
// frame of the drag is reported).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "controls/uPelluxControls.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxToolbar.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvInput.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWindows.h"

namespace {

void BM_LayoutOf200ItemsAfterAResize(benchmark::State& State) {
    std::vector<TToolbarItemBox> Items(200);
    for (size_t I = 0; I < Items.size(); ++I)
        Items[I] = TToolbarItemBox{I % 7 != 6, I % 9 == 8, 40 + int(I % 5)};
    TToolbarMetrics M;
    M.Height = 52;
    M.ButtonWidth = 0;
    bool Wide = false;
    for (auto _ : State) {
        Wide = !Wide;
        M.Width = Wide ? 1900 : 1600;
        benchmark::DoNotOptimize(LayoutToolbar(M, Items).Total);
    }
}
BENCHMARK(BM_LayoutOf200ItemsAfterAResize)->Unit(benchmark::kMicrosecond);

// A shown borderless form with one control of class T along its top.
template <class T>
struct TBarForm {
    explicit TBarForm(int Count) {
        QvInstallHeadless();
        RegisterPelluxControls();
        AppInit();
        Form = Create<TForm>(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 1920, 200);
        Bar = new T(Form);
        Bar->SetParent(Form);
        Bar->SetDelayRefresh(false);
        for (int I = 0; I < Count; ++I) {
            TPelluxToolbarItem* Item = Bar->Items()->Add();
            Item->Text()->SetText(u"项目 " + IntToStr(I));
            Item->SetGroupIndex(1);
        }
        Form->Show();
        Application->ProcessMessages();
    }
    ~TBarForm() {
        AppShutdown();
        QvResetWindowSystem();
    }
    void MoveTo(TPoint Client) {
        const TPoint S = Bar->ClientToScreen(Client);
        QvInputMouseMove(POINT{S.X, S.Y});
        Application->ProcessMessages();
    }
    TPoint Centre(int Index) const {
        const TRect R = Bar->Items()->Items(Index)->Rect();
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    TForm* Form = nullptr;
    T* Bar = nullptr;
};

void BM_HoverChangeOverOneToolbarItem(benchmark::State& State) {
    TBarForm<TPelluxToolbar> F(30);
    bool Next = false;
    for (auto _ : State) {
        Next = !Next;
        F.MoveTo(F.Centre(Next ? 4 : 3));
    }
    State.counters["hot"] = F.Bar->HotItemIndex();
}
BENCHMARK(BM_HoverChangeOverOneToolbarItem)->Unit(benchmark::kMicrosecond);

// Each iteration drags the first tab across 30 tabs and back (one move a tab), and drops
// it where it started; the counters are the slowest move of all and the mean one, in
// milliseconds.
void BM_DragATabAcross30Tabs(benchmark::State& State) {
    TBarForm<TPelluxTabset> F(30);
    F.Bar->SetButtonWidth(60);
    F.Bar->SetAllowDragTab(true);
    Application->ProcessMessages();
    const TPoint Start = F.Centre(0);
    double Slowest = 0, Total = 0;
    for (auto _ : State) {
        F.MoveTo(Start);
        QvInputMouseButton(TQvButton::Left, true);
        Application->ProcessMessages();
        for (int Step = 1; Step <= 60; ++Step) {
            const int Tab = Step <= 30 ? Step : 60 - Step;
            const auto T0 = std::chrono::steady_clock::now();
            F.MoveTo(TPoint{Start.X + Tab * 60, Start.Y});
            const std::chrono::duration<double, std::milli> D = std::chrono::steady_clock::now() - T0;
            Slowest = std::max(Slowest, D.count());
            Total += D.count();
        }
        QvInputMouseButton(TQvButton::Left, false);
        Application->ProcessMessages();
    }
    State.counters["slowest_ms"] = Slowest;
    State.counters["mean_ms"] = Total / (60.0 * static_cast<double>(State.iterations()));
}
BENCHMARK(BM_DragATabAcross30Tabs)->Unit(benchmark::kMillisecond);

}  // namespace
