// Icon button list: a list of 10,000 cells scrolled by a page up to the presented frame, one
// frame of 50 trembling cells, and a hover moving from one cell to the next (both with the
// whole list repainted and with the single-cell repaint).
#include <benchmark/benchmark.h>

#include "controls/uPelluxControls.h"
#include "controls/uPelluxIconList.h"
#include "controls/uPelluxScrollBar.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvInput.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWindows.h"

namespace {

// A shown borderless form filled by an icon list of Count captioned cells.
struct TListForm {
    explicit TListForm(int Count) {
        Headless = &QvInstallHeadless();
        RegisterPelluxControls();
        AppInit();
        Form = Create<TForm>(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 700, 500);
        List = new TPelluxIconButtonList(Form);
        List->SetParent(Form);
        List->SetBounds(0, 0, 700, 500);
        List->Items()->BeginUpdate();
        for (int I = 0; I < Count; ++I) List->Items()->Add()->SetCaption(u"项目 " + IntToStr(I));
        List->Items()->EndUpdate();
        Form->Show();
        Application->ProcessMessages();
    }
    ~TListForm() {
        AppShutdown();
        QvResetWindowSystem();
    }
    void MoveTo(TPoint Client) {
        const TPoint S = List->ClientToScreen(Client);
        QvInputMouseMove(POINT{S.X, S.Y});
        Application->ProcessMessages();
    }
    TPoint Centre(int Index) const {
        const TRect R = List->Items()->Items(Index)->Rect();
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    TQvHeadless* Headless = nullptr;
    TForm* Form = nullptr;
    TPelluxIconButtonList* List = nullptr;
};

void BM_TenThousandCellsScrolledByAPage(benchmark::State& State) {
    TListForm F(10000);
    TPelluxScrollBar* Bar = F.List->ScrollBar();
    bool Down = false;
    for (auto _ : State) {
        Down = !Down;
        Bar->SetPosition(Bar->Position() + (Down ? 500 : -500));
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_TenThousandCellsScrolledByAPage)->Unit(benchmark::kMicrosecond);

void BM_TrembleFrameOfFiftyCells(benchmark::State& State) {
    TListForm F(50);
    F.List->SetShakeInEdit(true);
    F.List->EnterEdit();
    Application->ProcessMessages();
    for (auto _ : State) {
        F.Headless->Advance(10);
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_TrembleFrameOfFiftyCells)->Unit(benchmark::kMicrosecond);

void BM_HoverChange(benchmark::State& State) {
    TListForm F(50);
    F.List->SetFastDrawMode(State.range(0) != 0);
    bool Next = false;
    for (auto _ : State) {
        Next = !Next;
        F.MoveTo(F.Centre(Next ? 4 : 3));
    }
}
BENCHMARK(BM_HoverChange)->Arg(0)->Arg(1)->ArgName("single_cell")->Unit(benchmark::kMicrosecond);

}  // namespace
