/*
 * Builds the popup by reading its layout from the form resource "frmNormalPopup".
 */
#include "app/frmNormalPopup.h"

#include "framework/uQvFormResources.h"

TNormalPopupForm::TNormalPopupForm(TComponent* AOwner) : TBaseForm(AOwner) {
    ReadFormResource(this, "frmNormalPopup");
}
