#pragma once
// TPaintBox: a windowless control whose picture is whatever its OnPaint draws on Canvas,
// over what its parent painted under it. The canvas starts each paint with the box's font
// and colour as brush; the box itself draws nothing.

#include "framework/uQvWinControl.h"

class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* AOwner);

    // Sender is the box; Canvas() is valid only during the call.
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

// Registers the paint box for stored layouts (after the control classes). Calling it
// again does nothing.
void RegisterQvExtCtrls();
