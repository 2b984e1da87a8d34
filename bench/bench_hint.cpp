// The skinned hint: from the pointer's pause running out over a hinted button to the hint
// window's frame presented (the hint cycle's timer, the direction chosen, the text
// measured, the screen under the window copied, the box, pointer and text drawn).
#include <benchmark/benchmark.h>

#include "controls/uPelluxButton.h"
#include "controls/uPelluxControls.h"
#include "controls/uPelluxHint.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvInput.h"
#include "platform/uQvWindows.h"

namespace {

void BM_HintPauseToPresentedFrame(benchmark::State& State) {
    TQvHeadless& Headless = QvInstallHeadless();
    RegisterPelluxControls();
    AppInit();
    TForm* Form = Create<TForm>(Application);
    Form->SetBounds(100, 100, 400, 300);
    new TPelluxHint(Form);
    auto* B = Make<TPelluxButton>(Form, Bounds(40, 40, 96, 28));
    B->SetHint(u"在控件下方，指针朝上");
    B->SetShowHint(true);
    Form->Show();
    Application->ProcessMessages();
    const TPoint On = QvControlCenter(B), Off{On.X, On.Y + 150};
    int Shown = 0;
    for (auto _ : State) {
        State.PauseTiming();
        QvInputMouseMove(POINT{Off.X, Off.Y});
        Application->ProcessMessages();
        QvInputMouseMove(POINT{On.X, On.Y});
        Application->ProcessMessages();
        Headless.Advance(Application->HintPause());
        State.ResumeTiming();
        Application->ProcessMessages();
        State.PauseTiming();
        Shown += Application->HintWindow()->Active() ? 1 : 0;
        State.ResumeTiming();
    }
    State.counters["shown"] = benchmark::Counter(Shown, benchmark::Counter::kAvgIterations);
    AppShutdown();
    QvResetWindowSystem();
}
BENCHMARK(BM_HintPauseToPresentedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
