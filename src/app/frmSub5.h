#pragma once
// TSubBaseFrame5: labels, toggles and progress bars, shown as they are (no handlers): a
// plain label, rounded labels, labels with and without glow, check and radio boxes
// unchecked and checked, two switches off and on, and four progress bars at 30, 0, 70
// and 90.

#include "app/frmSubBase.h"

class TPelluxPanel;
class TPelluxProgressBar;

class TSubBaseFrame5 : public TSubBaseFrame {
public:
    explicit TSubBaseFrame5(TComponent* AOwner);

    TPelluxPanel* pnlCenter = nullptr;
    TPelluxProgressBar* Bars[4] = {};

protected:
    void Resize() override;

private:
    void CreateLabels();
    void CreateToggles();
    void CreateBars();
};
