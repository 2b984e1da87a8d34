// The gallery's gauges page: progress bars, sliders in each state, two speedometers and
// the circle progress at 0, 50 and 100 %.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxCircleProgress.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxSpeedometer.h"
#include "platform/uQvStrUtils.h"

namespace {

// One picture serves as both the normal and the hot thumb, so hovering does not change it.
constexpr const char16_t* SliderThumb = u"PelluxSlider_dragBackground";

// A caption at the left of a row whose control sits at Y.
void RowCaption(TWinControl* Parent, int X, int Y, const String& Caption) {
    DemoLabel(Parent, X, Y, Caption, 9, DemoMuted);
}

TPelluxProgressBar* Bar(TWinControl* Parent, int X, int Y, int W, int Value) {
    // Bars are 17 high; only the value is set, so minimum and maximum stay at the bar's defaults.
    auto* B = Make<TPelluxProgressBar>(Parent, Bounds(X, Y, W, 17));
    B->SetValue(Value);
    return B;
}

// A slider W wide and 21 pixels high (the thumb's height) with its value shown at its right.
TPelluxProgressBar* Slider(TWinControl* Parent, int X, int Y, int W, int Min, int Max, int Value) {
    auto* S = Make<TPelluxProgressBar>(Parent, Bounds(X, Y, W, 21));
    S->SetMinValue(Min);
    S->SetMaxValue(Max);
    S->SetValue(Value);
    TQvPBTrackButton* Thumb = S->TrackButton();
    Thumb->SetNormal(SliderThumb);
    Thumb->SetHot(SliderThumb);
    // The thumb centred on the value's place.
    Thumb->SetOffset(6);
    Thumb->SetVisible(true);
    // The readout starts 14 pixels past the slider's right end (96 + 300 + 14 = 410 for the first
    // row), 2 pixels lower, showing the initial value.
    TPelluxLabel* Readout = DemoLabel(Parent, X + W + 14, Y + 2, IntToStr(Value), 9, DemoInk);
    // Each change rewrites the readout from S->Value(); both the slider and the readout are
    // children of Parent.
    S->OnChanged = [S, Readout](TObject*) { Readout->SetCaption(IntToStr(S->Value())); };
    return S;
}

}  // namespace

void BuildGalleryGauges(TGalleryForm* Form) {
    // Progress bars: the value's share of the width, ends kept round.
    TPelluxPanel* Bars = GalleryCard(Form, 20, 68, 860, 160, u"进度条");
    // Rows step 30 pixels (46, 76, 106), and each bar sits 1 pixel below its caption.
    RowCaption(Bars, 16, 46, u"未开始");
    Bar(Bars, 96, 47, 300, 0);
    RowCaption(Bars, 16, 76, u"进行中");
    Bar(Bars, 96, 77, 300, 29);
    RowCaption(Bars, 16, 106, u"已完成");
    Bar(Bars, 96, 107, 300, 100);
    RowCaption(Bars, 460, 46, u"带文字");
    // This bar is 22 high instead of 17 and uses its own pictures, so it can carry a caption.
    auto* Upload = Make<TPelluxProgressBar>(Bars, Bounds(540, 44, 300, 22));
    Upload->SetBar_Background(u"PelluxBar_base3");
    Upload->SetBar_Progress(u"PelluxBar_cur3");
    Upload->SetValue(62);
    // The caption text is set apart from the value, so the two are kept in step by hand: 62 and
    // 62%.
    Upload->Caption()->SetText(u"正在上传 62%");
    Upload->Caption()->Font()->SetName(DemoFaceName);
    Upload->Caption()->Font()->SetSize(8);
    Upload->Caption()->Font()->SetColor(DemoInk);
    RowCaption(Bars, 460, 88, u"带边框");
    auto* Framed = Make<TPelluxProgressBar>(Bars, Bounds(540, 85, 300, 24));
    Framed->SetBar_Background(u"PelluxBar_base2");
    Framed->SetBar_Progress(u"PelluxBar_cur2");
    Framed->SetBarLeftRightSize(4);
    Framed->SetValue(45);
    GalleryNote(Bars, 16, 134, u"填充宽度按数值的整数比例计算，两端圆角保持原样；文字居中显示在进度条上。");

    // Sliders: hovered, at both ends, in a range below zero and disabled.
    TPelluxPanel* Sliders = GalleryCard(Form, 20, 240, 860, 172, u"滑块");
    RowCaption(Sliders, 16, 46, u"悬停");
    // The first slider is what the tour hovers.
    Form->SetHotControl(Slider(Sliders, 96, 44, 300, 0, 100, 40));
    RowCaption(Sliders, 16, 78, u"最小");
    Slider(Sliders, 96, 76, 300, 0, 100, 0);
    RowCaption(Sliders, 16, 110, u"最大");
    Slider(Sliders, 96, 108, 300, 0, 100, 100);
    RowCaption(Sliders, 460, 46, u"负数范围");
    // With a range of −50 to 50 and a value of −20, the value lies 30 of the 100 units above its
    // minimum.
    Slider(Sliders, 540, 44, 260, -50, 50, -20);
    RowCaption(Sliders, 460, 78, u"禁用");
    // Disabled after Slider returns; the readout still shows 60.
    Slider(Sliders, 540, 76, 260, 0, 100, 60)->SetEnabled(false);
    GalleryNote(Sliders, 16, 144,
                u"拖动滑块，按住轨道跳向指针，方向键、Home 与 End 调整数值；禁用时填充与滑块变灰。");

    // Gauges.
    TPelluxPanel* Gauges = GalleryCard(Form, 20, 424, 860, 276, u"仪表盘与环形进度");
    auto* Speed = Make<TPelluxSpeedometer>(Gauges, Bounds(16, 40, 220, 220));
    Speed->SetValue(64);
    Speed->FontTicks()->SetName(DemoFaceName);
    Speed->FontTicks()->SetSize(9);
    auto* Engine = Make<TPelluxSpeedometer>(Gauges, Bounds(248, 40, 220, 220));
    // A maximum of 240 and a value of 168 put the needle at 70 % of the scale.
    Engine->SetMaxValue(240);
    Engine->SetValue(168);
    Engine->SetCircleThickness(16);
    Engine->SetArrowWidth(10);
    Engine->FontTicks()->SetName(DemoFaceName);
    Engine->FontTicks()->SetSize(8);
    Engine->Colors()->SetCircleNormalColor(RGB(228, 233, 240));
    Engine->Colors()->SetCircleProgressColor(RGB(46, 160, 90));
    Engine->Colors()->SetArrowStartColor(RGB(190, 230, 205));
    Engine->Colors()->SetArrowEndColor(RGB(46, 160, 90));
    // Rings sit at X 488, 612 and 736, each 116 wide with 8-pixel gaps; the last ends at 852,
    // inside the 860-wide card.
    const int Shares[] = {0, 50, 100};
    for (int I = 0; I < 3; ++I) {
        auto* Ring = Make<TPelluxCircleProgress>(Gauges, Bounds(488 + I * 124, 80, 116, 116));
        Ring->SetValue(Shares[I]);
        Ring->SetCircleThickness(10);
        Ring->Caption()->Font()->SetName(DemoFaceName);
        Ring->Caption()->Font()->SetSize(20);
    }
    // The note sits at Y 220, below the rings, which end at 80 + 116 = 196.
    GalleryNote(Gauges, 488, 220, u"速度表：300° 表盘、刻度与渐变指针；环形进度：0%、50%、100%。");
}
