#pragma once
// TSubBaseFrame6: twelve buttons under "Popup Dialog", each opening one of the shell's
// popup windows: the loading window counting to 100 % (a run of the page, which a closed
// page leaves at its next step), the picture-skinned window, the settings dialog, the wait
// mask over the main window, the plain child window and the input dialog; the last six
// keep places free.

#include "app/frmSubBase.h"

class TPelluxCornerButton;
class TPelluxPanel;

class TSubBaseFrame6 : public TSubBaseFrame {
public:
    explicit TSubBaseFrame6(TComponent* AOwner);

    // The base, then the grey pressed colour of every button.
    void InitData() override;
    // The key of the loading window the first button counts in.
    static constexpr int LoadingKey = 123;

    TPelluxPanel* pnlCenter = nullptr;
    // btn[0] is btn1 ... btn[11] is btn12.
    TPelluxCornerButton* btn[12] = {};

protected:
    void Resize() override;

private:
    void btn1Click();
    // A form of class T made, shown modally and freed.
    template <class T>
    void ShowModalForm();
};
