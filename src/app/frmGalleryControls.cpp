// The gallery's controls page: every style of the skinned buttons, panels and labels.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "framework/uQvMenus.h"

namespace {

// Every style of button: hot, default, plain, disabled, drop-down, grouped, colour and corner.
void ButtonsCard(TGalleryForm* Form) {
    // Cards stack at Y 68, 256 and 436, each 12 pixels below the one above (68 + 176 + 12 = 256),
    // all 860 wide from X 20.
    TPelluxPanel* Buttons = GalleryCard(Form, 20, 68, 860, 176, u"按钮");
    // The first button is the control the tour hovers.
    Form->SetHotControl(GalleryButton(Buttons, 16, 44, u"悬停"));
    auto* Ok = GalleryButton(Buttons, 112, 44, u"确定");
    Ok->SetDefault(true);
    GalleryButton(Buttons, 208, 44, u"取消");
    GalleryButton(Buttons, 304, 44, u"禁用")->SetEnabled(false);
    auto* More = GalleryButton(Buttons, 400, 44, u"更多", 96);
    // Both the menu and its item are created with the form as owner.
    auto* Menu = new TPopupMenu(Form);
    auto* Item = new TMenuItem(Form);
    Item->SetCaption(u"导出");
    Menu->Items()->Add(Item);
    More->SetDropdownMenu(Menu);
    const char16_t* const Toggles[] = {u"日", u"周", u"月"};
    // Three toggles at X 520, 580 and 640, each 56 wide with 4-pixel gaps, share group index 1;
    // the middle one starts down.
    for (int I = 0; I < 3; ++I) {
        TPelluxButton* T = GalleryButton(Buttons, 520 + I * 60, 44, Toggles[I], 56);
        T->SetGroupIndex(1);
        if (I == 1) T->SetDown(true);
    }
    // Each colour button sits in the second row (Y 86), 84 × 28, rounded by 4; the lambda returns
    // it so a caller can change it further.
    const auto Flat = [&](int X, const String& Caption, TColor Normal, TColor Hot, TColor Pressed) {
        auto* B = Make<TPelluxColorButton>(Buttons, Bounds(X, 86, 84, 28));
        B->SetCaption(Caption);
        B->SetNormalColor(Normal);
        B->SetHotColor(Hot);
        B->SetPressedColor(Pressed);
        B->SetRoundFrame(true);
        B->SetRoundSize(4);
        return B;
    };
    Flat(16, u"主要", RGB(36, 104, 196), RGB(56, 126, 218), RGB(26, 84, 166));
    Flat(112, u"成功", RGB(46, 160, 90), RGB(60, 180, 106), RGB(36, 134, 74));
    Flat(208, u"警告", RGB(255, 84, 56), RGB(224, 67, 67), RGB(190, 52, 40));
    // Same colours as the first colour button, but disabled, so the two can be compared.
    Flat(304, u"禁用", RGB(36, 104, 196), RGB(56, 126, 218), RGB(26, 84, 166))->SetEnabled(false);
    const char16_t* const Segments[] = {u"列表", u"卡片", u"地图"};
    // Outer corners only: the left segment rounds its left corners, the middle one none, and the
    // right one its right corners.
    const TQvCorners SegmentCorners[] = {TQvCorners{TopLeft, BottomLeft}, TQvCorners{},
                                         TQvCorners{TopRight, BottomRight}};
    for (int I = 0; I < 3; ++I) {
        // Steps of 70 with a width of 71 overlap neighbours by one pixel: X 400, 470 and 540.
        auto* S = Make<TPelluxCornerButton>(Buttons, Bounds(400 + I * 70, 86, 71, 28));
        S->SetCaption(Segments[I]);
        S->SetRoundSize(6);
        S->SetCorners(SegmentCorners[I]);
        // Group 2 keeps the segments apart from the toggles in group 1.
        S->SetGroupIndex(2);
        if (I == 0) S->SetDown(true);
    }
    // Starts 13 pixels after the last segment, which ends at 540 + 71 = 611.
    auto* Outline = Make<TPelluxCornerButton>(Buttons, Bounds(624, 86, 96, 28));
    Outline->SetCaption(u"圆角描边");
    // A radius of 14 is half the 28-pixel height, so both ends are fully rounded.
    Outline->SetRoundSize(14);
    GalleryNote(Buttons, 16, 130,
         u"第一行：悬停、默认、普通、禁用、下拉菜单与互斥切换；第二行：纯色按钮、分段的圆角按钮（“列表”已按下）与描边按钮。");
}

// Colours, alpha, gradients, single and double borders, the hot border panel.
void PanelsCard(TGalleryForm* Form) {
    TPelluxPanel* Panels = GalleryCard(Form, 20, 256, 860, 168, u"面板");
    // Left at GalleryTile's defaults; the tiles step 140 apart: X 16, 156, 296 and 436.
    GalleryTile(Panels, 16, 44, u"半透明");
    TPelluxPanel* Solid = GalleryTile(Panels, 156, 44, u"不透明");
    Solid->SetAlpha(255);
    Solid->SetColor(RGB(232, 241, 252));
    Solid->SetDoubleBorder(false);
    TPelluxPanel* Vertical = GalleryTile(Panels, 296, 44, u"纵向渐变");
    Vertical->SetAlpha(255);
    // Only the fill type changes, so direction and colours stay at the panel's defaults.
    Vertical->SetBackgroundFillType(ftGradient);
    Vertical->SetDoubleBorder(false);
    TPelluxPanel* Horizontal = GalleryTile(Panels, 436, 44, u"横向渐变");
    Horizontal->SetAlpha(255);
    Horizontal->SetBackgroundFillType(ftGradient);
    Horizontal->SetGradientDirection(gdHorizontal);
    Horizontal->SetGradientAlign(gaLeft);
    Horizontal->SetGradientSize(100);
    Horizontal->SetGradientStartColor(RGB(255, 196, 120));
    Horizontal->SetGradientEndColor(RGB(255, 240, 222));
    Horizontal->SetDoubleBorder(false);
    Horizontal->SetBorderColor(RGB(240, 200, 150));
    auto* Framed = Make<TPelluxBorderPanel>(Panels, Bounds(576, 44, 132, 84));
    Framed->SetCaptionVisible(true);
    Framed->SetCaption(u"边框");
    auto* FramedHot = Make<TPelluxBorderPanel>(Panels, Bounds(716, 44, 132, 84));
    FramedHot->SetCaptionVisible(true);
    FramedHot->SetCaption(u"边框（焦点）");
    // SetInControl(true) draws the panel in its in-control state without any pointer or focus.
    FramedHot->SetInControl(true);
    GalleryNote(Panels, 16, 138, u"颜色与透明度、两种渐变、单线与双线边框，以及悬停或获得焦点时变色的边框面板。");
}

// Alignment, round backgrounds, glow, links, ellipsis and word wrap.
void LabelsCard(TGalleryForm* Form) {
    TPelluxPanel* Labels = GalleryCard(Form, 20, 436, 860, 164, u"标签");
    const TAlignment Aligns[] = {taLeftJustify, taCenter, taRightJustify};
    const char16_t* const AlignNames[] = {u"左对齐", u"居中", u"右对齐"};
    for (int I = 0; I < 3; ++I) {
        // Wells are 138 wide at steps of 150: X 16, 166 and 316.
        auto* Well = Make<TPelluxPanel>(Labels, Bounds(16 + I * 150, 44, 138, 28));
        Well->SetAlpha(255);
        Well->SetColor(RGB(236, 242, 250));
        Well->SetBorderSides({});
        TPelluxLabel* L = DemoLabel(Well, 10, 0, AlignNames[I]);
        L->SetAutoSize(false);
        // Fixed at 118 wide (the well's 138 less 10 on each side), so the alignment has room to
        // show.
        L->SetBounds(10, 0, 118, 28);
        L->SetAlignmentHorizontal(Aligns[I]);
        L->SetAlignmentVertical(taVerticalCenter);
    }
    TPelluxLabel* Badge = DemoLabel(Labels, 466, 45, u"圆角徽标", 9, clWhite, true);
    Badge->SetAutoSize(false);
    Badge->SetBounds(466, 45, 96, 26);
    Badge->SetAlignmentHorizontal(taCenter);
    Badge->SetAlignmentVertical(taVerticalCenter);
    Badge->SetRoundBackground(true);
    // A radius of 13 is half the 26-pixel height, giving a pill shape.
    Badge->SetRoundSize(13);
    Badge->SetColor(RGB(46, 160, 90));
    // A dark panel sits behind the glowing text so the light shows.
    auto* Night = Make<TPelluxPanel>(Labels, Bounds(578, 44, 104, 28));
    Night->SetAlpha(255);
    Night->SetColor(RGB(28, 52, 92));
    Night->SetBorderSides({});
    TPelluxLabel* Glow = DemoLabel(Night, 0, 0, u"发光文字", 10, clWhite, true);
    Glow->SetAutoSize(false);
    Glow->SetBounds(0, 0, 104, 28);
    Glow->SetAlignmentHorizontal(taCenter);
    Glow->SetAlignmentVertical(taVerticalCenter);
    Glow->Light()->SetColor(RGB(90, 170, 255));
    Glow->Light()->SetBlurRadius(2);
    Glow->Light()->SetActive(true);
    auto* Link = Make<TQvURLButton>(Labels, Bounds(700, 50, 10, 10));
    Link->Font()->SetName(DemoFaceName);
    Link->Font()->SetStyle(TFontStyles{fsUnderline});
    Link->Font()->SetColor(RGB(36, 104, 196));
    Link->FontHot()->SetColor(RGB(228, 86, 40));
    Link->SetCaption(u"www.varnoth.org");
    TPelluxLabel* Ellipsis = DemoLabel(Labels, 16, 88, u"很长的一段说明文字放不下时，会在末尾以省略号结束，而不是被截断在半个字上");
    // The bounds set after the caption fix the label at 300 × 20, so the text is cut at that
    // width.
    Ellipsis->SetEllipsisPosition(epEndEllipsis);
    Ellipsis->SetBounds(16, 88, 300, 20);
    TPelluxLabel* Wrap = DemoLabel(Labels, 340, 88, u"自动换行的标签：文字在标签宽度处折行，行与行之间保持字体本身的行距。");
    // AutoSize is turned off before wrapping, so the fixed 340 × 40 bounds hold.
    Wrap->SetAutoSize(false);
    Wrap->SetWordWap(true);
    Wrap->SetBounds(340, 88, 340, 40);
    GalleryNote(Labels, 16, 134, u"对齐、圆角背景、发光、链接（悬停变色）、末尾省略与自动换行。");
}

}  // namespace

void BuildGalleryControls(TGalleryForm* Form) {
    // The cards are built top to bottom; ButtonsCard also names the hot control.
    ButtonsCard(Form);
    PanelsCard(Form);
    LabelsCard(Form);
}
