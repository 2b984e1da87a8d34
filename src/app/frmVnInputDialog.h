#pragma once
// The one-line input dialog and ShowInputDialog, which asks for a text through one dialog
// shared by the whole program: made on the first call, hidden between calls and reused,
// freed with every other window at the program's end.

#include "app/frmBase.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxLabel.h"

class TVnInputDialogForm : public TBaseForm {
public:
    explicit TVnInputDialogForm(TComponent* AOwner);
    ~TVnInputDialogForm() override;

    TPelluxLabel* lblPrompt = nullptr;
    TPelluxEdit* edtText = nullptr;
    TPelluxColorButton* btnOK = nullptr;
    TPelluxColorButton* btnCancel = nullptr;

private:
    friend void ShowInputDialog(const String& Caption, const String& Prompt, const String& Hint, String& Text);
    void FormShow(TObject* Sender);
    // Enter with some text is OK; Enter in an empty edit and every other key pass on.
    void edtTextKeyPress(TObject* Sender, char16_t& Key);
};

// The shared dialog, nullptr before the first call and after it was freed.
TVnInputDialogForm* InputDialog();
// Asks for a text under Caption with Prompt above the edit and Hint in it. Text is the
// typed text when the dialog ends with OK, and empty otherwise: a cancelled dialog reads
// like an empty answer.
void ShowInputDialog(const String& Caption, const String& Prompt, const String& Hint, String& Text);
