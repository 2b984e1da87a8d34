/*
 * Holds the gallery's page table and its lookup by name, and builds a page's window: 900 pixels
 * wide at the page's height, with a gradient header; the page's Build function fills the rest.
 */
#include "app/frmGallery.h"

#include "app/frmGalleryPages.h"
#include "app/uGalleryKit.h"
#include "controls/uPelluxPanel.h"

// Returns a function-local static, built once on first use; the reference stays valid until the
// program ends.
const std::vector<TGalleryPage>& GalleryPages() {
    // One line a page; its unit builds it.
    static const std::vector<TGalleryPage> Pages = {
        {"controls", u"按钮 · 面板 · 标签", 620, BuildGalleryControls},
        {"shapes", u"形状 · 线条 · 徽标 · HTML 标签 · 选择与滚动", 632, BuildGalleryShapes},
        {"gauges", u"进度条 · 滑块 · 仪表盘 · 环形进度", 720, BuildGalleryGauges},
        {"lists", u"下拉框 · 列表框 · 单选 · 多选 · 自绘", 560, BuildGalleryLists},
        {"toolbars", u"工具栏 · 竖排工具栏 · 标签栏", 640, BuildGalleryToolbars},
        {"edits", u"编辑框 · 内嵌项目 · 气泡提示", 654, BuildGalleryEdits},
        {"search", u"搜索编辑框 · 拼音首字母筛选", 428, BuildGallerySearch},
        {"dates", u"月历 · 时间网格 · 日期时间选择器", 700, BuildGalleryDates},
        {"icons", u"图标按钮列表 · 编辑模式 · 分页栏", 632, BuildGalleryIcons},
        {"hints", u"提示窗口 · 四个方向 · 图片提示", 420, BuildGalleryHints},
    };
    return Pages;
}

const TGalleryPage* FindGalleryPage(const std::string& Name) {
    // Linear search by text; the first match wins, and an unknown name gives nullptr.
    for (const TGalleryPage& P : GalleryPages())
        if (Name == P.Name) return &P;
    return nullptr;
}

TGalleryForm::TGalleryForm(TComponent* AOwner, const TGalleryPage& Page) : TForm(AOwner) {
    DemoFormStyle(this, u"GalleryForm", 900, Page.Height);

    // Header: a left-anchored gradient band with the title.
    auto* Header = Make<TPelluxPanel>(this, Bounds(0, 0, 900, 52));
    // Aligned to the top, the header spans the window's width.
    Header->SetAlign(alTop);
    Header->SetAlpha(255);
    Header->SetBorderSides({});
    Header->SetBackgroundFillType(ftGradient);
    Header->SetGradientDirection(gdHorizontal);
    Header->SetGradientAlign(gaLeft);
    Header->SetGradientSize(100);
    Header->SetGradientStartColor(RGB(36, 104, 196));
    Header->SetGradientEndColor(RGB(64, 150, 230));
    DemoLabel(Header, 20, 13, u"Pellux 控件库", 13, clWhite, true);
    DemoLabel(Header, 170, 20, Page.Subtitle, 9, RGB(214, 232, 252));
    // Build runs last, once the header exists, and may set the form's hot control, drag pose or
    // Pose.
    Page.Build(this);
}
