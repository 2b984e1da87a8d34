/*
 * Holds one wait mask at a time in LodingMaskForm; ShowLodingMask makes it only when none is open.
 * Showing the mask makes the wait message, with the mask as its popup parent, and centres it.
 * Closing the mask, whether by a click or otherwise, closes the message as well. Both the close
 * handler and the destructor clear the global, but only while it still points at this form.
 */
#include "app/frmLodingMask.h"

#include "app/frmLodingMsg.h"
#include "framework/uQvFormResources.h"

TLodingMaskForm* LodingMaskForm = nullptr;

TLodingMaskForm::TLodingMaskForm(TComponent* AOwner) : TForm(AOwner) {
    ReadFormResource(this, "frmLodingMask");
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    OnClick = [this](TObject*) { Close(); };
}

TLodingMaskForm::~TLodingMaskForm() {
    if (LodingMaskForm == this) LodingMaskForm = nullptr;
}

void TLodingMaskForm::FormShow(TObject*) {
    // The message has no owner; its lifetime ends through its own close handler.
    LodingGifMsgForm = Create<TLodingGifMsgForm>(nullptr);
    LodingGifMsgForm->SetPopupMode(pmExplicit);
    LodingGifMsgForm->SetPopupParent(this);
    LodingGifMsgForm->Show();
    CenterMessage();
}

void TLodingMaskForm::FormClose(TObject*, TCloseAction& Action) {
    if (LodingGifMsgForm != nullptr) LodingGifMsgForm->Close();
    Action = caFree;
    if (LodingMaskForm == this) LodingMaskForm = nullptr;
}

void TLodingMaskForm::CenterMessage() {
    TLodingGifMsgForm* M = LodingGifMsgForm;
    // This does nothing before the mask has a handle or while no message is open.
    if (M == nullptr || !HandleAllocated()) return;
    const TPoint Origin = ClientToScreen(TPoint{0, 0});
    // Example: a client area of 800 by 600 at screen point (100, 50) with a message 300 by 100
    // puts the message at (350, 300).
    M->SetBounds(Origin.X + (ClientWidth() - M->Width()) / 2, Origin.Y + (ClientHeight() - M->Height()) / 2,
                 M->Width(), M->Height());
}

void TLodingMaskForm::WndProc(TMessage& Message) {
    // The base handler may free the form, so nothing below may touch it after that.
    const TQvAliveCheck Alive = AliveCheck();
    TForm::WndProc(Message);
    if (!Alive.Alive()) return;
    // After the move or resize took place, whichever message reports it.
    if (Message.Msg == WM_MOVE || Message.Msg == WM_SIZE || Message.Msg == WM_WINDOWPOSCHANGED) CenterMessage();
}

void ShowLodingMask(TCustomForm* Main) {
    // A second call while a mask is open does nothing.
    if (LodingMaskForm != nullptr) return;
    LodingMaskForm = Create<TLodingMaskForm>(nullptr);
    LodingMaskForm->SetPopupMode(pmExplicit);
    LodingMaskForm->SetPopupParent(Main);
    LodingMaskForm->Show();
    // Over the main window's client area rather than centred on it as stored.
    AlignLoadingMask(Main);
}

void AlignLoadingMask(TCustomForm* Main) {
    if (LodingMaskForm == nullptr || Main == nullptr) return;
    // The mask covers Main's client area in screen coordinates, its title bar and borders
    // excluded.
    const TPoint Origin = Main->ClientToScreen(TPoint{0, 0});
    LodingMaskForm->SetBounds(Origin.X, Origin.Y, Main->ClientWidth(), Main->ClientHeight());
}
