// The combo box over a million items: opening its drop-down to the list's first frame
// (placing, sizing the bar, painting the rows in view, then closing it again), and a
// search typed into a list-style combo that compares every item before it gives up.
#include <benchmark/benchmark.h>

#include "controls/uPelluxComboBox.h"
#include "controls/uPelluxControls.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWindows.h"

namespace {

constexpr int Million = 1000000;

struct TComboForm {
    TComboForm() {
        Headless = &QvInstallHeadless();
        RegisterPelluxControls();
        AppInit();
        Form = Create<TForm>(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 400, 300);
        Combo = Make<TPelluxComboBox>(Form, Bounds(10, 10, 200, 26));
        Combo->SetStyle(csDropDownList);
        TStrings* Items = Combo->Items();
        Items->BeginUpdate();
        for (int I = 0; I < Million; ++I) Items->Add(u"客户 " + IntToStr(I));
        Items->EndUpdate();
        Combo->SetItemIndex(Million / 2);
        Form->Show();
        Combo->SetFocus();
        Application->ProcessMessages();
    }
    ~TComboForm() {
        AppShutdown();
        QvResetWindowSystem();
    }
    TQvHeadless* Headless = nullptr;
    TForm* Form = nullptr;
    TPelluxComboBox* Combo = nullptr;
};

void BM_ComboOpenAMillionItemsToTheFirstFrame(benchmark::State& State) {
    TComboForm F;
    for (auto _ : State) {
        F.Combo->DropDown();
        Application->ProcessMessages();
        State.PauseTiming();
        F.Combo->CloseUp(false);
        Application->ProcessMessages();
        State.ResumeTiming();
    }
    State.counters["top"] = F.Combo->ListBox()->TopIndex();
}
BENCHMARK(BM_ComboOpenAMillionItemsToTheFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ComboTypeAheadMissAMillionItems(benchmark::State& State) {
    TComboForm F;
    Char Key = u'x';
    for (auto _ : State) {
        // A letter no item starts with, after the pause: every item is compared.
        F.Headless->Advance(600);
        F.Combo->Perform(WM_CHAR, Key);
    }
    State.counters["index"] = F.Combo->ItemIndex();
}
BENCHMARK(BM_ComboTypeAheadMissAMillionItems)->Unit(benchmark::kMillisecond);

}  // namespace
