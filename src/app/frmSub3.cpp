/*
 * Lays out a button showcase: a transparent 960 × 482 block, centred in the page, holding five
 * groups made by PageGroup (common, rounded, dropdown, image and grouped buttons). Each group has
 * its own Create step, called from the constructor. PaletteRow and Segments make rows of buttons;
 * Segments returns what it made so callers can keep the buttons they need as fields. One skinned
 * popup menu serves both dropdown buttons, and the inbox tile paints a count badge over itself.
 * InitData applies GreyPressed to the outline buttons kept as fields, and Resize re-centres the
 * block.
 */
#include "app/frmSub3.h"

#include "app/uPageKit.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxCountBar.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMarker.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxShape.h"
#include "draw/uQvSurface.h"
#include "forms/uPelluxMenu.h"
#include "framework/uQvMenus.h"

namespace {

// Two half-width groups per row with a 16-pixel gap: 472 + 16 + 472 = 960. Rows are 150 high at Y
// 0, 166 and 332, so the last ends at 482.
constexpr int BlockWidth = 960;
constexpr int BlockHeight = 482;
constexpr int Half = 472;

struct TPaletteEntry {
    const char16_t* Caption;
    TColor Color;
};
const TPaletteEntry Palette[] = {
    {u"Info", RGB(23, 162, 184)},   {u"Danger", RGB(220, 53, 69)},  {u"Primary", RGB(36, 104, 196)},
    {u"Success", RGB(40, 167, 69)}, {u"Warning", RGB(255, 193, 7)}, {u"Dark", RGB(52, 58, 64)},
};

// The six colour buttons in a row at Y, rounded by Radius.
void PaletteRow(TWinControl* Parent, int Y, int Radius) {
    // Six 66-wide buttons at a 72 step: the last starts at 18 + 5 × 72 = 378 and ends at 444,
    // inside the 472-wide group.
    int X = 18;
    for (const TPaletteEntry& P : Palette) {
        PaletteButton(Parent, Bounds(X, Y, 66, 30), P.Caption, P.Color, Radius);
        X += 72;
    }
}

}  // namespace

TSubBaseFrame3::TSubBaseFrame3(TComponent* AOwner) : TSubBaseFrame(AOwner) {
    pnlCenter = Make<TPelluxPanel>(this, Bounds(0, 0, BlockWidth, BlockHeight));
    pnlCenter->SetName(u"pnlCenter");
    pnlCenter->SetAlpha(0);
    pnlCenter->SetBorderSides({});
    CreateCommon();
    CreateRounded();
    CreateDropdown();
    CreateImages();
    CreateGroups();
    Resize();
}

void TSubBaseFrame3::CreateCommon() {
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(0, 0, Half, 150), u"Common Buttons");
    btnDefault = Make<TPelluxButton>(G, Bounds(18, 54, 96, 30));
    btnDefault->SetName(u"btnDefault");
    btnDefault->SetCaption(u"Default");
    btnDefault->Font()->SetName(DemoFaceName);
    btnDefault->Font()->SetSize(9);
    lnk1 = Make<TQvURLButton>(G, Bounds(134, 60, 10, 10));
    lnk1->SetName(u"lnk1");
    lnk1->Font()->SetName(DemoFaceName);
    lnk1->Font()->SetSize(9);
    lnk1->Font()->SetColor(PageAccent);
    lnk1->FontHot()->Assign(lnk1->Font());
    lnk1->FontHot()->SetStyle(TFontStyles{fsUnderline});
    lnk1->SetCaption(u"Link Button");
    PaletteRow(G, 100, 4);
}

void TSubBaseFrame3::CreateRounded() {
    // The same layout as the common group, but with a radius of 15, half the 30-pixel button
    // height.
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(BlockWidth - Half, 0, Half, 150), u"Rounded Button");
    btnRoundDefault = OutlineButton(G, Bounds(18, 54, 96, 30), u"Default", 15);
    btnRoundDefault->SetName(u"btnRoundDefault");
    PaletteRow(G, 100, 15);
}

void TSubBaseFrame3::CreateDropdown() {
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(0, 166, Half, 150), u"Button Dropdown");
    // Owned by the frame. mu1 supplies the skin: DrawMenuItem is applied to each item before it
    // joins pm1.
    mu1 = new TPelluxMenu(this);
    mu1->SetName(u"mu1");
    mu1->Font()->SetName(DemoFaceName);
    mu1->Font()->SetHeight(-12);
    mu1->HotFont()->SetName(DemoFaceName);
    mu1->HotFont()->SetHeight(-12);
    mu1->HotFont()->SetColor(clBlack);
    mu1->SetLineColor(15329769);
    mu1->SetMenu_bk(u"menubk");
    mu1->SetMenu_hilight(u"ht");
    mu1->SetGlyphBarWidth(14);
    pm1 = new TPopupMenu(this);
    pm1->SetName(u"pm1");
    for (const char16_t* Caption :
         {u"Item1", u"Item2", u"Item3", u"Item4", u"Item5", u"Item6", u"中文名称"}) {
        // Items are owned by the frame; Add places each in pm1's list.
        auto* Item = new TMenuItem(this);
        Item->SetCaption(Caption);
        mu1->DrawMenuItem(Item);
        pm1->Items()->Add(Item);
    }
    btnDropdown = Make<TPelluxButton>(G, Bounds(18, 56, 120, 30));
    btnDropdown->SetName(u"btnDropdown");
    btnDropdown->SetCaption(u"Dropdown");
    btnDropdown->Font()->SetName(DemoFaceName);
    btnDropdown->Font()->SetSize(9);
    // Both dropdown buttons share pm1, so the same seven items open from either one.
    btnDropdown->SetDropdownMenu(pm1);
    // A light fill, on which the drop-down arrow shows.
    btnDropdownColor = PaletteButton(G, Bounds(156, 56, 120, 30), u"Actions", RGB(220, 234, 252));
    btnDropdownColor->SetName(u"btnDropdownColor");
    btnDropdownColor->SetDropdownMenu(pm1);
    DemoLabel(G, 18, 108, u"按钮右侧的箭头展开同一个皮肤菜单。", 9, DemoMuted);
}

void TSubBaseFrame3::CreateImages() {
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(BlockWidth - Half, 166, Half, 150), u"Image Button");
    const struct {
        const char16_t* Image;
        const char16_t* Hint;
    } Images[] = {{u"software_info_upgrade", u"升级"},
                  {u"btn_browser_dir", u"浏览文件夹"},
                  {u"btn_browser_file", u"浏览文件"},
                  {u"garbage", u"清理"},
                  {u"img_file_recv", u"Inbox"}};
    int X = 18;
    for (const auto& I : Images) {
        // Five 76-wide tiles at a 90 step: X 18, 108, 198, 288 and 378, the last ending at 454.
        auto* B = Make<TPelluxImageButton>(G, Bounds(X, 46, 76, 74));
        B->SetCanFocused(false);
        TPngPictures* P = B->Pictures();
        P->SetImage(I.Image);
        P->SetCount(3);
        P->SetActive(true);
        // Room above the tile for the badge.
        B->ImageOffset()->SetY(6);
        B->SetHint(I.Hint);
        B->SetShowHint(true);
        // The last one made is the inbox.
        btn27 = B;
        X += 90;
    }
    // The inbox tile is captioned below.
    btn27->SetName(u"btn27");
    // 98 high: the 74-pixel tile plus room for the caption placed at Y 74.
    btn27->SetHeight(98);
    btn27->SetCaption(u"Inbox");
    btn27->SetCaptionVisible(true);
    btn27->CaptionOffset()->SetY(74);
    btn27->Font()->SetName(DemoFaceName);
    btn27->Font()->SetSize(9);
    btn27->Font()->SetColor(DemoInk);
    btn27->HotFont()->Assign(btn27->Font());
    // Owned by the frame and parented to no control; it is drawn through btn27's OnCustomPaint
    // below.
    qvcm1 = new TPelluxCircleMarker(this);
    qvcm1->SetName(u"qvcm1");
    qvcm1->SetText(u"12");
    qvcm1->Font()->SetName(u"Tahoma");
    qvcm1->Font()->SetHeight(-11);
    qvcm1->Font()->SetColor(clWhite);
    qvcm1->Brush()->SetColor(1219827);
    qvcm1->Pen()->SetStyle(psClear);
    // In the tile's surface coordinates: the 23 × 15 badge spans X 45 to 68 of the 76-wide tile,
    // at the top, in the 6 pixels that ImageOffset left free.
    qvcm1->SetX(45);
    qvcm1->SetY(0);
    qvcm1->SetWidth(23);
    qvcm1->SetHeight(15);
    qvcm1->SetRoundSize(12);
    // Over the tile rather than under it, so no state of the tile hides the count.
    btn27->OnCustomPaint = [this](TObject*, TSurface32* Surface) { qvcm1->Draw(Surface->Handle()); };
}

void TSubBaseFrame3::CreateGroups() {
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(0, 332, BlockWidth, 150), u"Button Groups");
    // The horizontal set uses group 1 and the vertical set group 2, so each has its own down
    // button; only the vertical buttons are kept as fields.
    Segments(G, 18, 60, 64, 1, false, {u"Left", u"Middle", u"Right"});
    const std::vector<TPelluxCornerButton*> Down =
        Segments(G, 228, 46, 80, 2, true, {u"Top", u"Middle", u"Bottom"});
    btnTop = Down[0];
    btnMiddle = Down[1];
    btnBottom = Down[2];
    cnt1 = Make<TPelluxCountBar>(G, Bounds(330, 58, 390, 34));
    cnt1->SetName(u"cnt1");
    cnt1->SetNumCount(15);
    cnt1->SetColor(PageGroupFill);
    btnMessages = IconButton(G, Bounds(738, 60, 104, 30), u"Messages", u"icons8-important-mail-24");
    btnMessages->SetName(u"btnMessages");
    btnUsers = IconButton(G, Bounds(850, 60, 82, 30), u"Users", u"icons8-account-24");
    btnUsers->SetName(u"btnUsers");
}

// One outline button per caption, starting down at the first. Horizontal buttons step W - 1 and
// vertical ones step 27 at a height of 28, so neighbours overlap by one pixel; e.g. X 18 and W 64
// give lefts of 18, 81 and 144.
std::vector<TPelluxCornerButton*> TSubBaseFrame3::Segments(TWinControl* Parent, int X, int Y, int W,
                                                           int Group, bool Vertical,
                                                           std::initializer_list<const char16_t*> Captions) {
    std::vector<TPelluxCornerButton*> Made;
    const TQvCorners First = Vertical ? TQvCorners{TopLeft, TopRight} : TQvCorners{TopLeft, BottomLeft};
    const TQvCorners Last =
        Vertical ? TQvCorners{BottomLeft, BottomRight} : TQvCorners{TopRight, BottomRight};
    int I = 0;
    for (const char16_t* Caption : Captions) {
        // Neighbours share their border line.
        const TRect R = Vertical ? Bounds(X, Y + I * 27, W, 28) : Bounds(X + I * (W - 1), Y, W, 30);
        TPelluxCornerButton* B = OutlineButton(Parent, R, Caption, 6);
        // The first button rounds its outer side, the last the opposite side, and middle ones
        // round none; with a single caption the first branch wins.
        B->SetCorners(I == 0 ? First : I + 1 == static_cast<int>(Captions.size()) ? Last : TQvCorners{});
        B->SetGroupIndex(Group);
        if (I == 0) B->SetDown(true);
        Made.push_back(B);
        ++I;
    }
    return Made;
}

TPelluxCornerButton* TSubBaseFrame3::IconButton(TWinControl* Parent, const TRect& R, const String& Caption,
                                                const char16_t* Image) {
    TPelluxCornerButton* B = OutlineButton(Parent, R, Caption, 6);
    B->SetImage(Image);
    B->ImageOffset()->SetX(8);
    B->ImageOffset()->SetY(3);
    B->CaptionOffset()->SetX(14);
    return B;
}

// Every pointer in the list must be set, which the Create steps do in the constructor.
void TSubBaseFrame3::InitData() {
    TSubBaseFrame::InitData();
    for (TPelluxCornerButton* B : {btnRoundDefault, btnTop, btnMiddle, btnBottom, btnMessages, btnUsers})
        GreyPressed(B);
}

// The null check covers a Resize that comes before the constructor has made pnlCenter.
void TSubBaseFrame3::Resize() {
    TSubBaseFrame::Resize();
    if (pnlCenter != nullptr) CentreInPage(this, pnlCenter);
}
