#pragma once
// TSettingsBaseFrame: the base of the settings dialog's pages. A page loads its values
// from the settings the first time it is shown (InitData), and the dialog asks it to
// save them, to put its controls back to the defaults, or tells it it is on view.

#include "app/frmSubBase.h"

class TSettingsBaseFrame : public TSubBaseFrame {
public:
    explicit TSettingsBaseFrame(TComponent* AOwner) : TSubBaseFrame(AOwner) {}

    // From the settings into the controls.
    virtual void Load() {}
    // From the controls into the settings; the setters write only changed values.
    virtual void Save() {}
    // The controls to their defaults; nothing is written.
    virtual void Reset() {}
    // The page has just been brought on view.
    virtual void PageChanged() {}

    void InitData() override {
        TSubBaseFrame::InitData();
        Load();
    }
};
