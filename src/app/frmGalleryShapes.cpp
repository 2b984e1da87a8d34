// The gallery's shapes page: shapes, lines, markers, HTML labels, the toggles and the
// skinned scroll bar.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxCircleShape.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxLine.h"
#include "controls/uPelluxMarker.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxShape.h"

// Builds four cards: shapes, lines, HTML labels, and toggles with a scroll bar. The shapes card
// adds a circular picture and a button that draws a badge on its own surface.
void BuildGalleryShapes(TGalleryForm* Form) {
    // Shapes: each figure, fill opacity and outline style.
    TPelluxPanel* Shapes = GalleryCard(Form, 20, 68, 860, 172, u"形状");
    // Figure makes each shape in the shapes card at y 44. Ellipses and rounded rectangles are 110
    // px wide and the rest 80, each 80 tall. Every shape is filled and its outline is left as
    // created.
    const auto Figure = [&](int X, TQvShapeKind Kind, TColor Fill) {
        const bool Wide = Kind == skEllipse || Kind == skRoundRect;
        auto* S = Make<TPelluxShape>(Shapes, Bounds(X, 44, Wide ? 110 : 80, 80));
        S->SetShape(Kind);
        S->Brush()->SetColor(Fill);
        return S;
    };
    // Each left edge is the previous one plus its width plus a 12 px gap: 16+80+12=108,
    // 108+110+12=230, 230+110+12=352, 352+80+12=444, 444+80+12=536, and 536+80+12=628 for the
    // picture.
    Figure(16, skCircle, RGB(36, 104, 196));
    auto* Ellipse = Figure(108, skEllipse, RGB(255, 196, 120));
    Ellipse->Pen()->SetVisible(true);
    Ellipse->Pen()->SetColor(RGB(230, 140, 40));
    auto* Rounded = Figure(230, skRoundRect, clWhite);
    Rounded->Pen()->SetVisible(true);
    Rounded->Pen()->SetColor(RGB(150, 170, 196));
    Rounded->Pen()->SetWidth(1);
    Rounded->Pen()->SetStyle(psDash);
    auto* Square = Figure(352, skRoundSquare, RGB(46, 160, 90));
    // Alpha 128 makes this square half-transparent, as the note describes.
    Square->SetAlpha(128);
    Square->SetRoundRadius(12);
    auto* Dotted = Figure(444, skSquare, RGB(236, 242, 250));
    Dotted->Pen()->SetVisible(true);
    Dotted->Pen()->SetColor(RGB(36, 104, 196));
    Dotted->Pen()->SetStyle(psDot);
    auto* Star = Figure(536, skSVG, RGB(255, 84, 56));
    // The star's path points lie between 4 and 76, inside the shape's 80 x 80 bounds.
    Star->SetSvgPath(u"M 40 4 L 49 30 L 76 30 L 54 47 L 62 74 L 40 58 L 18 74 L 26 47 L 4 30 L 31 30 Z");
    auto* Face = Make<TPelluxCircleShape>(Shapes, Bounds(628, 44, 80, 80));
    Face->SetPicture(u"default_handsome");
    // A badge drawn by its host as the last step of the host's paint.
    auto* Host = Make<TPelluxButton>(Shapes, Bounds(736, 70, 96, 28));
    Host->SetCaption(u"消息");
    // The badge has no parent control; the form owns it. It appears only because the button's
    // OnCustomPaint lambda draws it onto the surface handle after the button paints itself.
    auto* Badge = new TPelluxCircleMarker(Form);
    Badge->SetText(u"12");
    Badge->SetX(70);
    Badge->SetY(0);
    Badge->SetWidth(24);
    Badge->SetHeight(15);
    Badge->SetRoundSize(15);
    // A clear pen leaves only the orange fill behind the text.
    Badge->Pen()->SetStyle(psClear);
    Badge->Brush()->SetColor(RGB(243, 156, 18));
    Badge->Font()->SetName(DemoFaceName);
    Badge->Font()->SetSize(7);
    Host->OnCustomPaint = [Badge](TObject*, TSurface32* Surface) { Badge->Draw(Surface->Handle()); };
    GalleryNote(Shapes, 16, 140, u"圆、带描边的椭圆、虚线圆角卡片、半透明圆角方块、点线方框、SVG 路径、圆形头像与数字徽标。");

    // Lines.
    TPelluxPanel* Lines = GalleryCard(Form, 20, 252, 860, 104, u"线条");
    // The first line keeps its defaults, including the gradient. The dashed and dotted lines
    // switch the gradient off before setting a pen style and colour.
    Make<TPelluxLine>(Lines, Bounds(16, 48, 400, 3));
    auto* Dashed = Make<TPelluxLine>(Lines, Bounds(440, 44, 400, 3));
    Dashed->SetActiveGradient(false);
    Dashed->SetStyle(psDash);
    Dashed->SetColor(RGB(150, 170, 196));
    auto* Dots = Make<TPelluxLine>(Lines, Bounds(440, 56, 400, 3));
    Dots->SetActiveGradient(false);
    Dots->SetStyle(psDot);
    Dots->SetColor(RGB(36, 104, 196));
    GalleryNote(Lines, 16, 74, u"中心渐变的分隔线、虚线与点线。");

    // HTML labels.
    TPelluxPanel* Html = GalleryCard(Form, 20, 368, 860, 120, u"HTML 标签");
    // The label's caption uses tags for bold, italic, underline, strike-through, font colour and
    // size, subscript, superscript and a link.
    auto* Rich = Make<TPelluxHtmlLabel>(Html, Bounds(16, 44, 10, 10));
    Rich->Font()->SetName(DemoFaceName);
    Rich->Font()->SetSize(10);
    Rich->Font()->SetColor(DemoInk);
    Rich->SetCaption(u"<B>粗体</B>、<I>斜体</I>、<U>下划线</U>、<S>删除线</S>、"
                     u"<FONT COLOR=\"#C46824\" SIZE=3>彩色大字</FONT>、H<SUB>2</SUB>O 与 E=mc<SUP>2</SUP>，"
                     u"以及一个<A HREF=\"home\">链接</A>。");
    auto* Ruled = Make<TPelluxHtmlLabel>(Html, Bounds(16, 84, 10, 10));
    Ruled->Font()->SetName(DemoFaceName);
    Ruled->Font()->SetColor(DemoMuted);
    // The entities render as the characters they name, and BR starts a second line. The escaped
    // angle brackets appear as text instead of being read as a tag.
    Ruled->SetCaption(u"&copy; 2026 Varnoth &amp; Pellux<BR>第二行：&lt;标签&gt; 按原样显示");

    // Toggles and the skinned scroll bar.
    TPelluxPanel* Choices = GalleryCard(Form, 20, 500, 860, 112, u"选择与滚动");
    // Check places each 110 x 17 check box at y 46 and returns it, so callers can chain further
    // setters on it.
    const auto Check = [&](int X, const String& Caption, bool Checked) {
        auto* C = Make<TPelluxCheckBox>(Choices, Bounds(X, 46, 110, 17));
        C->SetCaption(Caption);
        C->SetChecked(Checked);
        return C;
    };
    Check(16, u"记住用户名", true);
    Check(130, u"自动登录", false)->SetEnabled(false);
    const char16_t* const Sizes[] = {u"小", u"中", u"大"};
    // All three radios share group index 1, so they act as one group. Only I == 1, the middle one,
    // starts checked.
    for (int I = 0; I < 3; ++I) {
        auto* R = Make<TPelluxRadioBox>(Choices, Bounds(250 + I * 64, 46, 60, 17));
        R->SetCaption(Sizes[I]);
        R->SetGroupIndex(1);
        R->SetChecked(I == 1);
    }
    // One switch starts on and the other keeps its default state.
    auto* On = Make<TPelluxSwitchButton>(Choices, Bounds(460, 45, 34, 18));
    On->SetChecked(true);
    Make<TPelluxSwitchButton>(Choices, Bounds(506, 45, 34, 18));
    auto* Bar = Make<TPelluxScrollBar>(Choices, Bounds(570, 46, 270, 16));
    Bar->SetKind(sbHorizontal);
    Bar->SetRange(0, 100, 30, 25);
    GalleryNote(Choices, 16, 80, u"复选框（含禁用）、单选组、开关，以及比例滑块的滚动条。");
}
