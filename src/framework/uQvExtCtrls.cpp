/*
 * Implements the paint box: a 105 × 105 replicatable graphic control that readies its canvas with
 * its font and colour, then fires OnPaint.
 */
#include "framework/uQvExtCtrls.h"

#include "framework/uQvGraphics.h"
#include "framework/uQvRegistry.h"

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + csReplicatable);
    SetBounds(Left(), Top(), 105, 105);
}

void TPaintBox::Paint() {
    TCanvas* C = Canvas();
    C->SetFont(Font());
    C->Brush()->SetColor(Color());
    Fire(OnPaint);
}

void RegisterQvExtCtrls() {
    RegisterClass<TPaintBox, TGraphicControl>(u"TPaintBox");
}
