/*
 * Implements the headless backend: a virtual clock, records of what was presented, saved or
 * opened, and a script of input steps. Each scripted input becomes a step through Add, which
 * appends it, or, while a step runs, inserts it at that step's slot kept in FInsertAt. RunStep and
 * Wait take the head step through Run, which gives the running action a slot starting at 0, so
 * input it scripts lands right after it and in order. FHeadDue caches when the head step is due
 * and is cleared whenever the head changes.
 */
#include "platform/backends/headless/uQvHeadless.h"

#include "platform/uQvImm.h"
#include "platform/uQvMonitors.h"
#include "platform/uQvScopeExit.h"
#include "platform/uQvScreen.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {
// 2024-01-15 09:00:00 as milliseconds since 1970-01-01.
constexpr int64_t StartWallClock = 1705309200000;
}  // namespace

TQvHeadless::TQvHeadless() { FMonitors.push_back(TQvMonitorDesc{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 96}); }

// Virtual milliseconds since construction added to the fixed start, so Advance(1500) moves the
// wall clock by exactly 1.5 s.
int64_t TQvHeadless::WallClock() const { return StartWallClock + static_cast<int64_t>(FNow - FStart); }

void TQvHeadless::SetMonitors(std::vector<TQvMonitorDesc> Monitors) {
    FMonitors = std::move(Monitors);
    // Only the installed backend notifies, so configuring a backend before installing it sends no
    // change.
    if (QvHeadless() == this) QvMonitorsChanged();
}

void TQvHeadless::Present(const TQvRegion& Changed) {
    FPresented |= Changed;
    ++FPresentCount;
    if (OnPresent) OnPresent(Changed);
}

void TQvHeadless::SaveScreenshot(const String& FileName) {
    QvSaveScreenshot(FileName);
    FScreenshots.push_back(FileName);
}

void TQvHeadless::SaveWindowScreenshot(HWND Window, const String& FileName, int Margin) {
    RECT R;
    if (!IsWindowVisible(Window) || !GetWindowRect(Window, &R))
        throw EQvError("The window to save is not shown");
    InflateRect(R, Margin, Margin);
    QvSaveScreenshot(FileName, R);
    FScreenshots.push_back(FileName);
}

void TQvHeadless::Add(std::function<void()> Action) {
    // A pending Delay belongs to this step alone; later steps start at zero unless Delay is called
    // again.
    TStep S{FNextDelay, std::move(Action)};
    FNextDelay = 0;
    if (FInsertAt.empty()) {
        FScript.push_back(std::move(S));
        return;
    }
    // Example: inside a running step the slot is 0; the first input goes to 0 and the slot becomes
    // 1, so the second goes to 1 and order is kept.
    const size_t At = FInsertAt.back();
    FScript.insert(FScript.begin() + static_cast<std::ptrdiff_t>(At), std::move(S));
    // The steps behind the new one moved back by one, the running steps' own among them.
    for (size_t& C : FInsertAt)
        if (C >= At) ++C;
    // A new head makes the cached due time stale.
    if (At == 0) FHeadDue.reset();
}

void TQvHeadless::Step(std::function<void()> Action) { Add(std::move(Action)); }

void TQvHeadless::Run(TStep& S) {
    // S refers to the front element, so the action must be moved out before pop_front destroys it.
    auto Action = std::move(S.Action);
    FScript.pop_front();
    for (size_t& C : FInsertAt)
        if (C > 0) --C;
    FHeadDue.reset();
    FLastStep = FNow;
    FInsertAt.push_back(0);
    // The slot is popped even when the action throws.
    const TQvScopeExit Done([this] { FInsertAt.pop_back(); });
    Action();
}

bool TQvHeadless::RunStep() {
    if (FScript.empty()) return false;
    FNow += FScript.front().Delay;
    Run(FScript.front());
    return true;
}

void TQvHeadless::Wait(std::optional<uint64_t> Deadline) {
    if (!FScript.empty()) {
        // Fixed on the first wait: with Delay 100 at 1000 the step is due at 1100, even if a timer
        // deadline at 1050 moves the clock first.
        if (!FHeadDue) FHeadDue = FNow + FScript.front().Delay;
        if (!Deadline || *FHeadDue <= *Deadline) {
            if (*FHeadDue > FNow) FNow = *FHeadDue;
            Run(FScript.front());
            return;
        }
    }
    if (!Deadline)
        throw EQvStalled(
            "headless: a loop waits for input, but no scripted input is left and no timer is pending, "
            "so nothing can ever happen");
    // Counted from the last step or Advance, so timer-only loops cannot run forever.
    if (*Deadline > FLastStep + FWaitLimit)
        throw EQvStalled("headless: a loop has waited " + std::to_string(FWaitLimit) +
                         " ms of virtual time on timers alone; no scripted input is left to end it");
    if (*Deadline > FNow) FNow = *Deadline;
}

void TQvHeadless::MouseMove(int X, int Y) {
    Add([X, Y] { QvInputMouseMove(POINT{X, Y}); });
}

void TQvHeadless::Press(TQvButton Button) {
    Add([Button] { QvInputMouseButton(Button, true); });
}

void TQvHeadless::Release(TQvButton Button) {
    Add([Button] { QvInputMouseButton(Button, false); });
}

void TQvHeadless::Click(int X, int Y, TQvButton Button) {
    MouseMove(X, Y);
    Press(Button);
    Release(Button);
}

void TQvHeadless::DoubleClick(int X, int Y, TQvButton Button) {
    Click(X, Y, Button);
    Press(Button);
    Release(Button);
}

void TQvHeadless::Drag(int X0, int Y0, int X1, int Y1, int Steps) {
    if (Steps < 1) Steps = 1;
    MouseMove(X0, Y0);
    Press();
    // Integer steps: (0,0) to (10,0) with 4 steps moves to x = 2, 5, 7, 10, ending exactly at the
    // target.
    for (int I = 1; I <= Steps; ++I) MouseMove(X0 + (X1 - X0) * I / Steps, Y0 + (Y1 - Y0) * I / Steps);
    Release();
}

void TQvHeadless::Wheel(int Delta) {
    Add([Delta] { QvInputWheel(Delta); });
}

void TQvHeadless::HWheel(int Delta) {
    Add([Delta] { QvInputWheel(Delta, true); });
}

void TQvHeadless::KeyDown(int VirtKey) {
    Add([VirtKey] { QvInputKey(VirtKey, 0, true); });
}

void TQvHeadless::KeyUp(int VirtKey) {
    Add([VirtKey] { QvInputKey(VirtKey, 0, false); });
}

void TQvHeadless::Key(int VirtKey) {
    KeyDown(VirtKey);
    KeyUp(VirtKey);
}

void TQvHeadless::Text(const String& Text) {
    Add([Text] { QvInputText(Text); });
}

void TQvHeadless::ImeComposition(const String& Text) {
    Add([Text] { QvInputImeComposition(Text); });
}

void TQvHeadless::ImeCommit(const String& Text) {
    Add([Text] { QvInputImeCommit(Text); });
}

void TQvHeadless::ExternalCopy(const String& Text) {
    // The clipboard changes when the step runs, not when it is scripted.
    Add([this, Text] { FClipboard = Text; });
}

TQvHeadless* QvHeadless() { return dynamic_cast<TQvHeadless*>(&QvBackend()); }

TQvHeadless& QvInstallHeadless() {
    auto Backend = std::make_unique<TQvHeadless>();
    TQvHeadless& H = *Backend;
    QvSetBackend(std::move(Backend));
    QvResetWindowSystem();
    return H;
}
