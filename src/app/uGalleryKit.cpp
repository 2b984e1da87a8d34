/*
 * Builders for the gallery's cards, tiles, buttons and notes; each is made on Parent at the given
 * spot and returned so the caller can fill or adjust it.
 */
#include "app/uGalleryKit.h"

#include "controls/uPelluxButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"

TPelluxPanel* GalleryCard(TWinControl* Parent, int X, int Y, int W, int H, const String& Title) {
    auto* P = Make<TPelluxPanel>(Parent, Bounds(X, Y, W, H));
    // Full alpha and a single border make the card opaque with one edge in GalleryLine.
    P->SetAlpha(255);
    P->SetDoubleBorder(false);
    P->SetBorderColor(GalleryLine);
    // The heading sits 16, 12 inside the card in bold 10 point, so content placed in the card has
    // to start below it.
    DemoLabel(P, 16, 12, Title, 10, DemoInk, true);
    return P;
}

TPelluxPanel* GalleryTile(TWinControl* Parent, int X, int Y, const String& Caption) {
    auto* P = Make<TPelluxPanel>(Parent, Bounds(X, Y, 132, 84));
    P->SetCaptionVisible(true);
    P->SetCaption(Caption);
    P->Font()->SetColor(DemoInk);
    return P;
}

TPelluxButton* GalleryButton(TWinControl* Parent, int X, int Y, const String& Caption, int W) {
    auto* B = Make<TPelluxButton>(Parent, Bounds(X, Y, W, 28));
    B->SetCaption(Caption);
    return B;
}

TPelluxLabel* GalleryNote(TWinControl* Parent, int X, int Y, const String& Caption) {
    // Notes are 8 point in DemoMuted and never bold.
    return DemoLabel(Parent, X, Y, Caption, 8, DemoMuted);
}
