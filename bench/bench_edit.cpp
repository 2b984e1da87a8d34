// The skinned edit: a key typed into a 10,000-character line up to its repainted buffer, a
// caret blink (and, for comparison, a full repaint of the edit), and selecting all of
// 100,000 characters and deleting them.
#include <benchmark/benchmark.h>

#include "controls/uPelluxControls.h"
#include "controls/uPelluxEdit.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvWindows.h"

namespace {

struct TEditForm {
    TEditForm() {
        Headless = &QvInstallHeadless();
        RegisterPelluxControls();
        AppInit();
        Form = Create<TForm>(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 640, 200);
        Edit = new TPelluxEdit(Form);
        Edit->SetBounds(20, 20, 400, 28);
        Edit->SetParent(Form);
        Form->Show();
        Edit->SetFocus();
        Application->ProcessMessages();
    }
    ~TEditForm() {
        AppShutdown();
        QvResetWindowSystem();
    }
    // The edit's buffer rebuilt now (what its next paint copies).
    void Repaint() { Edit->UpdateBuffer(); }
    TQvHeadless* Headless = nullptr;
    TForm* Form = nullptr;
    TPelluxEdit* Edit = nullptr;
};

String Line(int N) {
    String S;
    S.reserve(N);
    for (int I = 0; I < N; ++I) S += static_cast<Char>(I % 11 == 10 ? u' ' : u'a' + I % 26);
    return S;
}

void BM_KeyTypedIntoA10000CharacterLine(benchmark::State& State) {
    TEditForm F;
    F.Edit->SetText(Line(10000));
    F.Edit->SetCursorPos(5000);
    F.Repaint();
    for (auto _ : State) {
        F.Edit->Perform(WM_CHAR, u'x');
        F.Repaint();
    }
}
BENCHMARK(BM_KeyTypedIntoA10000CharacterLine)->Unit(benchmark::kMicrosecond);

void BM_CaretBlink(benchmark::State& State) {
    TEditForm F;
    F.Edit->SetText(Line(60));
    F.Edit->SetCursorPos(30);
    F.Repaint();
    for (auto _ : State) {
        // The blink timer's tick on the virtual clock, then the edit's buffer.
        F.Headless->Advance(500);
        Application->ProcessMessages();
        F.Repaint();
    }
}
BENCHMARK(BM_CaretBlink)->Unit(benchmark::kMicrosecond);

// What a blink cost while it repainted the whole edit: the buffer rebuilt (background,
// border, text, caret).
void BM_FullRepaintOfTheEdit(benchmark::State& State) {
    TEditForm F;
    F.Edit->SetText(Line(60));
    F.Edit->SetCursorPos(30);
    F.Repaint();
    for (auto _ : State) {
        F.Edit->Invalidate();
        F.Repaint();
    }
}
BENCHMARK(BM_FullRepaintOfTheEdit)->Unit(benchmark::kMicrosecond);

void BM_SelectAllAndDelete100000Characters(benchmark::State& State) {
    TEditForm F;
    const String Text = Line(100000);
    for (auto _ : State) {
        State.PauseTiming();
        F.Edit->SetText(Text);
        F.Edit->SetCursorPos(100000);
        F.Repaint();
        State.ResumeTiming();
        F.Edit->SelectAll();
        F.Edit->Perform(WM_KEYDOWN, VK_DELETE);
        F.Repaint();
    }
}
BENCHMARK(BM_SelectAllAndDelete100000Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
