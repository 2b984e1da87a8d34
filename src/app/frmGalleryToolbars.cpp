// The gallery's toolbars page: rows with every caption layout, groups, a drop-down zone,
// a disabled item and scroll buttons; columns as the settings dialog and the collapsed
// navigation bar use them; tab sets with close buttons, one of them for the tour to drag.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxToolbar.h"
#include "framework/uQvImgList.h"
#include "framework/uQvMenus.h"

namespace {

// An image list of W x H icons taken from the skin's images of those names.
TImageList* Icons(TComponent* Owner, int W, int H, std::initializer_list<const char16_t*> Names) {
    // Same approach as the launcher icons: a W x H list built from skin images by name, skipping
    // names the skin lacks, so later indexes shift down if an earlier name is missing.
    auto* List = new TImageList(Owner);
    List->SetSize(W, H);
    for (const char16_t* Name : Names)
        if (TPelluxImage* I = SkinResManager().GetImageByName(Name, false))
            List->AddPixels(I->Bits(), I->Width(), I->Height(), static_cast<ptrdiff_t>(I->Width()) * 4);
    return List;
}

// Alignment is set to alNone before the bounds, so the toolbar keeps R. It is bordered on all four
// sides and coloured for its normal, hot and pressed fonts.
TPelluxToolbar* Bar(TWinControl* Parent, TRect R, int ButtonWidth, int ButtonHeight) {
    auto* T = Make<TPelluxToolbar>(Parent, R);
    T->SetAlign(alNone);
    T->SetBoundsRect(R);
    T->SetAlpha(255);
    T->SetColor(RGB(247, 249, 252));
    T->SetBorderSides({sdLeft, sdTop, sdRight, sdBottom});
    T->SetDoubleBorder(false);
    T->SetBorderColor(GalleryLine);
    T->SetButtonWidth(ButtonWidth);
    T->SetButtonHeight(ButtonHeight);
    T->Font()->SetName(DemoFaceName);
    T->Font()->SetSize(9);
    T->Font()->SetColor(DemoInk);
    T->FontHot()->SetColor(RGB(36, 104, 196));
    T->FontDown()->SetColor(RGB(26, 84, 166));
    return T;
}

// Adds one button whose hint repeats its caption. Layout and group default to caption-below and
// group 0. Image -1 is passed for the option pages, which have no image list.
TPelluxToolbarItem* Item(TPelluxCustomToolbar* T, const String& Caption, int Image,
                         TToolbarItemLayout Layout = ilBottom, int Group = 0) {
    TPelluxToolbarItem* I = T->Items()->Add();
    I->Text()->SetText(Caption);
    I->SetImageIndex(Image);
    I->SetTextLayout(Layout);
    I->SetGroupIndex(Group);
    I->SetHint(Caption);
    return I;
}

// A spacer item drawn as a divider line between groups.
void Spacer(TPelluxCustomToolbar* T) {
    TPelluxToolbarItem* S = T->Items()->Add();
    S->SetKind(tkSpacer);
    S->SetLineColor(RGB(208, 216, 226));
}

// Buttons are 4 px shorter than the strip: 30 gives 26 and 34 gives 30. Every tab joins group 1
// and shows a close button, and the demo face is set on the normal, hot and pressed fonts.
TPelluxTabset* Tabs(TWinControl* Parent, TRect R, TColor Back, std::initializer_list<const char16_t*> Names) {
    auto* T = Make<TPelluxTabset>(Parent, R);
    T->SetAlign(alNone);
    T->SetBoundsRect(R);
    T->SetColor(Back);
    T->SetButtonHeight(R.Height() - 4);
    T->SetAutoButtonWidth(true);
    T->SetCloseButtonVisible(true);
    for (TFont* F : {T->Font(), T->FontHot(), T->FontDown()}) F->SetName(DemoFaceName);
    for (const char16_t* Name : Names) {
        TPelluxToolbarItem* I = T->Items()->Add();
        I->Text()->SetText(Name);
        I->SetGroupIndex(1);
    }
    return T;
}

}  // namespace

void BuildGalleryToolbars(TGalleryForm* Form) {
    // Large has seven 24 x 24 icons for the main row. Small has eight 17 x 18 icons, shared by the
    // other bars and the icon tabs.
    TImageList* Large =
        Icons(Form, 24, 24,
              {u"icons8-plus-math-24", u"icons8-search-filled-24", u"icons8-important-mail-24",
               u"icons8-speech-bubble-24", u"icons8-account-24", u"icons8-group-24 (1)", u"icons8-waste-24"});
    TImageList* Small =
        Icons(Form, 17, 18,
              {u"icons8-home-17", u"icons8-chart-17", u"icons8-planner-17", u"icons8-settings-17",
               u"icons8-people-17", u"icons8-wallet-17", u"icons8-receipt-17", u"icons8-survey-17"});

    // Rows.
    TPelluxPanel* Rows = GalleryCard(Form, 20, 68, 860, 240, u"横排工具栏");
    TPelluxToolbar* Main = Bar(Rows, Bounds(16, 40, 828, 68), 72, 60);
    Main->SetImages(Large);
    Main->SetSpaceSize(4);
    Item(Main, u"新建", 0);
    Item(Main, u"查找", 1);
    // The drop-down menu and its entries are owned by the form, not by the toolbar they are
    // attached to.
    auto* Menu = new TPopupMenu(Form);
    for (const char16_t* Caption : {u"收件箱", u"已发送"}) {
        auto* Entry = new TMenuItem(Form);
        Entry->SetCaption(Caption);
        Menu->Items()->Add(Entry);
    }
    Item(Main, u"邮件", 2)->SetDropdownMenu(Menu);
    Spacer(Main);
    // The message, account and team buttons share group 1, with the account button down. This is
    // the group the note describes.
    Item(Main, u"消息", 3, ilBottom, 1);
    Item(Main, u"账户", 4, ilBottom, 1)->SetDown(true);
    Item(Main, u"团队", 5, ilBottom, 1);
    Spacer(Main);
    Item(Main, u"删除", 6)->SetEnabled(false);
    GalleryNote(Rows, 16, 114, u"图标在上；“邮件”带下拉区；消息、账户、团队为一组；“删除”禁用。");

    TPelluxToolbar* Layouts = Bar(Rows, Bounds(16, 142, 428, 64), 102, 56);
    Layouts->SetImages(Small);
    Item(Layouts, u"文字在下", 0, ilBottom);
    Item(Layouts, u"文字在上", 1, ilTop);
    Item(Layouts, u"文字在左", 2, ilLeft);
    Item(Layouts, u"文字在右", 3, ilRight);
    GalleryNote(Rows, 16, 214, u"四种文字位置。");

    TPelluxToolbar* Scrolled = Bar(Rows, Bounds(476, 142, 368, 35), 84, 29);
    Scrolled->SetImages(Small);
    // Icon keeps counting after this loop, which leaves it at 7. The navigation column below
    // continues from there with Icon++ % 8, giving icons 7, 0, 1 and 2.
    int Icon = 0;
    for (const char16_t* Caption : {u"首页", u"统计", u"日程", u"设置", u"客户", u"账单", u"订单"})
        Item(Scrolled, Caption, Icon++, ilRight, 2);
    Scrolled->Items()->Items(2)->SetDown(true);
    // Called twice, so the overflowing bar starts two scroll steps in and its scroll buttons are
    // visible.
    Scrolled->ScrollFront();
    Scrolled->ScrollFront();
    GalleryNote(Rows, 476, 186, u"放不下时出现滚动按钮，按住连续滚动。");

    // Columns.
    TPelluxPanel* Columns = GalleryCard(Form, 20, 320, 420, 300, u"竖排工具栏");
    // The option pages stack vertically with 1 px between buttons and only a right border. Their
    // look comes from the optionsbar button image rather than icons.
    TPelluxToolbar* Options = Bar(Columns, Bounds(16, 44, 136, 220), 119, 35);
    Options->SetMultiLine(true);
    Options->SetSpaceSize(1);
    Options->SetBorderSides({sdRight});
    Options->SetColor(clWhite);
    Options->ButtonImage()->SetImage(u"optionsbar");
    Options->FontHot()->SetColor(RGB(10, 164, 236));
    Options->FontDown()->SetColor(clWhite);
    for (const char16_t* Caption : {u"常规设置", u"界面外观", u"消息提醒", u"账户安全", u"高级选项"})
        Item(Options, Caption, -1, ilRight, 1);
    Options->Items()->Items(0)->SetDown(true);

    TPelluxToolbar* Nav = Bar(Columns, Bounds(170, 44, 140, 220), 128, 34);
    Nav->SetMultiLine(true);
    Nav->SetImages(Small);
    Nav->SetMarginSize(8);
    for (const char16_t* Caption : {u"首页", u"统计", u"日程", u"设置"})
        Item(Nav, Caption, Icon++ % 8, ilRight, 3);
    Nav->Items()->Items(1)->SetDown(true);

    // A 44 px wide column of eight icon-only buttons. The caption text of each is hidden.
    TPelluxToolbar* Mini = Bar(Columns, Bounds(328, 44, 44, 220), 30, 30);
    Mini->SetMultiLine(true);
    Mini->SetImages(Small);
    Mini->SetSpaceSize(8);
    for (int I = 0; I < 8; ++I) Item(Mini, u"", I)->Text()->SetVisible(false);
    GalleryNote(Columns, 16, 272, u"选项页、带图标的导航、只有图标的窄条（可上下滚动）。");

    // Tab sets.
    TPelluxPanel* Sets = GalleryCard(Form, 452, 320, 428, 300, u"标签栏");
    // A blue panel the same colour as the tab set's background. The tab set sits 4 px down inside
    // it, so the strip shows above the tabs.
    auto* Strip = Make<TPelluxPanel>(Sets, Bounds(16, 44, 396, 34));
    Strip->SetAlpha(255);
    Strip->SetBorderSides({});
    Strip->SetColor(RGB(36, 104, 196));
    TPelluxTabset* Pages = Tabs(Strip, Bounds(0, 4, 396, 30), RGB(36, 104, 196),
                                {u"首页", u"订单管理", u"客户资料", u"报表中心"});
    Pages->Font()->SetColor(clWhite);
    Pages->FontHot()->SetColor(RGB(24, 24, 24));
    Pages->FontDown()->SetColor(RGB(24, 24, 24));
    // The home tab cannot be closed.
    Pages->OnPaintCloseButton = [](TObject*, TPelluxToolbarItemData* Tab, bool& Allow) {
        Allow = Tab->Index() != 0;
    };
    Pages->Items()->Items(1)->SetDown(true);
    GalleryNote(Sets, 16, 86, u"自动宽度，每页一个关闭按钮（首页没有）。");

    TPelluxTabset* Docs = Tabs(Sets, Bounds(16, 120, 396, 34), RGB(236, 241, 247),
                               {u"文档一", u"文档二", u"文档三", u"文档四"});
    // Only this set allows dragging, which the tour's drag pose uses.
    Docs->SetAllowDragTab(true);
    Docs->FontHot()->SetColor(RGB(36, 104, 196));
    Docs->FontDown()->SetColor(RGB(24, 24, 24));
    Docs->Items()->Items(0)->SetDown(true);
    GalleryNote(Sets, 16, 162, u"拖动标签换位：空出的位置就是放下的地方。");
    TPelluxTabset* Iconic =
        Tabs(Sets, Bounds(16, 196, 396, 34), RGB(236, 241, 247), {u"首页", u"统计", u"日程"});
    Iconic->SetImages(Small);
    // Each tab takes the image at its own position and puts its caption to the right of the icon.
    for (int I = 0; I < Iconic->Items()->Count(); ++I) {
        Iconic->Items()->Items(I)->SetImageIndex(I);
        Iconic->Items()->Items(I)->SetTextLayout(ilRight);
    }
    Iconic->FontHot()->SetColor(RGB(36, 104, 196));
    Iconic->FontDown()->SetColor(RGB(24, 24, 24));
    Iconic->Items()->Items(2)->SetDown(true);
    GalleryNote(Sets, 16, 238, u"图标与文字并排，文字为关闭按钮让出位置。");
    // The tour drags the second tab two places to the right.
    Form->SetDragPose(Docs, TPoint{120, 17}, TPoint{250, 24});
}
