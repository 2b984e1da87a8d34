// The windows around the main window: a loading window's update (a new percentage shown and
// painted) and one frame step of the wait message's animation (the next GIF frame drawn).
#include <benchmark/benchmark.h>

#include "app/frmLoading.h"
#include "app/frmLodingMask.h"
#include "app/frmLodingMsg.h"
#include "app/frmMain.h"
#include "app/uProgram.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvWindows.h"
#include "support/bench_program.h"

namespace {

void BM_LoadingWindowUpdate(benchmark::State& State) {
    TBenchMainWindow Program;
    const int Key = ShowLoadingForm(MainForm, -1, 0);
    int Percent = 0;
    for (auto _ : State) {
        Percent = (Percent + 1) % 101;
        ShowLoadingForm(MainForm, Key, Percent);
    }
    CloseLoadingForm(Key);
}
BENCHMARK(BM_LoadingWindowUpdate)->Unit(benchmark::kMicrosecond);

void BM_WaitMessageFrameStep(benchmark::State& State) {
    TBenchMainWindow Program;
    ShowLodingMask(MainForm);
    Application->ProcessMessages();
    TImage* Animation = LodingGifMsgForm->img1;
    for (auto _ : State) {
        Animation->StepFrame();
        Application->ProcessMessages();
    }
    LodingMaskForm->Close();
    Application->ProcessMessages();
}
BENCHMARK(BM_WaitMessageFrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
