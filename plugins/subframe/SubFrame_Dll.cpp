// The sample outside library of the "调用Dll中的窗体" page. The program loads it from its
// own folder and gives CallSubFrameInDll the page's window; the library fills that page
// with controls of its own. It is built against the program's exported classes, so the
// controls are the program's own kind, owned by the page and freed with it.

#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxShape.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvControlFind.h"

namespace {

constexpr TColor Ink = RGB(51, 62, 77);
constexpr TColor Muted = RGB(122, 133, 148);

// Sizes are given at 96 dpi and drawn at the page's.
int S(const TComponent* Page, int Value) { return ScaleByDPI(Page, Value); }

TPelluxLabel* Text(TWinControl* Parent, int X, int Y, const String& Caption, int Height, TColor Color,
                   bool Bold = false) {
    auto* L = Make<TPelluxLabel>(Parent, Bounds(S(Parent, X), S(Parent, Y), 10, 10));
    L->Font()->SetName(u"微软雅黑");
    L->Font()->SetHeight(-S(Parent, -Height));
    L->Font()->SetColor(Color);
    if (Bold) L->Font()->SetStyle(TFontStyles{fsBold});
    L->SetCaption(Caption);
    return L;
}

void Fill(TWinControl* Page) {
    auto* Card = Make<TPelluxShape>(Page, Bounds(S(Page, 24), S(Page, 24), S(Page, 560), S(Page, 300)));
    Card->SetShape(skRoundRect);
    Card->SetRoundRadius(S(Page, 10));
    Card->Brush()->SetColor(RGB(247, 249, 252));
    Card->Pen()->SetVisible(true);
    Card->Pen()->SetColor(RGB(222, 228, 236));
    Text(Card, 28, 24, u"来自外部库的页面", -20, Ink, true);
    Text(Card, 28, 60, u"这一页的内容由 SubFrame_Dll.so 在运行时创建，主程序只把页面的窗口交给它。", -13, Muted);

    Text(Card, 28, 104, u"项目名称", -13, Ink);
    auto* Name = Make<TPelluxEdit>(Card, Bounds(S(Page, 112), S(Page, 98), S(Page, 260), S(Page, 30)));
    Name->SetText(u"Varnoth 插件示例");

    Text(Card, 28, 150, u"自动同步", -13, Ink);
    auto* Sync = Make<TPelluxSwitchButton>(Card, Bounds(S(Page, 112), S(Page, 146), S(Page, 48), S(Page, 24)));
    Sync->SetChecked(true);

    Text(Card, 28, 196, u"加载进度", -13, Ink);
    auto* Bar = Make<TPelluxProgressBar>(Card, Bounds(S(Page, 112), S(Page, 198), S(Page, 260), S(Page, 12)));
    Bar->SetValue(72);

    auto* Hello = Make<TPelluxColorButton>(Card, Bounds(S(Page, 28), S(Page, 240), S(Page, 120), S(Page, 32)));
    Hello->SetCaption(u"问候主程序");
    Hello->SetCanFocused(false);
    Hello->SetRoundFrame(true);
    Hello->SetRoundSize(S(Page, 6));
    Hello->SetNormalColor(RGB(36, 104, 196));
    Hello->SetHotColor(RGB(56, 126, 218));
    Hello->SetPressedColor(RGB(26, 84, 166));
    Hello->SetBorderColor(RGB(36, 104, 196));
    Hello->Font()->SetName(u"微软雅黑");
    Hello->Font()->SetHeight(-S(Page, 13));
    Hello->Font()->SetColor(clWhite);
    Hello->HotFont()->Assign(Hello->Font());
    Hello->OnClick = [Name](TObject*) {
        SkinMessageBox(u"外部库", u"你好，" + Name->Text() + u"！这条消息来自外部库。", micInfo, {mbOK});
    };
}

}  // namespace

extern "C" void CallSubFrameInDll(HWND Page) {
    if (TWinControl* Control = FindControl(Page)) Fill(Control);
}
