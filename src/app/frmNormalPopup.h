#pragma once
// A plain skinned child window of the shell ("普通子窗体"): made, shown modally and freed by
// its opener; its close button ends the modal loop.

#include "app/frmBase.h"

class TNormalPopupForm : public TBaseForm {
public:
    explicit TNormalPopupForm(TComponent* AOwner);
};
