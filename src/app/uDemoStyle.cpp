/*
 * Shared helpers that give labels and forms the demo's face and colours.
 */
#include "app/uDemoStyle.h"

#include "controls/uPelluxLabel.h"

TPelluxLabel* DemoLabel(TWinControl* Parent, int X, int Y, const String& Caption, int Size, TColor Color, bool Bold) {
    auto* L = Make<TPelluxLabel>(Parent, Bounds(X, Y, 10, 10));
    L->Font()->SetName(DemoFaceName);
    L->Font()->SetSize(Size);
    L->Font()->SetColor(Color);
    // Without Bold the label keeps whatever style it starts with; nothing is cleared.
    if (Bold) L->Font()->SetStyle(TFontStyles{fsBold});
    L->SetCaption(Caption);
    return L;
}

void DemoFormStyle(TForm* Form, const String& Name, int W, int H) {
    Form->SetName(Name);
    // With no border style the form has no system frame; it is placed at 40, 40 with the W x H
    // given.
    Form->SetBorderStyle(bsNone);
    Form->SetColor(RGB(243, 246, 250));
    Form->Font()->SetName(DemoFaceName);
    Form->Font()->SetSize(9);
    Form->SetBounds(40, 40, W, H);
}
