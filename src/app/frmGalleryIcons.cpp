// The gallery's icons page: an icon button list as a launcher (checked, disabled and hot
// cells), the same list in edit mode with delete buttons and trembling cells, and count
// bars at the start, in the middle and at the end of their pages.

#include "app/frmGallery.h"
#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxCountBar.h"
#include "controls/uPelluxPanel.h"
#include "framework/uQvImgList.h"

namespace {

// Builds a 30 x 30 image list from the skin's images. A name the skin lacks is skipped because
// GetImageByName returns no image, so the list can hold fewer than six icons. Each row stride is
// the width times 4 bytes, which treats every skin image as 32 bits per pixel.
TImageList* LauncherIcons(TComponent* Owner) {
    auto* List = new TImageList(Owner);
    List->SetSize(30, 30);
    for (const char16_t* Name : {u"icons8-home-page-30", u"icons8-browse-page-30", u"icons8-image-30",
                                 u"icons8-clear-shopping-cart-30", u"icons8-open-in-browser-30",
                                 u"icons8-navigation-toolbar-bottom-30"})
        if (TPelluxImage* I = SkinResManager().GetImageByName(Name, false))
            List->AddPixels(I->Bits(), I->Width(), I->Height(), static_cast<ptrdiff_t>(I->Width()) * 4);
    return List;
}

// Makes an icon button list with 76 x 78 cells spaced 8 apart, centred on its items, and fills it
// with eight captioned items. There are eight captions but only six icons, so the icon index
// wraps.
TPelluxIconButtonList* Launcher(TWinControl* Parent, TRect R, TImageList* Icons) {
    auto* L = Make<TPelluxIconButtonList>(Parent, R);
    L->SetBoundsRect(R);
    L->SetAlpha(255);
    L->SetColor(RGB(247, 249, 252));
    L->SetDoubleBorder(false);
    L->SetBorderColor(GalleryLine);
    L->SetImages(Icons);
    L->SetItemWidth(76);
    L->SetItemHeight(78);
    L->SetItemSpaceSize(8);
    L->SetAlignWithItems(ihaCenter);
    L->Font()->SetName(DemoFaceName);
    L->Font()->SetSize(9);
    L->Font()->SetColor(DemoInk);
    int Icon = 0;
    for (const char16_t* Caption :
         {u"首页", u"浏览", u"相册", u"购物车", u"打开网页", u"工具栏", u"收藏", u"图库"}) {
        TQvIconButtonItem* Item = L->Items()->Add();
        Item->SetCaption(Caption);
        // Icon++ % 6 cycles through the six icons: the seventh and eighth items (indexes 6 and 7)
        // get icons 0 and 1 again.
        Item->SetImageNormalIndex(Icon++ % 6);
    }
    return L;
}

// Makes a 396 x 34 count bar. The page count is set before SkipTo, so the jump is made against the
// bar's final number of pages.
TPelluxCountBar* Pager(TWinControl* Parent, int X, int Y, int Pages, int Page, TCountKinds Kinds) {
    auto* B = Make<TPelluxCountBar>(Parent, Bounds(X, Y, 396, 34));
    B->SetBoundsRect(Bounds(X, Y, 396, 34));
    B->SetKinds(Kinds);
    B->SetNumCount(Pages);
    B->SkipTo(Page);
    B->Font()->SetName(DemoFaceName);
    B->Font()->SetColor(DemoInk);
    B->SetColorNormal(RGB(236, 241, 247));
    B->SetColorFocus(RGB(36, 104, 196));
    return B;
}

}  // namespace

// Both launchers share one image list, which the form owns.
void BuildGalleryIcons(TGalleryForm* Form) {
    TImageList* Icons = LauncherIcons(Form);

    TPelluxPanel* Normal = GalleryCard(Form, 20, 68, 424, 300, u"图标按钮列表");
    TPelluxIconButtonList* Home = Launcher(Normal, Bounds(16, 40, 392, 210), Icons);
    // Item indexes follow the caption order in Launcher: index 1 is the second caption, which gets
    // the check, and index 6 is the seventh, which is disabled.
    Home->Items()->Items(1)->SetChecked(true);
    Home->Items()->Items(6)->SetEnabled(false);
    GalleryNote(Normal, 16, 262, u"单击选中（“浏览”已选中）；“收藏”禁用；行放不下时出现滚动条。");
    Form->SetHotControl(Home);

    TPelluxPanel* Edit = GalleryCard(Form, 456, 68, 424, 300, u"编辑模式");
    TPelluxIconButtonList* Desk = Launcher(Edit, Bounds(16, 40, 392, 210), Icons);
    // Shaking is switched on before EnterEdit so the cells already tremble when edit mode starts.
    // Item 0 is read-only, which the note says leaves it without a delete button.
    Desk->SetShakeInEdit(true);
    Desk->Items()->Items(0)->SetReadOnly(true);
    Desk->EnterEdit();
    GalleryNote(Edit, 16, 262, u"每格左上角的按钮删除它（“首页”只读）；图标微微抖动，可拖动换位。");

    TPelluxPanel* Pages = GalleryCard(Form, 20, 380, 860, 236, u"分页栏");
    // Page numbers, previous, next and the skip ellipsis. The third bar adds first-page and
    // last-page buttons to this set.
    const TCountKinds Plain{ckNum, ckPrevious, ckNext, ckSkip};
    // The three bars are 52 px apart (y 44, 96, 148). Each has 20 pages and opens on page 1, 9 or
    // 20, to show the number window at the start, the middle and the end.
    Pager(Pages, 16, 44, 20, 1, Plain);
    GalleryNote(Pages, 428, 52, u"第 1 页：省略号代表中间的页，最后是末页。");
    Pager(Pages, 16, 96, 20, 9, Plain);
    GalleryNote(Pages, 428, 104, u"第 9 页：页码窗口从当前页开始。");
    Pager(Pages, 16, 148, 20, 20, Plain + TCountKinds{ckFirst, ckLast});
    GalleryNote(Pages, 428, 156, u"第 20 页：窗口靠到末尾，带首页和末页按钮。");
    GalleryNote(Pages, 16, 196, u"当前页高亮，悬停的页加框；到头时上一页、下一页变灰。");
}
