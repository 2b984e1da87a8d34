#pragma once
// TImageBkForm: a window skinned with a background picture instead of colours: its title
// band, client and footer come from one picture cut in nine blocks, with picture-drawn
// system buttons. Its OK and Cancel buttons stay centred as a pair 350 pixels wide and end
// the modal loop. Shown modally by the popup-window demonstration.

#include "forms/uPelluxForm.h"
#include "forms/uPelluxNCButton.h"
#include "forms/uPelluxNCLabel.h"
#include "framework/uQvForms.h"

class TPelluxButton;

class TImageBkForm : public TForm {
public:
    explicit TImageBkForm(TComponent* AOwner);

    TPelluxForm* sf1 = nullptr;
    TPelluxNCLabel* nclbl1 = nullptr;
    TPelluxSystemButton* systmbtn1 = nullptr;
    TPelluxSystemButton* systmbtn2 = nullptr;
    TPelluxSystemButton* systmbtn3 = nullptr;
    TPelluxButton* btnOK = nullptr;
    TPelluxButton* btnCancel = nullptr;

private:
    void FormResize();
};
