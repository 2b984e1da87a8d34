#pragma once
// The settings dialog: a vertical toolbar selects one of three pages of options, each made
// the first time it is selected and loaded from the settings then. OK saves every page
// made, "恢复默认" puts their controls back to the defaults without saving, Cancel (or the
// close button) closes without saving. The three reserved items show the first page.

#include <array>

#include "app/frmBase.h"
#include "app/frmSettingsBase.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxToolbar.h"
#include "framework/uQvActnList.h"

class TSettingsForm : public TBaseForm {
public:
    static constexpr int PageCount = 3;

    explicit TSettingsForm(TComponent* AOwner);

    // The focused item of the toolbar; setting it shows that item's page.
    int ActivePageIndex() const { return tbl1->FocusItemIndex(); }
    void SetActivePageIndex(int Value) { tbl1->SetFocusItemIndex(Value); }
    // The page in slot Index (0 to 2), nullptr while it has not been made.
    TSettingsBaseFrame* Page(int Index) const { return FPages.at(static_cast<size_t>(Index)); }

    TPelluxToolbar* tbl1 = nullptr;
    TPelluxPanel* pnlBox = nullptr;
    TPelluxPanel* pnl1 = nullptr;
    TPelluxColorButton* btnReset = nullptr;
    TPelluxColorButton* btnOK = nullptr;
    TPelluxColorButton* btnCancel = nullptr;
    TAction* actApply = nullptr;
    TAction* actReset = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void tbl1ItemFocusChanged(TObject* Sender);
    void tbl1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void actApplyExecute(TObject* Sender);
    void actResetExecute(TObject* Sender);
    // Makes the page of slot Slot when it is empty, then brings it on view.
    void ShowPage(int Slot, TPelluxToolbarItem* Item);

    std::array<TSettingsBaseFrame*, PageCount> FPages{};
};
