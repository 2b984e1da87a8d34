#pragma once
// The program initialized and its main window shown on a 1920 × 1080 screen, past its
// first-show fade: what the benchmarks of the program's own windows start from.

#include "app/frmMain.h"
#include "app/uProgram.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvWindows.h"

struct TBenchMainWindow {
    TBenchMainWindow() {
        Headless = &QvInstallHeadless();
        Headless->SetMonitors({TQvMonitorDesc{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1080), 96}});
        ProgramInitialization();
        Application->CreateForm(MainForm);
        MainForm->Show();
        Settle();
    }
    ~TBenchMainWindow() {
        ProgramFinalization();
        QvResetWindowSystem();
    }
    TBenchMainWindow(const TBenchMainWindow&) = delete;
    TBenchMainWindow& operator=(const TBenchMainWindow&) = delete;
    // Past the skin's first-show fade and anything else due in 60 ms.
    void Settle() {
        Headless->Advance(60);
        Application->ProcessMessages();
    }

    TQvHeadless* Headless = nullptr;
};
