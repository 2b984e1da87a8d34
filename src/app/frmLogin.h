#pragma once
// The login window: the gate to the main window. A band across the middle holds the
// program's picture and a white card with the user name, the password, a check box and
// the login button; the contact line sits at the bottom. The login button sets AllowLogin
// and ends the modal loop with OK; closing the window any other way leaves AllowLogin
// false. No user name or password is checked.

#include "app/frmBase.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxPasswordEdit.h"
#include "controls/uPelluxShape.h"
#include "framework/uQvImage.h"
#include "framework/uQvStdCtrls.h"

class TLoginForm : public TBaseForm {
public:
    explicit TLoginForm(TComponent* AOwner);

    bool AllowLogin() const { return FAllowLogin; }

    TLabel* lblContact = nullptr;
    TPelluxPanel* pnlVCenter = nullptr;
    TPelluxPanel* pnlHCenter = nullptr;
    TImage* img2 = nullptr;
    TPelluxShape* qvsknshp1 = nullptr;
    TPelluxEdit* edt1 = nullptr;
    TPelluxPasswordEdit* pedt1 = nullptr;
    TPelluxCheckBox* cb1 = nullptr;
    TPelluxColorButton* btn1 = nullptr;

private:
    void FormResize(TObject* Sender);
    void btn1Click(TObject* Sender);

    bool FAllowLogin = false;
};

// The login window while the start-up shows it.
extern TLoginForm* LoginForm;
