#pragma once
// The wait mask: a black, mostly transparent window over the main window's client area with
// the wait message centred on it. A click on the mask closes both. The message follows the
// mask: it is centred again whenever the mask moved or changed size, and once right after
// it is shown.

#include "framework/uQvForms.h"

class TLodingMaskForm : public TForm {
public:
    explicit TLodingMaskForm(TComponent* AOwner);
    ~TLodingMaskForm() override;

    void WndProc(TMessage& Message) override;
    // Centres the wait message over the mask's client area (its size unchanged).
    void CenterMessage();

private:
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

// The mask while it is open.
extern TLodingMaskForm* LodingMaskForm;

// Opens the mask over Main (its popup parent) with the wait message; the mask covers Main's
// client area.
void ShowLodingMask(TCustomForm* Main);
// The open mask takes Main's client area on the screen (the main window calls it when it
// moves or changes size); nothing without a mask.
void AlignLoadingMask(TCustomForm* Main);
