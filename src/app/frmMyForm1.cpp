/*
 * Builds a white form with a picture loaded from an embedded resource and one auto-sized line of
 * text, and keeps the two centred as one block. The constructor sets the client size before the
 * controls exist, creates them, then lays them out once itself; Resize re-centres them on every
 * later change of size.
 */
#include "app/frmMyForm1.h"

#include <algorithm>

#include "draw/uPelluxDPI.h"
#include "framework/uQvImage.h"
#include "framework/uQvStdCtrls.h"
#include "platform/uQvResources.h"

extern "C" const TQvResource qvres_entry_MYFORM_PICTURE;

namespace {
// Between the picture and the line under it.
constexpr int Gap = 28;
}  // namespace

TMyForm1::TMyForm1(TComponent* AOwner) : TForm(AOwner) {
    SetClientWidth(841);
    SetClientHeight(691);
    SetColor(clWhite);
    Font()->SetName(u"Tahoma");
    Font()->SetHeight(-11);
    img1 = Make<TImage>(this, Bounds(0, 0, 10, 10));
    img1->SetName(u"img1");
    img1->SetAutoSize(true);
    const TQvResource& Picture = qvres_entry_MYFORM_PICTURE;
    img1->Picture()->LoadFromBytes(Picture.Data, Picture.Size, u"myform.png");
    lbl1 = Make<TLabel>(this, Bounds(0, 0, 10, 10));
    lbl1->SetName(u"lbl1");
    lbl1->Font()->SetName(u"微软雅黑");
    lbl1->Font()->SetHeight(-19);
    lbl1->Font()->SetColor(RGB(51, 62, 77));
    lbl1->SetAutoSize(true);
    lbl1->SetCaption(u"调用自定义窗体（Custom Form），只需要使用 1 行代码！");
    // Any Resize fired by the client-size setters above ran before the controls existed and
    // returned early, so the first real layout happens here.
    Resize();
}

void TMyForm1::Resize() {
    TForm::Resize();
    // lbl1 is made after img1, so once it exists both controls do.
    if (lbl1 == nullptr) return;
    // The picture and the line under it, together in the middle.
    const int Space = ScaleByDPI(this, Gap);
    const int H = img1->Height() + Space + lbl1->Height();
    // Top is clamped at 0, so on a short form the picture's top stays visible. For example, with a
    // client height of 691, a 200-high picture, a gap of 28 at 96 dpi and a 25-high line, H is 253
    // and Top is 219.
    const int Top = std::max(0, (ClientHeight() - H) / 2);
    img1->SetBounds((ClientWidth() - img1->Width()) / 2, Top, img1->Width(), img1->Height());
    lbl1->SetBounds((ClientWidth() - lbl1->Width()) / 2, Top + img1->Height() + Space, lbl1->Width(),
                    lbl1->Height());
}
