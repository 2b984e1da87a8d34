// The gallery's hints page: the skinned hint below, above, left and right of its control
// (the page's hint component chooses each side), and a picture shown instead of a text.
// Shortly after the page shows, each hint opens in a window of its own, so all five show
// at once.

#include <memory>
#include <vector>

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxHint.h"
#include "controls/uPelluxPanel.h"
#include "framework/uQvTimer.h"

namespace {

struct TShown {
    TControl* Control;
    const char16_t* Text;
};

// A small card: a title, a figure and three bars, on a rounded-looking blue ground.
std::unique_ptr<TSurface32> ReportPicture() {
    auto P = std::make_unique<TSurface32>();
    P->SetSize(196, 88);
    P->Clear(Color32(0, 0, 0, 0));
    P->FillRectS(1, 0, 195, 88, Color32(36, 104, 196));
    P->FillRectS(0, 1, 196, 87, Color32(36, 104, 196));
    P->FillRectS(1, 1, 195, 87, Color32(44, 116, 210));
    P->Font()->SetName(DemoFaceName);
    P->Font()->SetSize(9);
    P->Font()->SetColor(RGB(214, 232, 252));
    P->Textout(12, 8, u"本月销售额");
    P->Font()->SetSize(15);
    P->Font()->SetStyle({fsBold});
    P->Font()->SetColor(clWhite);
    P->Textout(12, 28, u"¥ 128.6 万");
    const int Heights[] = {18, 30, 24, 40};
    for (int I = 0; I < 4; ++I)
        P->FillRectS(130 + I * 14, 76 - Heights[I], 140 + I * 14, 76,
                     Color32(255, 255, 255, I == 3 ? 255 : 150));
    P->Font()->SetSize(8);
    P->Font()->SetStyle({});
    P->Font()->SetColor(RGB(214, 232, 252));
    P->Textout(12, 62, u"较上月 +12.4%");
    return P;
}

}  // namespace

void BuildGalleryHints(TGalleryForm* Form) {
    auto* Hint = new TPelluxHint(Form);
    Hint->HintFont()->SetName(DemoFaceName);
    Hint->SetHintColor(RGB(255, 251, 236));
    Hint->SetFrameColor(RGB(222, 196, 128));
    Hint->HintFont()->SetColor(RGB(92, 72, 30));

    TPelluxPanel* Sides = GalleryCard(Form, 20, 68, 560, 330, u"四个方向");
    TPelluxButton* Down = GalleryButton(Sides, 100, 52, u"下方", 96);
    TPelluxButton* Up = GalleryButton(Sides, 364, 130, u"上方", 96);
    TPelluxButton* Right = GalleryButton(Sides, 28, 232, u"右侧", 96);
    TPelluxButton* Left = GalleryButton(Sides, 436, 232, u"左侧", 96);
    GalleryNote(Sides, 16, 298, u"自动定位时靠近屏幕下边缘改在上方，靠近右边缘改在左侧；也可逐个控件指定。");

    TPelluxPanel* Pictures = GalleryCard(Form, 600, 68, 280, 330, u"图片提示");
    TPelluxPanel* Report = GalleryTile(Pictures, 74, 52, u"销售概览");
    GalleryNote(Pictures, 16, 298, u"OnCustomHint 返回一张图片代替文字。");

    // The side for each control of the page; the others keep the automatic choice.
    const std::vector<std::pair<TControl*, THintDirection>> Side = {
        {Down, hdDown}, {Up, hdUp}, {Right, hdRight}, {Left, hdLeft}, {Report, hdDown}};
    Hint->OnSelectHintDirection = [Side](TControl* C, TPoint&, THintDirection& D) {
        for (const auto& [Control, Direction] : Side)
            if (Control == C) D = Direction;
    };
    Hint->OnCustomHint = [Report](TControl* C, std::unique_ptr<TSurface32>& Image) {
        if (C == Report) Image = ReportPicture();
    };

    const std::vector<TShown> Shown = {{Down, u"在控件下方，指针朝上"},
                                       {Up, u"在控件上方，指针朝下"},
                                       {Right, u"在控件右侧\r\n指针朝左"},
                                       {Left, u"在控件左侧\r\n指针朝右"},
                                       {Report, u"销售概览"}};
    auto* Opener = new TTimer(Form);
    Opener->SetInterval(30);
    Opener->SetOnTimer([Form, Opener, Hint, Shown](TObject*) {
        Opener->SetEnabled(false);
        for (const TShown& S : Shown) (new TPelluxHintWindow(Form))->ActivateHintFor(S.Control, S.Text, Hint);
    });
}
