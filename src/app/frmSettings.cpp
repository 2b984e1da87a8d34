/*
 * Builds the settings dialog from its form resource, wires its toolbar, actions and form events,
 * and keeps one page per slot in a fixed array of three. When the toolbar's focused item changes,
 * its tag is mapped to a slot. ShowPage makes that slot's page on first use, puts it
 * client-aligned in pnlBox, stores it in the item's data and brings it forward. Apply and Reset
 * reach only the pages already made. Free notifications null a slot when its page is destroyed,
 * and FormDestroy frees the remaining pages before the base teardown.
 */
#include "app/frmSettings.h"

#include "app/frmSettingsPages.h"
#include "framework/uQvFormResources.h"

namespace {

// The page class of each slot.
TSettingsBaseFrame* MakePage(int Slot, TComponent* Owner) {
    // Slots 0 and 1 have their own classes; any other value, negative ones included, gets the
    // third page.
    switch (Slot) {
        case 0:
            return Create<TSettings_Page1Frame>(Owner);
        case 1:
            return Create<TSettings_Page2Frame>(Owner);
        default:
            return Create<TSettings_Page3Frame>(Owner);
    }
}

}  // namespace

TSettingsForm::TSettingsForm(TComponent* AOwner) : TBaseForm(AOwner) {
    ReadFormResource(this, "frmSettings");
    tbl1 = Part<TPelluxToolbar>(u"tbl1");
    pnlBox = Part<TPelluxPanel>(u"pnlBox");
    pnl1 = Part<TPelluxPanel>(u"pnl1");
    btnReset = Part<TPelluxColorButton>(u"btnReset");
    btnOK = Part<TPelluxColorButton>(u"btnOK");
    btnCancel = Part<TPelluxColorButton>(u"btnCancel");
    actApply = Part<TAction>(u"actApply");
    actReset = Part<TAction>(u"actReset");
    actApply->SetOnExecute([this](TObject* S) { actApplyExecute(S); });
    actReset->SetOnExecute([this](TObject* S) { actResetExecute(S); });
    // The first item is focused before the page handler is attached: no page is made
    // while the layout is still being built, so the first one is made by FormShow.
    tbl1->SetFocusItemIndex(0);
    tbl1->OnItemFocusChanged = [this](TObject* S) { tbl1ItemFocusChanged(S); };
    tbl1->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { tbl1MouseMove(S, Sh, X, Y); };
    OnShow = [this](TObject* S) { FormShow(S); };
    OnDestroy = [this](TObject* S) { FormDestroy(S); };
}

// The constructor focused item 0 before the focus handler existed, so no page was made for it;
// this makes that page when item 0 is still focused at show time.
void TSettingsForm::FormShow(TObject*) {
    if (ActivePageIndex() == 0) ShowPage(0, tbl1->Items()->Items(0));
}

void TSettingsForm::FormDestroy(TObject* Sender) {
    // Each slot is nulled before its page is freed, so the Notification raised by that free finds
    // nothing left to clear.
    for (TSettingsBaseFrame*& P : FPages) {
        TSettingsBaseFrame* Page = P;
        P = nullptr;
        if (Page != nullptr) Page->Free();
    }
    TBaseForm::FormDestroy(Sender);
}

void TSettingsForm::Notification(TComponent* AComponent, TOperation Operation) {
    TBaseForm::Notification(AComponent, Operation);
    // Only removals matter: a page destroyed elsewhere leaves a null slot, which ShowPage fills
    // again and Apply and Reset skip.
    if (Operation != opRemove) return;
    for (TSettingsBaseFrame*& P : FPages)
        if (P == AComponent) P = nullptr;
}

void TSettingsForm::tbl1ItemFocusChanged(TObject*) {
    const int I = ActivePageIndex();
    // With no focused item (-1) or an index past the last item, no page is shown.
    if (I < 0 || I >= tbl1->Items()->Count()) return;
    TPelluxToolbarItem* Item = tbl1->Items()->Items(I);
    // The reserved items carry tag 0 and so show the first page.
    const int Slot = Item->Tag() >= 0 && Item->Tag() < PageCount ? Item->Tag() : 0;
    ShowPage(Slot, Item);
}

void TSettingsForm::ShowPage(int Slot, TPelluxToolbarItem* Item) {
    // A reference into the array, so assigning the new page fills the slot; at() throws for a slot
    // outside 0 to 2, which is why callers clamp the tag first.
    TSettingsBaseFrame*& Page = FPages.at(static_cast<size_t>(Slot));
    if (Page == nullptr) {
        Page = MakePage(Slot, this);
        // Registers for Notification, so the slot is cleared whenever this page is destroyed.
        Page->FreeNotification(this);
        Page->SetParent(pnlBox);
        Page->SetAlign(alClient);
        Item->SetData(Page);
    }
    TSettingsBaseFrame* Shown = Page;
    Shown->Show();
    Shown->BringToFront();
    Shown->PageChanged();
    Shown->Active();
}

void TSettingsForm::tbl1MouseMove(TObject*, TShiftState, int, int) {
    tbl1->SetCursor(tbl1->HotItemIndex() >= 0 ? crHandPoint : crDefault);
}

void TSettingsForm::actApplyExecute(TObject*) {
    for (TSettingsBaseFrame* P : FPages)
        if (P != nullptr) P->Save();
    // Pages never made are not saved; the modal result ends the dialog as OK.
    SetModalResult(mrOk);
}

void TSettingsForm::actResetExecute(TObject*) {
    for (TSettingsBaseFrame* P : FPages)
        if (P != nullptr) P->Reset();
}
