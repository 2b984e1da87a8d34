#pragma once
// The window the message box and the popup message are both made of: a dialog without
// border icons, with key preview and a 9-point font, at (X, Y) or centred on the screen
// when X < -9999. Its skin part paints the title bar, where the caption and the close
// button sit; the message label sits in the client area.

#include "framework/uQvForms.h"

class TPelluxForm;
class TPelluxLabel;
class TPelluxNCLabel;
class TPelluxSystemButton;

class TPelluxDialogForm : public TForm {
public:
    TPelluxForm* PelluxForm() const { return FPelluxForm; }
    TPelluxSystemButton* CloseNCButton() const { return FCloseNCButton; }
    TPelluxNCLabel* CaptionLabel() const { return FCaption; }
    TPelluxLabel* Msg() const { return FMsg; }

protected:
    TPelluxDialogForm(TComponent* AOwner, int X, int Y);
    // The skin part, the caption, the close button and the message label. A derived window
    // makes them once it has its dpi, so each takes that dpi as it is made.
    void MakeParts();
    // C, its sizes and font for 96 dpi, takes the window's dpi before it is placed at R, so
    // Parent does not scale it again.
    void Place(TControl* C, TWinControl* Parent, const TRect& R);

    TPelluxForm* FPelluxForm = nullptr;
    TPelluxSystemButton* FCloseNCButton = nullptr;
    TPelluxNCLabel* FCaption = nullptr;
    TPelluxLabel* FMsg = nullptr;
};
