/*
 * Builds the blank page's card and keeps its label in step with the page's Tag: the constructor
 * makes the card and a label filling it, Active rewrites the caption each time the page is shown,
 * and Resize keeps the card centred.
 */
#include "app/frmSubN.h"

#include "controls/uPelluxLabel.h"
#include "controls/uPelluxShape.h"
#include "platform/uQvStrUtils.h"

namespace {
constexpr int CardWidth = 360;
constexpr int CardHeight = 150;
}  // namespace

TSubBaseFrameN::TSubBaseFrameN(TComponent* AOwner) : TSubBaseFrame(AOwner) {
    // These bounds are only a start, since Resize centres the card: a 718 x 494 frame gives (718 -
    // 360) / 2 = 179 and (494 - 150) / 2 = 172.
    shp1 = Make<TPelluxShape>(this, Bounds(179, 172, CardWidth, CardHeight));
    shp1->SetName(u"shp1");
    shp1->SetShape(skRoundRect);
    shp1->SetRoundRadius(10);
    shp1->Brush()->SetColor(RGB(246, 248, 251));
    shp1->Pen()->SetVisible(true);
    shp1->Pen()->SetColor(RGB(222, 228, 236));
    // Inside the card, so the card is the ground it is drawn on.
    lb1 = Make<TPelluxLabel>(shp1, Bounds(0, 0, CardWidth, CardHeight));
    lb1->SetName(u"lb1");
    lb1->SetAutoSize(false);
    lb1->SetAlign(alClient);
    lb1->SetAlignmentHorizontal(taCenter);
    lb1->SetAlignmentVertical(taVerticalCenter);
    lb1->Font()->SetName(u"微软雅黑");
    lb1->Font()->SetHeight(-24);
    lb1->Font()->SetColor(RGB(96, 108, 124));
    lb1->SetCaption(u"功能ID=0");
}

void TSubBaseFrameN::Active() {
    TSubBaseFrame::Active();
    // Tag is read at every activation, so the caption follows a Tag set after construction.
    lb1->SetCaption(u"功能ID=" + IntToStr(static_cast<int>(Tag())));
}

void TSubBaseFrameN::Resize() {
    TSubBaseFrame::Resize();
    // Guards a Resize that comes before the constructor has made the card.
    if (shp1 == nullptr) return;
    shp1->SetBounds((Width() - CardWidth) / 2, (Height() - CardHeight) / 2, CardWidth, CardHeight);
}
