#pragma once
// TSubBaseFrame8: the gauges. A speedometer holding its reading (an HTML label, "Mbps"
// under it), a circle progress, and "演示", which runs both from 1 to 100 in steps of 30 ms
// with a random fraction after the reading; the run keeps the window responsive, and a
// page closed meanwhile ends it at its next step.

#include "app/frmSubBase.h"

class TPelluxCircleProgress;
class TPelluxColorButton;
class TPelluxHtmlLabel;
class TPelluxLabel;
class TPelluxPanel;
class TPelluxSpeedometer;

// The reading of the speedometer: Value in large figures, then "." and Fraction smaller.
String SpeedText(int Value, double Fraction);

class TSubBaseFrame8 : public TSubBaseFrame {
public:
    explicit TSubBaseFrame8(TComponent* AOwner);

    // One step of the run: both gauges at Value and the reading with a random fraction.
    void ShowValue(int Value);
    // The run itself ("演示").
    void btn1Click();

    TPelluxPanel* pnlCenter = nullptr;
    TPelluxSpeedometer* spd1 = nullptr;
    TPelluxHtmlLabel* htlblSpeed = nullptr;
    TPelluxLabel* lblUnit = nullptr;
    TPelluxCircleProgress* cp1 = nullptr;
    TPelluxColorButton* btn1 = nullptr;

protected:
    void Resize() override;
};
