/*
 * Builds a page of labels, toggles and progress bars with no handlers, inside a transparent 960 ×
 * 356 panel that Resize centres. A 170 px label group sits on top, and two 472 px groups sit below
 * it at y 186: toggles on the left and bars on the right at x 488, 16 px apart. Small helpers set
 * up fixed centred labels, the glow settings and captioned check or radio boxes. Only the bars are
 * kept, in Bars.
 */
#include "app/frmSub5.h"

#include "app/uPageKit.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxShape.h"
#include "platform/uQvStrUtils.h"

namespace {

constexpr int BlockWidth = 960;
constexpr int BlockHeight = 356;
constexpr int Half = 472;
constexpr TColor GlowBlue = RGB(90, 170, 255);

// A label of fixed size with its caption centred.
TPelluxLabel* CentredLabel(TWinControl* Parent, const TRect& R, const String& Caption, TColor Ink,
                           bool Bold) {
    // AutoSize is switched off so that R, not the caption, sets the size; the caption is then
    // centred both ways.
    TPelluxLabel* L = DemoLabel(Parent, R.Left, R.Top, Caption, 9, Ink, Bold);
    L->SetAutoSize(false);
    L->SetBoundsRect(R);
    L->SetAlignmentHorizontal(taCenter);
    L->SetAlignmentVertical(taVerticalCenter);
    return L;
}

// Sets the glow colour and a blur of 2 even when Active is false, so a switched-off glow differs
// only by Active.
void Glow(TPelluxLabel* L, TColor Color, bool Active) {
    L->Light()->SetColor(Color);
    L->Light()->SetBlurRadius(2);
    L->Light()->SetActive(Active);
}

template <class T>
T* Toggle(TWinControl* Parent, int X, int Y, const String& Caption, bool Checked) {
    // Gives each toggle a 120 × 22 box with the page font; T must offer SetCaption and SetChecked.
    auto* C = Make<T>(Parent, Bounds(X, Y, 120, 22));
    C->Font()->SetName(DemoFaceName);
    C->Font()->SetSize(9);
    C->Font()->SetColor(DemoInk);
    C->SetCaption(Caption);
    C->SetChecked(Checked);
    return C;
}

}  // namespace

TSubBaseFrame5::TSubBaseFrame5(TComponent* AOwner) : TSubBaseFrame(AOwner) {
    pnlCenter = Make<TPelluxPanel>(this, Bounds(0, 0, BlockWidth, BlockHeight));
    pnlCenter->SetName(u"pnlCenter");
    pnlCenter->SetAlpha(0);
    pnlCenter->SetBorderSides({});
    CreateLabels();
    CreateToggles();
    CreateBars();
    Resize();
}

void TSubBaseFrame5::CreateLabels() {
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(0, 0, BlockWidth, 170), u"标签");
    DemoLabel(G, 18, 60, u"正常文本标签", 9, DemoInk);
    const TColor Badges[] = {PageAccent, RGB(40, 167, 69), RGB(240, 128, 40)};
    // Three badges 120 px wide at x 150, 282 and 414, with 12 px between them. A round size of 14
    // is half the 28 px height.
    for (int I = 0; I < 3; ++I) {
        TPelluxLabel* L =
            CentredLabel(G, Bounds(150 + I * 132, 54, 120, 28), u"圆角文本标签", clWhite, false);
        L->SetRoundBackground(true);
        L->SetRoundSize(14);
        L->SetColor(Badges[I]);
    }
    // The glow reads as light on a dark band.
    auto* Band = Make<TPelluxPanel>(G, Bounds(18, 104, 300, 44));
    Band->SetAlpha(255);
    Band->SetColor(RGB(28, 52, 92));
    Band->SetBorderSides({});
    TPelluxLabel* Centred = CentredLabel(Band, Bounds(0, 0, 300, 44), u"居中发光文本标签", clWhite, true);
    Centred->Font()->SetSize(11);
    Glow(Centred, GlowBlue, true);
    TPelluxLabel* Off = DemoLabel(G, 350, 114, u"关闭发光效果文本标签", 11, DemoInk, true);
    Glow(Off, GlowBlue, false);
    TPelluxLabel* On = DemoLabel(G, 580, 114, u"发光文本标签", 11, PageAccent, true);
    Glow(On, RGB(190, 220, 255), true);
}

void TSubBaseFrame5::CreateToggles() {
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(0, 186, Half, 170), u"复选框 · 单选框 · 开关");
    Toggle<TPelluxCheckBox>(G, 18, 58, u"未选择状态", false);
    Toggle<TPelluxCheckBox>(G, 160, 58, u"已选择状态", true);
    Toggle<TPelluxRadioBox>(G, 18, 94, u"未选择状态", false);
    Toggle<TPelluxRadioBox>(G, 160, 94, u"已选择状态", true);
    auto* Off = Make<TPelluxSwitchButton>(G, Bounds(18, 128, 60, 24));
    Off->SetChecked(false);
    auto* On = Make<TPelluxSwitchButton>(G, Bounds(160, 128, 60, 24));
    On->SetChecked(true);
}

void TSubBaseFrame5::CreateBars() {
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(BlockWidth - Half, 186, Half, 170), u"进度条");
    // The 0 shows an empty bar.
    const int Values[] = {30, 0, 70, 90};
    for (int I = 0; I < 4; ++I) {
        // Rows at 56, 84, 112 and 140; the last ends at 157, inside the 170 px group.
        const int Y = 56 + I * 28;
        Bars[I] = Make<TPelluxProgressBar>(G, Bounds(18, Y, 370, 17));
        Bars[I]->SetValue(Values[I]);
        // The percentage sits 16 px right of each 370 px bar, one pixel higher than it.
        DemoLabel(G, 404, Y - 1, IntToStr(Values[I]) + u"%", 9, DemoMuted);
    }
}

void TSubBaseFrame5::Resize() {
    TSubBaseFrame::Resize();
    if (pnlCenter != nullptr) CentreInPage(this, pnlCenter);
}
