// The gallery's edits page: the skinned edit plain, with a text hint; the password and spin
// edits and other items (a check box, a unit label); read-only and disabled, its input
// filters, and balloon tips shown beside an edit and over another.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxPasswordEdit.h"
#include "controls/uPelluxSpinEdit.h"

namespace {

// An edit in the demo face with a caption above it.
template <class T = TPelluxEdit>
T* GalleryEdit(TWinControl* Parent, int X, int Y, int W, const String& Caption) {
    DemoLabel(Parent, X, Y, Caption, 9, DemoMuted);
    auto* E = Make<T>(Parent, Bounds(X, Y + 20, W, 28));
    E->Font()->SetName(DemoFaceName);
    E->Font()->SetSize(9);
    E->Font()->SetColor(DemoInk);
    E->FontHint()->SetName(DemoFaceName);
    E->Space()->SetTop(7);
    return E;
}

TQvEditItem* AddItem(TPelluxEdit* E, const TQvResID& Image, TQvAlign Align, int X, int Y) {
    TQvEditItem* I = E->EdItems()->Add();
    I->SetImage(Image);
    I->Pos()->SetAlign(Align);
    I->Pos()->SetX(X);
    I->Pos()->SetY(Y);
    return I;
}

}  // namespace

void BuildGalleryEdits(TGalleryForm* Form) {
    // Plain edits: text, a hint, a selection drawn, a long line scrolled to its end.
    TPelluxPanel* Plain = GalleryCard(Form, 20, 68, 860, 128, u"单行编辑框");
    auto* Name = GalleryEdit(Plain, 16, 40, 190, u"文本");
    Name->SetText(u"Pellux 编辑框 Edit");
    auto* Hint = GalleryEdit(Plain, 226, 40, 190, u"占位提示");
    Hint->SetTextHint(u"请输入用户名");
    auto* Selected = GalleryEdit(Plain, 436, 40, 190, u"选中文字");
    Selected->SetText(u"选中的一段文字");
    Selected->SetAutoSelect(false);
    Selected->SetSelStart(3);
    Selected->SetSelLength(4);
    auto* Long = GalleryEdit(Plain, 646, 40, 196, u"水平滚动");
    Long->SetText(u"一行很长很长的文字，光标在末尾时向左滚动 0123456789");
    Long->SetAutoSelect(false);
    Long->SetCursorPos(static_cast<int>(Long->Text().size()));
    GalleryNote(
        Plain, 16, 100,
        u"逐字绘制与选中高亮、占位提示、超出宽度时随光标水平滚动；右键菜单随系统语言显示中文或英文。");
    Form->SetHotControl(Hint);

    // The password and spin edits, then a check box and a text label.
    TPelluxPanel* Items = GalleryCard(Form, 20, 208, 860, 128, u"密码 · 数值 · 内嵌项目");
    auto* Password = GalleryEdit<TPelluxPasswordEdit>(Items, 16, 40, 190, u"密码（键盘按钮）");
    Password->SetText(u"pellux2026");
    Password->KeyboardItem()->SetHint(u"软键盘");
    auto* Spin = GalleryEdit<TPelluxSpinEdit>(Items, 226, 40, 190, u"数值 0–100（按住连续调整）");
    Spin->SetValue(42);
    // The pair of buttons centred in the taller field.
    Spin->UpButton()->Pos()->SetY(2);
    Spin->UpButton()->SetHint(u"加一");
    Spin->DownButton()->Pos()->SetY(14);
    Spin->DownButton()->SetHint(u"减一");
    auto* Check = GalleryEdit(Items, 436, 40, 190, u"复选框");
    Check->SetShowCheckBox(true);
    Check->SetChecked(true);
    Check->SetText(u"记住此设备");
    auto* Money = GalleryEdit(Items, 646, 40, 196, u"文字项目与日历按钮");
    Money->SetText(u"1280.50");
    Money->SetTextKind(tkNumReal);
    TQvEditItem* Unit = Money->EdItems()->Add();
    Unit->SetKind(ikText);
    Unit->SetText(u"元");
    Unit->Font()->SetName(DemoFaceName);
    Unit->Font()->SetColor(DemoMuted);
    Unit->Pos()->SetAlign(agRight);
    Unit->Pos()->SetX(48);
    Unit->Pos()->SetY(6);
    AddItem(Money, u"PelluxCalendar_18_N", agRight, 30, 6)->SetImageHot(u"PelluxCalendar_18_H");
    GalleryNote(
        Items, 16, 100,
        u"密码逐字显示为圆点，不可复制；数值按住按钮每 150 毫秒调整一步；项目从左或右定位并让出文字区域。");

    // Read-only, disabled and filtered edits.
    TPelluxPanel* States = GalleryCard(Form, 20, 348, 860, 128, u"只读 · 禁用 · 输入过滤");
    auto* Read = GalleryEdit(States, 16, 40, 190, u"只读");
    Read->SetText(u"只能选择和复制");
    Read->SetReadOnly(true);
    auto* Off = GalleryEdit(States, 226, 40, 190, u"禁用");
    Off->SetText(u"禁用时文字变灰");
    Off->SetEnabled(false);
    auto* Upper = GalleryEdit(States, 436, 40, 190, u"大写，最多 8 个字符");
    Upper->SetCharCase(ecUpperCase);
    Upper->SetMaxLength(8);
    Upper->SetText(u"pellux-8");
    auto* Real = GalleryEdit(States, 646, 40, 196, u"小数");
    Real->SetTextKind(tkNumReal);
    Real->SetText(u"-3.1415");
    GalleryNote(
        States, 16, 100,
        u"只读可选中复制；禁用灰显；大小写与长度限制；数字类输入按结果文本判断是否为合法的部分数字。");

    // Balloon tips: the edit's own red one beside it, and a titled one over another edit.
    TPelluxPanel* Tips = GalleryCard(Form, 20, 488, 860, 150, u"气泡提示");
    auto* Wrong = GalleryEdit(Tips, 16, 40, 190, u"校验失败时");
    Wrong->SetText(u"abc@");
    auto* Titled = GalleryEdit(Tips, 520, 40, 320, u"带标题和关闭按钮");
    Titled->SetText(u"给输入框一条说明");
    auto* Balloon = new TPelluxCustomTips(Titled);
    GalleryNote(
        Tips, 16, 124,
        u"编辑框自带的红色提示在右侧居中显示，3 秒无操作后淡出；通用提示可带标题与关闭按钮，跟随控件移动。");
    // Shown once the page is on the screen (where the balloons are placed), and kept.
    const TNotifyEvent Shown = Form->OnShow;
    Form->OnShow = [Shown, Form, Long, Wrong, Titled, Balloon](TObject* Sender) {
        if (Shown) Shown(Sender);
        // The page may be shown at another scale: the balloons' fonts and places follow it.
        const int PPI = Form->CurrentPPI();
        const auto Scaled = [PPI](int V) { return MulDiv(V, PPI, 96); };
        // The long line has the focus: its caret at the end, the text scrolled to it.
        Long->SetFocus();
        Long->SetCursorPos(static_cast<int>(Long->Text().size()));
        TPelluxEditTips* Own = Wrong->Tips();
        Own->SetPauseTime(0);
        Own->SetHideOfParentDeactivate(false);
        Own->TipsFont()->SetName(DemoFaceName);
        Own->TipsFont()->SetSize(MulDiv(9, PPI, 96));
        Own->Show(u"邮箱格式不正确\n请检查后重新输入");
        Balloon->SetPauseTime(0);
        Balloon->TipsFont()->SetName(DemoFaceName);
        Balloon->TipsFont()->SetSize(MulDiv(9, PPI, 96));
        Balloon->TitleFont()->SetName(DemoFaceName);
        Balloon->TitleFont()->SetSize(MulDiv(10, PPI, 96));
        const TRect R = Rect(Titled->Left() - Scaled(190), Titled->Top() - Scaled(2),
                             Titled->Left() - Scaled(20), Titled->Top() + Scaled(10));
        Balloon->Show(u"提示", u"气泡可放在控件上方、下方或任意位置。", Titled, &R, hdCustom);
    };
}
