// The gallery's lists page: combo boxes (editable, list style, chosen by value, disabled;
// the tour drags one open), a single-select list longer than its rows (with the skinned
// bar), a multi-select list, and a list whose rows its owner draws.

#include <utility>

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxBoxCtrls.h"
#include "controls/uPelluxComboBox.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "draw/uPelluxDPI.h"

namespace {

constexpr int Row = 26;

// A list in the demo face showing Rows rows whole.
TPelluxListBox* GalleryList(TWinControl* Parent, int Rows, std::initializer_list<String> Items) {
    auto* L = Make<TPelluxListBox>(Parent, Bounds(16, 44, 241, Row * Rows + 6));
    L->Font()->SetName(DemoFaceName);
    L->Font()->SetSize(9);
    L->SetDefaultItemHeight(Row);
    L->Items()->AddStrings(Items);
    L->ListBox->SetItemNormalFontColor(DemoInk);
    L->ListBox->SetItemSelectedColor(RGB(36, 104, 196));
    L->ListBox->SetItemSelectedFontColor(clWhite);
    return L;
}

// A combo in the demo face with a caption above it.
TPelluxComboBox* GalleryCombo(TWinControl* Parent, int X, TPelluxCustomComboBoxStyle Style, const String& Caption,
                              std::initializer_list<String> Items) {
    DemoLabel(Parent, X, 40, Caption, 9, DemoMuted);
    auto* C = Make<TPelluxComboBox>(Parent, Bounds(X, 60, 190, 28));
    C->SetStyle(Style);
    C->Font()->SetName(DemoFaceName);
    C->Font()->SetSize(9);
    C->Font()->SetColor(DemoInk);
    C->SetItemHeight(24);
    C->SetDropDownCount(6);
    C->SetMenuFrameColor(RGB(150, 172, 200));
    C->SetMenuItemNormalFontColor(DemoInk);
    C->SetMenuItemSeletedColor(RGB(36, 104, 196));
    C->SetMenuItemSeletedFontColor(clWhite);
    C->Items()->AddStrings(Items);
    return C;
}

// Editable, list style, chosen by value, disabled; the list style is the one the tour
// drags open.
void BuildCombos(TGalleryForm* Form) {
    TPelluxPanel* Card = GalleryCard(Form, 20, 68, 860, 128, u"下拉框");
    TPelluxComboBox* City = GalleryCombo(Card, 16, csDropDown, u"可编辑（输入时自动完成）",
                                         {u"北京", u"上海", u"广州", u"深圳", u"杭州", u"南京", u"成都", u"武汉"});
    City->SetItemIndex(4);
    TPelluxComboBox* State = GalleryCombo(Card, 226, csDropDownList, u"列表样式（键入字母查找）",
                                          {u"待审批", u"进行中", u"已完成", u"已退回", u"草稿", u"已归档",
                                           u"待支付", u"已暂停", u"已取消"});
    State->SetItemIndex(1);
    TPelluxComboBox* Dept = GalleryCombo(Card, 436, csDropDownList, u"按值选择（Value）", {});
    for (const auto& [Name, Code] : {std::pair<String, String>{u"财务部", u"D01"}, {u"人事部", u"D02"},
                                     {u"研发部", u"D03"}, {u"市场部", u"D04"}})
        Dept->AddItemValue(Name, Code);
    Dept->SetValue(u"D03");
    TPelluxLabel* Code = DemoLabel(Card, 436 + 200 - 44, 40, u"值 " + Dept->Value(), 9, RGB(36, 104, 196));
    Dept->OnChange = [Dept, Code](TObject*) { Code->SetCaption(u"值 " + Dept->Value()); };
    TPelluxComboBox* Off = GalleryCombo(Card, 646, csDropDown, u"禁用", {u"只读的选择"});
    Off->SetItemIndex(0);
    Off->SetEnabled(false);
    GalleryNote(Card, 16, 100, u"按下箭头拖到某一项后松开即选中；列表在屏幕底部时向上展开，Esc 恢复打开前的选择。");
    // Pressed on the arrow and pulled onto the third row of the open list.
    const int Row = ScaleByDPI(State, State->ItemHeight());
    Form->SetDragPose(State, CenterPoint(State->Button().R), TPoint{60, State->Height() + 2 * Row + Row / 2});
}

}  // namespace

void BuildGalleryLists(TGalleryForm* Form) {
    BuildCombos(Form);

    // Single select: more cities than rows, so the bar shows.
    TPelluxPanel* Single = GalleryCard(Form, 20, 208, 273, 330, u"单选列表");
    TPelluxListBox* Cities =
        GalleryList(Single, 9,
                    {u"北京", u"上海", u"广州", u"深圳", u"杭州", u"南京", u"成都", u"武汉", u"西安", u"重庆",
                     u"天津", u"苏州", u"长沙", u"厦门", u"青岛"});
    Cities->SetItemIndex(4);
    GalleryNote(Single, 16, 298, u"行数不足时出现皮肤滚动条，滚轮逐行滚动。");
    Form->SetHotControl(Cities->ListBox);

    // Multiple select: Ctrl adds, Shift extends.
    TPelluxPanel* Multi = GalleryCard(Form, 313, 208, 273, 330, u"多选列表");
    TPelluxListBox* Reports = GalleryList(Multi, 9,
                                          {u"销售日报", u"库存明细", u"客户档案", u"采购订单", u"财务凭证",
                                           u"员工考勤", u"合同台账", u"项目进度", u"售后工单"});
    Reports->SetMultiSelect(true);
    Reports->ListBox->SetItemSelectedColor(RGB(222, 235, 252));
    Reports->ListBox->SetItemSelectedFontColor(RGB(24, 78, 150));
    for (int I : {1, 2, 5}) Reports->SetSelected(I, true);
    Reports->SetItemIndex(5);
    GalleryNote(Multi, 16, 298, u"Ctrl 单击增减选择，Shift 单击选择一段。");

    // Rows drawn by their owner: a coloured tag, the name and a muted count.
    TPelluxPanel* Drawn = GalleryCard(Form, 606, 208, 274, 330, u"自绘列表");
    struct TEntry {
        const char16_t* Name;
        const char16_t* Count;
        TColor Mark;
    };
    static const TEntry Entries[] = {
        {u"待审批", u"12", RGB(243, 156, 18)},  {u"进行中", u"38", RGB(36, 104, 196)},
        {u"已完成", u"256", RGB(46, 160, 90)},  {u"已退回", u"4", RGB(231, 76, 60)},
        {u"草稿", u"7", RGB(150, 160, 175)},    {u"已归档", u"1024", RGB(120, 94, 190)},
        {u"待支付", u"9", RGB(230, 126, 34)},   {u"已暂停", u"3", RGB(52, 152, 219)},
        {u"已取消", u"15", RGB(127, 140, 141)},
    };
    TPelluxListBox* Status = GalleryList(Drawn, 9, {});
    for (const TEntry& E : Entries) Status->Items()->Add(E.Name);
    Status->SetItemIndex(1);
    Status->ListBox->SetItemSelectedColor(RGB(236, 242, 250));
    Status->ListBox->SetItemSelectedFontColor(DemoInk);
    Status->OnDrawItem = [](TObject*, TCanvas* C, int Index, int, int H, TRect& Txt, TOwnerDrawState State) {
        const TEntry& E = Entries[Index];
        C->Brush()->SetStyle(bsSolid);
        if (State.Contains(odSelected)) {
            C->Brush()->SetColor(RGB(36, 104, 196));
            C->FillRect(Rect(0, 0, 3, H));
        }
        C->Brush()->SetColor(E.Mark);
        C->FillRect(Rect(Txt.Left + 6, H / 2 - 4, Txt.Left + 14, H / 2 + 4));
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(DemoInk);
        TRect Name = Rect(Txt.Left + 24, 0, Txt.Right, H);
        C->TextRect(Name, E.Name, {tfSingleLine, tfVerticalCenter, tfLeft});
        C->Font()->SetColor(DemoMuted);
        TRect Count = Rect(Txt.Left, 0, Txt.Right - 6, H);
        C->TextRect(Count, E.Count, {tfSingleLine, tfVerticalCenter, tfRight});
    };
    GalleryNote(Drawn, 16, 298, u"OnDrawItem 在已填好的底色上自绘每一行。");
}
