// Gauges: a progress bar's value change until the frame holding it is presented (the
// bar's buffer rebuilt, copied to the window, the changed part composed and presented when
// the loop waits), and the full repaint of a 300 × 300 speedometer (track, caps, eleven
// labels, arc and needle).
#include <benchmark/benchmark.h>

#include "controls/uPelluxControls.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxSpeedometer.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvMessages.h"
#include "platform/uQvWindows.h"

namespace {

struct TGaugeForm {
    TGaugeForm() : Headless(QvInstallHeadless()) {
        RegisterPelluxControls();
        AppInit();
        Form = Create<TForm>(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 640, 400);
        Form->SetColor(RGB(243, 246, 250));
        Bar = new TPelluxProgressBar(Form);
        Bar->SetBounds(20, 20, 300, 17);
        Bar->SetParent(Form);
        Speed = new TPelluxSpeedometer(Form);
        Speed->SetBounds(320, 60, 300, 300);
        Speed->SetParent(Form);
        Form->Show();
        Application->ProcessMessages();
    }
    ~TGaugeForm() {
        AppShutdown();
        QvResetWindowSystem();
    }
    TQvHeadless& Headless;
    TForm* Form = nullptr;
    TPelluxProgressBar* Bar = nullptr;
    TPelluxSpeedometer* Speed = nullptr;
};

void BM_ProgressValueChangeToPresentedFrame(benchmark::State& State) {
    TGaugeForm F;
    int Presented = 0;
    F.Headless.OnPresent = [&Presented](const TQvRegion&) { ++Presented; };
    int Value = 0;
    for (auto _ : State) {
        Value = (Value + 7) % 101;
        F.Bar->SetValue(Value);
        // The loop presents once its queue is empty and it waits (for this empty step).
        F.Headless.Step([] {});
        Application->ProcessMessages();
        while (!F.Headless.ScriptDone()) {
            WaitMessage();
            Application->ProcessMessages();
        }
    }
    F.Headless.OnPresent = nullptr;
    // 1 when every change reached the screen.
    State.counters["presented"] =
        benchmark::Counter(static_cast<double>(Presented) / static_cast<double>(State.iterations()));
}
BENCHMARK(BM_ProgressValueChangeToPresentedFrame)->Unit(benchmark::kMicrosecond);

void BM_SpeedometerFullRepaint300(benchmark::State& State) {
    TGaugeForm F;
    for (auto _ : State) {
        F.Speed->Invalidate();
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_SpeedometerFullRepaint300)->Unit(benchmark::kMicrosecond);

}  // namespace
