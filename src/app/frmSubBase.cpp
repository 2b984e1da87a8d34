/*
 * Sets the page base's default size and look, runs InitData once at the first activation, and
 * implements TPageRun, which disables a button for a run, reports whether the run may go on, and
 * re-enables the button afterwards.
 */
#include "app/frmSubBase.h"

#include "framework/uQvApplication.h"

TSubBaseFrame::TSubBaseFrame(TComponent* AOwner) : TFrame(AOwner) {
    SetBounds(0, 0, 718, 495);
    SetColor(clWhite);
    SetParentColor(false);
    SetParentFont(false);
    Font()->SetName(u"Tahoma");
    Font()->SetHeight(-12);
}

void TSubBaseFrame::Created() {
    TFrame::Created();
    // The skin is applied once the derived page exists, so its DoApplySkin runs.
    ApplySkin();
}

void TSubBaseFrame::Active() {
    BringToFront();
    if (!FDoInited) InitData();
}

void TSubBaseFrame::InitData() { FDoInited = true; }

void TSubBaseFrame::PaintWindow(HDC Dc) {
    if (!FIsClassicTheme) TFrame::PaintWindow(Dc);
}

TPageRun::TPageRun(const TSubBaseFrame* Page, TControl* Button)
    : FPage(Page), FButton(Button), FAlive(Page->AliveCheck()) {
    FButton->SetEnabled(false);
}

bool TPageRun::Going() const {
    return Alive() && !FPage->Closed() && (Application == nullptr || !Application->Terminated());
}

TPageRun::~TPageRun() {
    // This tests Alive rather than Going: a page that is closed but not yet freed still gets its
    // button back.
    if (Alive()) FButton->SetEnabled(true);
}
