/*
 * Builders for the demonstration pages' pieces. Each of the first three makes one control through
 * Make in the given parent, sets its shape, colours and font, and returns it so the caller can set
 * more. GreyPressed restyles an outlined button after it is made, and CentreInPage moves a block
 * that is already laid out.
 */
#include "app/uPageKit.h"

#include <algorithm>

#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxShape.h"

namespace {

// Each channel of C moved toward To by Share / 100.
TColor Mix(TColor C, TColor To, int Share) {
    // Each byte of the colour is worked separately, and integer division truncates. Toward white
    // with Share 14, a channel of 100 becomes 100 + 155 * 14 / 100 = 121; toward black with Share
    // 16, it becomes 100 - 100 * 16 / 100 = 84. Only the three channel bytes are kept in the
    // result.
    const auto Channel = [&](int Shift) {
        const int A = (C >> Shift) & 0xFF, B = (To >> Shift) & 0xFF;
        return (A + (B - A) * Share / 100) << Shift;
    };
    return static_cast<TColor>(Channel(0) | Channel(8) | Channel(16));
}

}  // namespace

TPelluxShape* PageGroup(TWinControl* Parent, const TRect& Bounds, const String& Title) {
    auto* G = Make<TPelluxShape>(Parent, Bounds);
    G->SetShape(skRoundRect);
    G->SetRoundRadius(8);
    G->Brush()->SetColor(PageGroupFill);
    G->Pen()->SetVisible(true);
    G->Pen()->SetColor(PageGroupLine);
    // The heading is a label inside the group at 18, 14, drawn in DemoInk at size 10.
    DemoLabel(G, 18, 14, Title, 10, DemoInk, true);
    return G;
}

TPelluxColorButton* PaletteButton(TWinControl* Parent, const TRect& Bounds, const String& Caption,
                                  TColor Color, int Radius) {
    auto* B = Make<TPelluxColorButton>(Parent, Bounds);
    B->SetCaption(Caption);
    B->SetCanFocused(false);
    B->SetRoundFrame(true);
    B->SetRoundSize(Radius);
    B->SetNormalColor(Color);
    B->SetHotColor(Mix(Color, clWhite, 14));
    B->SetPressedColor(Mix(Color, clBlack, 16));
    B->SetBorderColor(Color);
    // Light fills (the warning yellow) take dark text; the others white.
    const int Luma =
        (299 * (Color & 0xFF) + 587 * ((Color >> 8) & 0xFF) + 114 * ((Color >> 16) & 0xFF)) / 1000;
    B->Font()->SetName(DemoFaceName);
    B->Font()->SetSize(9);
    // The weights 299/587/114 apply to red (the low byte), green and blue. A fill of red 255,
    // green 200, blue 0 gives (76245 + 117400) / 1000 = 193, which is above 170, so that caption
    // is DemoInk.
    B->Font()->SetColor(Luma > 170 ? DemoInk : clWhite);
    // The hot font copies the normal one, so the caption does not change while the button is hot.
    B->HotFont()->Assign(B->Font());
    return B;
}

TPelluxCornerButton* OutlineButton(TWinControl* Parent, const TRect& Bounds, const String& Caption,
                                   int Radius) {
    auto* B = Make<TPelluxCornerButton>(Parent, Bounds);
    B->SetCaption(Caption);
    B->SetCanFocused(false);
    B->SetRoundSize(Radius);
    B->Font()->SetName(DemoFaceName);
    B->Font()->SetSize(9);
    return B;
}

void GreyPressed(TPelluxCornerButton* Button) {
    Button->SetPressedColor(13948116);
    Button->SetHotColor(RGB(228, 239, 252));
    // The hot caption takes the normal caption's colour, so only the fill changes on hover.
    Button->HotFont()->SetColor(Button->Font()->Color());
}

void CentreInPage(TWinControl* Page, TControl* Block) {
    // A block 600 wide on a page 800 wide goes to x 100; on a page 500 wide the result would be
    // -50, which is held at 0.
    Block->SetBounds(std::max(0, (Page->Width() - Block->Width()) / 2),
                     std::max(0, (Page->Height() - Block->Height()) / 2), Block->Width(), Block->Height());
}
