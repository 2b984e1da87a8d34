/*
 * Builds the window that dialogs derive from. The constructor sets its style, font and position.
 * MakeParts creates the skin part, caption, close button and message label. Place then scales each
 * control to the window's dpi before setting its bounds and parent.
 */
#include "controls/uPelluxDialogForm.h"

#include "controls/uPelluxLabel.h"
#include "forms/uPelluxForm.h"
#include "forms/uPelluxNCButton.h"
#include "forms/uPelluxNCLabel.h"

TPelluxDialogForm::TPelluxDialogForm(TComponent* AOwner, int X, int Y) : TForm(AOwner) {
    SetKeyPreview(true);
    SetBorderIcons({});
    SetBorderStyle(bsDialog);
    Font()->SetSize(9);
    if (X < -9999) {
        SetPosition(poScreenCenter);
    } else {
        SetLeft(X);
        SetTop(Y);
    }
}

void TPelluxDialogForm::MakeParts() {
    FPelluxForm = new TPelluxForm(this);
    // Its looks are its own: they are not copied to the shared skin the other forms follow.
    FPelluxForm->SetTag(99999);
    // The skin part draws a square frame with no active-title gradient.
    FPelluxForm->SetActiveGradient(false);
    FPelluxForm->SetRoundWindow(false);
    FCloseNCButton = NewTipsCloseButton(this);
    FCaption = new TPelluxNCLabel(this);
    FMsg = new TPelluxLabel(this);
    FMsg->SetParent(this);
}

void TPelluxDialogForm::Place(TControl* C, TWinControl* Parent, const TRect& R) {
    C->ScaleForPPI(CurrentPPI());
    C->SetBoundsRect(R);
    C->SetParent(Parent);
}
