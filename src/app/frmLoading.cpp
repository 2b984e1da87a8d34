/*
 * Keeps the open loading windows in a list keyed by ID. ShowLoadingForm looks a window up there;
 * when none is found it makes one, records it and notes the window active at that moment. Each
 * call sets the percentage, shows the window topmost and pumps messages. A window leaves the list
 * both when it closes and when it is destroyed, so a lookup never returns one that is being freed.
 */
#include "app/frmLoading.h"

#include <algorithm>
#include <cstdint>

#include "framework/uQvApplication.h"
#include "framework/uQvFormResources.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {

std::vector<TLoadingForm*> GLoadingForms;
// Source of new keys for calls made with a negative ID.
uint64_t GLastKey = 0;

TLoadingForm* FindLoadingForm(int ID) {
    for (TLoadingForm* F : GLoadingForms)
        if (F->ID() == ID) return F;
    return nullptr;
}

}  // namespace

TLoadingForm::TLoadingForm(TComponent* AOwner) : TForm(AOwner) {
    ReadFormResource(this, "frmLoading");
    pb1 = dynamic_cast<TPelluxProgressBar*>(FindComponent(u"pb1"));
    lbl1 = dynamic_cast<TLabel*>(FindComponent(u"lbl1"));
    lbl2 = dynamic_cast<TLabel*>(FindComponent(u"lbl2"));
    // However it closes, the window leaves the list then and there, and the window that
    // was active when it opened is active again.
    OnClose = [this](TObject*, TCloseAction& Action) {
        // With caFree the form frees itself after closing, so the list must drop it here first.
        Action = caFree;
        Unlist();
        // Activation is given back only while this window still holds it and the earlier window
        // still exists and is visible.
        if (HandleAllocated() && GetActiveWindow() == Handle() && IsWindow(FActiveBefore) &&
            IsWindowVisible(FActiveBefore))
            SetActiveWindow(FActiveBefore);
    };
}

TLoadingForm::~TLoadingForm() {
    // Covers windows freed without being closed, for example when their owner is freed.
    Unlist();
}

void TLoadingForm::Unlist() {
    GLoadingForms.erase(std::remove(GLoadingForms.begin(), GLoadingForms.end(), this), GLoadingForms.end());
}

void TLoadingForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_APPWINDOW);
    Params.WndParent = Application != nullptr ? Application->Handle() : nullptr;
}

void TLoadingForm::SetPercent(int Percent) {
    pb1->SetValue(Percent);
    lbl2->SetCaption(IntToStr(Percent) + u"%");
}

const std::vector<TLoadingForm*>& LoadingFormList() {
    return GLoadingForms;
}

int ShowLoadingForm(TComponent* Owner, int ID, int Percent) {
    // For example, the first call with -1 gets key 1 and the next one gets key 2.
    if (ID < 0) ID = static_cast<int>(static_cast<uint32_t>(++GLastKey));
    TLoadingForm* F = FindLoadingForm(ID);
    if (F == nullptr) {
        F = Create<TLoadingForm>(Owner);
        F->SetID(ID);
        F->FActiveBefore = GetActiveWindow();
        GLoadingForms.push_back(F);
    }
    F->SetPercent(Percent);
    F->Show();
    // Raises the window above normal windows without moving or resizing it and without taking the
    // focus.
    SetWindowPos(F->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    F->BringToFront();
    // Lets the new percentage paint before control returns to the caller.
    Application->ProcessMessages();
    return ID;
}

void CloseLoadingForm(int ID) {
    TLoadingForm* F = FindLoadingForm(ID);
    if (F == nullptr) return;
    F->Close();
}
