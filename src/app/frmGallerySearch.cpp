// The gallery's search page: search edits whose suggestion lists filter by the typed text
// and by pinyin initials (one shown open on "bj"), a list of fixed size, and what the
// pinyin conversion makes of a few texts.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxSearchEdit.h"
#include "controls/uQvPyCode.h"
#include "framework/uQvStringList.h"

namespace {

// Puts a caption label at Y and the search field 20 px below it, 28 px tall, with the given items
// as its suggestions. The popup list's colours and its 25 px row height are set through Options.
TPelluxSearchEdit* GallerySearch(TWinControl* Parent, int X, int Y, int W, const String& Caption,
                                 std::initializer_list<const char16_t*> Items) {
    DemoLabel(Parent, X, Y, Caption, 9, DemoMuted);
    auto* E = Make<TPelluxSearchEdit>(Parent, Bounds(X, Y + 20, W, 28));
    E->Font()->SetName(DemoFaceName);
    E->Font()->SetSize(9);
    E->Font()->SetColor(DemoInk);
    E->FontHint()->SetName(DemoFaceName);
    E->SetTextHint(u"搜索");
    // The magnifier centred in the taller field.
    E->EdItems()->Items(0)->Pos()->SetY(4);
    // The suggestions are gathered into a string list and handed to SetItems by address.
    TStringList List;
    for (const char16_t* S : Items) List.Add(S);
    E->SetItems(&List);
    TSEPopupListOptions* O = E->Options();
    O->SetItemNormalFontColor(DemoInk);
    O->SetFrameLineColor(GalleryLine);
    O->SetItemBackgroudColor(clWhite);
    O->SetItemSeletedColor(RGB(228, 239, 252));
    O->SetItemSeletedFontColor(DemoInk);
    O->SetItemHeight(25);
    return E;
}

// One row of the pinyin table: the text, its initials and its whole syllables.
void PinyinRow(TWinControl* Parent, int Y, const String& Text) {
    // Ascii turns each byte of the std::string into one character of a String, so it reads the
    // conversion's output only as single-byte text.
    const auto Ascii = [](const std::string& S) { return String(S.begin(), S.end()); };
    DemoLabel(Parent, 16, Y, Text, 9, DemoInk);
    // Default options give the initials. The second conversion adds whole syllables and
    // pyMarkUnknown, which the column heading shows as '?' for characters without a reading.
    DemoLabel(Parent, 156, Y, Ascii(PinyinOfText(Text)), 9, DemoInk);
    DemoLabel(Parent, 276, Y, Ascii(PinyinOfText(Text, pyWholeSyllables | pyMarkUnknown)), 9, DemoMuted);
}

}  // namespace

void BuildGallerySearch(TGalleryForm* Form) {
    TPelluxPanel* Card = GalleryCard(Form, 20, 68, 420, 340, u"搜索编辑框");
    auto* Cities = GallerySearch(Card, 16, 40, 250, u"城市（拼音首字母，已展开）",
                                 {u"上海", u"北京", u"北京南站", u"广州", u"北京西站", u"宝鸡", u"深圳",
                                  u"毕节", u"杭州", u"北疆", u"南京", u"滨江"});
    // The pinyin filter is switched on before the text is set, so "bj" is matched against the
    // initials of the city names, not only as a plain substring.
    Cities->Options()->SetActivePinyinFilter(true);
    Cities->SetText(u"bj");
    GalleryNote(Card, 282, 62, u"输入 bj：");
    GalleryNote(Card, 282, 82, u"北京、宝鸡、");
    GalleryNote(Card, 282, 102, u"毕节都在列表中");
    GalleryNote(Card, 16, 308, u"逐字输入即展开列表；上下键选择，回车确认，Esc 或点击外部关闭。");
    // Opening the list is stored in Form->Pose instead of being done here, so the list drops down
    // only when the form runs the pose, after the page is built.
    Form->Pose = [Cities] { Cities->DropDown(); };

    TPelluxPanel* Plain = GalleryCard(Form, 452, 68, 428, 128, u"按文字筛选 · 固定尺寸");
    GallerySearch(Plain, 16, 40, 190, u"控件名称",
                  {u"Pellux 按钮", u"Pellux 编辑框", u"Pellux 下拉框", u"Pellux 树形表格", u"Pellux 工具栏"});
    auto* Fixed = GallerySearch(Plain, 222, 40, 190, u"列表 240 × 150",
                                {u"订单 SO0000001", u"订单 SO0000002", u"订单 SO0000003", u"退货 RT0000001"});
    // A fixed 240 x 150 list. The note explains that a width and height of 0 let the list follow
    // the edit's width and the number of matches.
    Fixed->Options()->SetDropdownMenuWidth(240);
    Fixed->Options()->SetDropdownMenuHeight(150);
    GalleryNote(Plain, 16, 100, u"不区分大小写的子串匹配；宽高为 0 时随编辑框与匹配项。");

    TPelluxPanel* Table = GalleryCard(Form, 452, 208, 428, 200, u"拼音转换");
    DemoLabel(Table, 16, 40, u"文字", 9, DemoMuted);
    DemoLabel(Table, 156, 40, u"首字母", 9, DemoMuted);
    DemoLabel(Table, 276, 40, u"全拼（? 为无读音）", 9, DemoMuted);
    // The rows start at y 68 and step 22 px, so the five texts sit at 68, 90, 112, 134 and 156.
    int Y = 68;
    for (const char16_t* Text : {u"中国银行", u"音乐节", u"Ａ座１２层", u"①号α线", u"数据★"}) {
        PinyinRow(Table, Y, Text);
        Y += 22;
    }
}
