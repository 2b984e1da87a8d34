#include "app/frmVnInputDialog.h"

#include "framework/uQvFormResources.h"

namespace {

TVnInputDialogForm* Shared = nullptr;

}  // namespace

TVnInputDialogForm::TVnInputDialogForm(TComponent* AOwner) : TBaseForm(AOwner) {
    ReadFormResource(this, "frmVnInputDialog");
    lblPrompt = Part<TPelluxLabel>(u"lblPrompt");
    edtText = Part<TPelluxEdit>(u"edtText");
    btnOK = Part<TPelluxColorButton>(u"btnOK");
    btnCancel = Part<TPelluxColorButton>(u"btnCancel");
    edtText->SetTextHintHideInKey(true);
    edtText->OnKeyPress = [this](TObject* S, Char& Key) { edtTextKeyPress(S, Key); };
    OnShow = [this](TObject* S) { FormShow(S); };
}

// Freed with every other window at the program's end (it has no owner), or by anyone
// before: the next call makes a new one.
TVnInputDialogForm::~TVnInputDialogForm() {
    if (Shared == this) Shared = nullptr;
}

void TVnInputDialogForm::FormShow(TObject*) { edtText->SetFocus(); }

void TVnInputDialogForm::edtTextKeyPress(TObject*, Char& Key) {
    if (Key == 13 && !edtText->Text().empty()) SetModalResult(mrOk);
}

TVnInputDialogForm* InputDialog() { return Shared; }

void ShowInputDialog(const String& Caption, const String& Prompt, const String& Hint, String& Text) {
    Text.clear();
    if (Shared == nullptr) Shared = Create<TVnInputDialogForm>(nullptr);
    TVnInputDialogForm* Dialog = Shared;
    Dialog->SetTitle(Caption);
    Dialog->lblPrompt->SetCaption(Prompt);
    Dialog->edtText->SetText(String());
    Dialog->edtText->SetTextHint(Hint);
    const TQvAliveCheck Alive = Dialog->AliveCheck();
    const int Result = Dialog->ShowModal();
    // A handler of the loop may have freed the dialog: nothing typed is left to read then.
    if (Result == mrOk && Alive.Alive()) Text = Dialog->edtText->Text();
}
