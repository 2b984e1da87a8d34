// Dates: a month change on the calendar up to its repainted buffer, and the date-time
// picker's popup opened up to its first frame on the screen (and closed again).
#include <benchmark/benchmark.h>

#include "controls/uPelluxCalendar.h"
#include "controls/uPelluxControls.h"
#include "controls/uPelluxDatetimePicker.h"
#include "controls/uQvLikeMenuDlg.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvWindows.h"

namespace {

struct TDatesForm {
    TDatesForm() {
        QvInstallHeadless();
        RegisterPelluxControls();
        AppInit();
        Form = Create<TForm>(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 640, 400);
        Calendar = Make<TPelluxCalendar>(Form, Bounds(20, 20, 232, 157));
        Picker = Make<TPelluxDatetimePicker>(Form, Bounds(300, 20, 180, 28));
        Form->Show();
        Application->ProcessMessages();
    }
    ~TDatesForm() {
        AppShutdown();
        QvResetWindowSystem();
    }
    TForm* Form = nullptr;
    TPelluxCalendar* Calendar = nullptr;
    TPelluxDatetimePicker* Picker = nullptr;
};

void BM_CalendarMonthChangeRepainted(benchmark::State& State) {
    TDatesForm F;
    F.Calendar->SetDate(EncodeDate(2026, 1, 15));
    int Step = 1;
    for (auto _ : State) {
        // Back and forth over a year, so both wraps are in the mix.
        if (F.Calendar->Month() == 12 || F.Calendar->Month() == 1) Step = F.Calendar->Month() == 12 ? -1 : 1;
        F.Calendar->SetMonth(F.Calendar->Month() + Step);
        F.Calendar->UpdateBuffer();
    }
}
BENCHMARK(BM_CalendarMonthChangeRepainted)->Unit(benchmark::kMicrosecond);

void BM_PickerPopupToFirstFrame(benchmark::State& State) {
    TDatesForm F;
    for (auto _ : State) {
        F.Picker->DropDown();
        Application->ProcessMessages();
        State.PauseTiming();
        F.Picker->Popup()->MenuDlg()->Stop();
        Application->ProcessMessages();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_PickerPopupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
