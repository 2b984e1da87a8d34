/*
 * Loads the splash window from its form resource and routes its events to private handlers. With
 * Tag 0, closing waits for SetProgress to reach 100; with Tag 1, a click fades it out. Closing
 * frees the form and clears FlashForm if it points here; the destructor does the same.
 */
#include "app/frmFlash.h"

#include <string>

#include "framework/uQvFormResources.h"
#include "platform/uQvAnimate.h"

TFlashForm* FlashForm = nullptr;

TFlashForm::TFlashForm(TComponent* AOwner) : TForm(AOwner) {
    ReadFormResource(this, "frmFlash");
    // dynamic_cast gives nullptr for a missing or differently typed component; pnlBanner and
    // lblLoadingText are used without checks, so the resource must hold both.
    pnlBanner = dynamic_cast<TPelluxPanel*>(FindComponent(u"pnlBanner"));
    lb1 = dynamic_cast<TPelluxLabel*>(FindComponent(u"lb1"));
    lb2 = dynamic_cast<TLabel*>(FindComponent(u"lb2"));
    lblLoadingText = dynamic_cast<TLabel*>(FindComponent(u"lblLoadingText"));
    lbl3 = dynamic_cast<TLabel*>(FindComponent(u"lbl3"));
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    OnCloseQuery = [this](TObject* S, bool& CanClose) { FormCloseQuery(S, CanClose); };
    // The banner covers the whole window: a click anywhere, its texts included, is a click
    // on it.
    pnlBanner->OnClick = [this](TObject* S) { BannerClick(S); };
    for (int I = 0; I < pnlBanner->ControlCount(); ++I) pnlBanner->Controls(I)->OnClick = pnlBanner->OnClick;
}

TFlashForm::~TFlashForm() {
    if (FlashForm == this) FlashForm = nullptr;
}

void TFlashForm::SetProgress(BYTE Value) {
    // FProgress starts at 0, so a first SetProgress(0) leaves the resource's caption in place.
    if (FProgress == Value) return;
    FProgress = Value;
    const std::string Percent = std::to_string(Value);
    // Value 42 ends the caption in (42%).
    lblLoadingText->SetCaption(u"模拟系统初始化进度...(" + String(Percent.begin(), Percent.end()) + u"%)");
}

void TFlashForm::FormShow(TObject*) {
    // Stored fully transparent, so nothing shows before the first picture is ready.
    SetAlphaBlend(false);
    if (Tag() == 1) lblLoadingText->Hide();
}

void TFlashForm::DoClose() {
    try {
        if (HandleAllocated()) AnimateWindow(Handle(), 455, AW_HIDE | AW_SLIDE | AW_BLEND);
        Close();
    } catch (...) {
    }
}

void TFlashForm::FormClose(TObject*, TCloseAction& Action) {
    Action = caFree;
    if (FlashForm == this) FlashForm = nullptr;
}

void TFlashForm::FormCloseQuery(TObject*, bool& CanClose) {
    // Tag 0 at 99 % refuses; any nonzero Tag accepts.
    CanClose = Tag() != 0 || FProgress >= 100;
}

void TFlashForm::BannerClick(TObject*) {
    if (Tag() == 1) DoClose();
}
