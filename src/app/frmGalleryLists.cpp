// The gallery's lists page: a single-select list longer than its rows (with the skinned
// bar), a multi-select list, and a list whose rows its owner draws.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxBoxCtrls.h"
#include "controls/uPelluxPanel.h"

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

}  // namespace

void BuildGalleryLists(TGalleryForm* Form) {
    // Single select: more cities than rows, so the bar shows.
    TPelluxPanel* Single = GalleryCard(Form, 20, 68, 273, 330, u"单选列表");
    TPelluxListBox* Cities =
        GalleryList(Single, 9,
                    {u"北京", u"上海", u"广州", u"深圳", u"杭州", u"南京", u"成都", u"武汉", u"西安", u"重庆",
                     u"天津", u"苏州", u"长沙", u"厦门", u"青岛"});
    Cities->SetItemIndex(4);
    GalleryNote(Single, 16, 298, u"行数不足时出现皮肤滚动条，滚轮逐行滚动。");
    Form->SetHotControl(Cities->ListBox);

    // Multiple select: Ctrl adds, Shift extends.
    TPelluxPanel* Multi = GalleryCard(Form, 313, 68, 273, 330, u"多选列表");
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
    TPelluxPanel* Drawn = GalleryCard(Form, 606, 68, 274, 330, u"自绘列表");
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
