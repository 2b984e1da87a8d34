#pragma once
// Keyed progress windows for long jobs: ShowLoadingForm opens the window of a key (or
// makes a new key) and shows a percentage in it; CloseLoadingForm closes it. The open
// windows are listed in LoadingFormList. A window that goes any other way (its owner
// freed, the user closing it, the program's shut-down) leaves the list at once.

#include <vector>

#include "controls/uPelluxProgressBar.h"
#include "framework/uQvForms.h"
#include "framework/uQvStdCtrls.h"

class TLoadingForm : public TForm {
public:
    explicit TLoadingForm(TComponent* AOwner);
    ~TLoadingForm() override;

    int ID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    // The bar and the percent text.
    void SetPercent(int Percent);

    TPelluxProgressBar* pb1 = nullptr;
    TLabel* lbl1 = nullptr;
    TLabel* lbl2 = nullptr;

protected:
    // No taskbar button of its own: owned by the application's window.
    void CreateParams(TCreateParams& Params) override;

private:
    friend int ShowLoadingForm(TComponent* Owner, int ID, int Percent);

    void Unlist();

    int FID = 0;
    // The window active before this one opened, active again once it closes.
    HWND FActiveBefore = nullptr;
};

// The open loading windows, in the order they were opened.
const std::vector<TLoadingForm*>& LoadingFormList();
// Shows the window of ID with Percent, made (owned by Owner) when none is open; a
// negative ID takes the next key (the low 32 bits of a 64-bit counter). The ID in use.
int ShowLoadingForm(TComponent* Owner, int ID, int Percent);
// Closes the window of ID; an unknown ID does nothing.
void CloseLoadingForm(int ID);
