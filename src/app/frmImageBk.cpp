/*
 * Loads the form's layout from the frmImageBk resource and looks up its parts by name. On every
 * resize it centres the OK and Cancel buttons as a 350 px pair. For a form 550 wide, OK goes to
 * 100 and Cancel's right edge ends at 450.
 */
#include "app/frmImageBk.h"

#include "controls/uPelluxButton.h"
#include "framework/uQvFormResources.h"

namespace {
// The width of the pair of buttons, from the OK button's left to the Cancel button's right.
constexpr int ButtonPairWidth = 350;
}  // namespace

// Each part is found by component name and cast to its type. The cast yields null if the found
// component has another type.
TImageBkForm::TImageBkForm(TComponent* AOwner) : TForm(AOwner) {
    ReadFormResource(this, "frmImageBk");
    const auto Part = [this](const char16_t* Name) { return FindComponent(Name); };
    sf1 = dynamic_cast<TPelluxForm*>(Part(u"sf1"));
    nclbl1 = dynamic_cast<TPelluxNCLabel*>(Part(u"nclbl1"));
    systmbtn1 = dynamic_cast<TPelluxSystemButton*>(Part(u"systmbtn1"));
    systmbtn2 = dynamic_cast<TPelluxSystemButton*>(Part(u"systmbtn2"));
    systmbtn3 = dynamic_cast<TPelluxSystemButton*>(Part(u"systmbtn3"));
    btnOK = dynamic_cast<TPelluxButton*>(Part(u"btnOK"));
    btnCancel = dynamic_cast<TPelluxButton*>(Part(u"btnCancel"));
    OnResize = [this](TObject*) { FormResize(); };
}

// Cancel's left is the pair's right edge minus Cancel's width, so Cancel's right edge stays at
// Left + 350 whatever its width.
void TImageBkForm::FormResize() {
    const int Left = (Width() - ButtonPairWidth) / 2;
    btnOK->SetLeft(Left);
    btnCancel->SetLeft(Left + ButtonPairWidth - btnCancel->Width());
}
