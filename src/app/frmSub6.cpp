/*
 * Builds a page of twelve outline buttons in a 3-column grid inside one panel that Resize centres.
 * The first six buttons get click handlers, and the rest have none. Modal forms go through
 * ShowModalForm, the loading window counts up in btn1Click under a TPageRun, and InitData gives
 * every button the grey pressed colour.
 */
#include "app/frmSub6.h"

#include "app/frmImageBk.h"
#include "app/frmLoading.h"
#include "app/frmLodingMask.h"
#include "app/frmNormalPopup.h"
#include "app/frmSettings.h"
#include "app/frmVnInputDialog.h"
#include "app/uPageKit.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxShape.h"
#include "platform/uQvScopeExit.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvTimers.h"

namespace {

constexpr int Columns = 3;
constexpr int ButtonWidth = 220;
constexpr int ButtonHeight = 36;
constexpr int Gap = 16;
// 36 + 3 × 220 + 2 × 16 = 728 px wide.
constexpr int BlockWidth = 18 * 2 + Columns * ButtonWidth + (Columns - 1) * Gap;
// 60 + 144 + 48 + 48 = 300 px high: four button rows, three gaps and a band for the note.
constexpr int BlockHeight = 60 + 4 * ButtonHeight + 3 * Gap + 48;

const char16_t* const Captions[] = {
    u"显示加载进度窗体(样式1)",
    u"显示自适应图片窗体",
    u"显示选项窗体",
    u"显示加载进度窗体(样式2)",
    u"普通子窗体",
    u"通用输入窗体",
    u"保留位置5",
    u"保留位置6",
    u"保留位置7",
    u"保留位置8",
    u"保留位置9",
    u"保留位置10",
};

}  // namespace

TSubBaseFrame6::TSubBaseFrame6(TComponent* AOwner) : TSubBaseFrame(AOwner) {
    pnlCenter = Make<TPelluxPanel>(this, Bounds(0, 0, BlockWidth, BlockHeight));
    pnlCenter->SetName(u"pnlCenter");
    pnlCenter->SetAlpha(0);
    pnlCenter->SetBorderSides({});
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(0, 0, BlockWidth, BlockHeight), u"Popup Dialog");
    for (int I = 0; I < 12; ++I) {
        // For example, I = 7 is column 1, row 2: X = 18 + 236 = 254 and Y = 56 + 2 × 52 = 160. The
        // last row ends at 248, above the note at 266.
        const int X = 18 + (I % Columns) * (ButtonWidth + Gap), Y = 56 + (I / Columns) * (ButtonHeight + Gap);
        btn[I] = OutlineButton(G, Bounds(X, Y, ButtonWidth, ButtonHeight), Captions[I], 6);
        btn[I]->SetName(u"btn" + IntToStr(I + 1));
    }
    DemoLabel(G, 18, BlockHeight - 34, u"每个按钮打开外壳程序的一个弹出窗体；后六个为保留位置。", 9,
              DemoMuted);
    btn[0]->OnClick = [this](TObject*) { btn1Click(); };
    btn[1]->OnClick = [this](TObject*) { ShowModalForm<TImageBkForm>(); };
    btn[2]->OnClick = [this](TObject*) { ShowModalForm<TSettingsForm>(); };
    btn[3]->OnClick = [this](TObject*) { ShowLodingMask(GetParentForm(this)); };
    btn[4]->OnClick = [this](TObject*) { ShowModalForm<TNormalPopupForm>(); };
    btn[5]->OnClick = [](TObject*) {
        String Name;
        ShowInputDialog(u"Name", u"Enter you name", u"E.g: pellux", Name);
    };
    Resize();
}

void TSubBaseFrame6::InitData() {
    TSubBaseFrame::InitData();
    // The range loop covers all twelve entries of btn.
    for (TPelluxCornerButton* B : btn) GreyPressed(B);
}

void TSubBaseFrame6::btn1Click() {
    const TPageRun Run(this, btn[0]);
    // One hundred steps with a 30 ms sleep each take about three seconds.
    for (int I = 1; I <= 100; ++I) {
        // Each step shows the window and lets every pending message through.
        ShowLoadingForm(nullptr, LoadingKey, I);
        if (!Run.Going()) break;
        // At 100 the window is closed by its key, LoadingKey, the same key every step shows it
        // under.
        if (I == 100) CloseLoadingForm(LoadingKey);
        Sleep(30);
    }
    // A run stopped early (its page closed, the program ending) takes its loading window
    // with it rather than leaving it open at some percent.
    if (!Run.Going()) CloseLoadingForm(LoadingKey);
}

template <class T>
void TSubBaseFrame6::ShowModalForm() {
    // Owned by nobody: freed here, whatever became of the page meanwhile.
    T* Form = Create<T>(nullptr);
    // The alive check lets the exit step skip Free when the form has already been destroyed during
    // ShowModal.
    const TQvAliveCheck Alive = Form->AliveCheck();
    const TQvScopeExit FreeForm([&] {
        if (Alive.Alive()) Form->Free();
    });
    Form->ShowModal();
}

void TSubBaseFrame6::Resize() {
    TSubBaseFrame::Resize();
    if (pnlCenter != nullptr) CentreInPage(this, pnlCenter);
}
