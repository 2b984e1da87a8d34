// The main window's bars and menus: the mini toolbar that stands in for the collapsed
// navigation bar, the tabs menu, the title-bar menu with the About box, the status bar with
// its update link, the hint placement, and the mask that follows the window.

#include "app/frmFlash.h"
#include "app/frmLodingMask.h"
#include "app/frmMain.h"
#include "app/frmNAVbar.h"
#include "app/uNAVbarIcons.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxHint.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxLine.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxPopupMessage.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxToolbar.h"
#include "draw/uPelluxDPI.h"
#include "draw/uPelluxImage.h"
#include "forms/uPelluxMenu.h"
#include "framework/uQvApplication.h"
#include "framework/uQvImage.h"
#include "framework/uQvImgList.h"
#include "framework/uQvMenus.h"
#include "platform/uQvMessages.h"
#include "skin/uPelluxResManager.h"

namespace {

// The mini toolbar's icons, in the order of its items' image indexes.
constexpr const char16_t* MinibarIcons[] = {
    u"t5",
    u"icons8-survey-17",
    u"icons8-encashment-car-17",
    u"icons8-expired-17",
    u"icons8-group-task-17",
    u"icons8-hierarchy-17",
    u"icons8-home-17",
};

// The navigation panel's width when expanded, at 96 dpi.
constexpr int ExpandedNAVWidth = 200;
// Where the title label goes while the navigation bar is collapsed (the logo is hidden).
constexpr int CollapsedTitleX = 10;
constexpr int TitleY = 8;
// The mini toolbar's hint: this far right of the hot item, its top this far above the
// item's middle (about half a one-line hint), at 96 dpi.
constexpr int MinibarHintGap = 6;
constexpr int MinibarHintRise = 13;
// The tabs menu sits this much above its button's bottom edge, at 96 dpi.
constexpr int TabsMenuRise = 2;

// A skin icon (its variant for the screen's dpi) drawn white into Image, a picture of its own.
void SetWhiteIcon(TImage* Image, const char16_t* Name) {
    TPelluxImage* Icon = SkinResManager().GetImageByName(Name, true);
    if (Icon == nullptr) return;
    TQvPicture P;
    P.Format = qfPng;
    P.Width = Icon->Width();
    P.Height = Icon->Height();
    P.HasAlpha = true;
    TQvPictureFrame Frame;
    Frame.Pixels.assign(Icon->Bits(), Icon->Bits() + static_cast<size_t>(P.Width) * P.Height);
    // The icon's coverage kept, its ink white like the bar's texts.
    for (uint32_t& Pixel : Frame.Pixels) Pixel = (Pixel & 0xFF000000u) | 0x00FFFFFFu;
    P.Frames.push_back(std::move(Frame));
    TPngImage Png;
    Png.TakePicture(std::move(P), {});
    Image->Picture()->SetGraphic(&Png);
}

}  // namespace

void TMainForm::BindBars() {
    tblMinibar = Part<TPelluxToolbar>(u"tblMinibar");
    btnTabsMenu = Part<TPelluxButton>(u"btnTabsMenu");
    PelluxButton1 = Part<TPelluxButton>(u"PelluxButton1");
    pnlStateBar = Part<TPelluxPanel>(u"pnlStateBar");
    img1 = Part<TImage>(u"img1");
    img2 = Part<TImage>(u"img2");
    img3 = Part<TImage>(u"img3");
    lbl4 = Part<TPelluxLabel>(u"lbl4");
    lbl1 = Part<TPelluxLabel>(u"lbl1");
    lbl2 = Part<TPelluxLabel>(u"lbl2");
    mlsknln1 = Part<TPelluxLine>(u"mlsknln1");
    mlsknln2 = Part<TPelluxLine>(u"mlsknln2");
    lbCheckUpdate = Part<TPelluxHtmlLabel>(u"lbCheckUpdate");
    mm1 = Part<TMainMenu>(u"mm1");
    N6 = Part<TMenuItem>(u"N6");
    pmTabsMenu = Part<TPopupMenu>(u"pmTabsMenu");
    mu1 = Part<TPelluxMenu>(u"mu1");
    pmsg1 = Part<TPelluxPopupMessage>(u"pmsg1");
    il1 = Part<TImageList>(u"il1");
    sh1 = Part<TPelluxHint>(u"sh1");

    btnHideNAVBar->OnClick = [this](TObject* S) { btnHideNAVBarClick(S); };
    btnShowNAVBar->OnClick = [this](TObject* S) { btnShowNAVBarClick(S); };
    btnTabsMenu->OnClick = [this](TObject* S) { btnTabsMenuClick(S); };
    tblMinibar->OnItemClick = [this](TObject*, int Index) {
        if (NAVbarFrame != nullptr) NAVbarFrame->ClickNAVItemByID(tblMinibar->Items()->Items(Index)->Tag());
    };
    N6->OnClick = [this](TObject* S) { N6Click(S); };
    lbCheckUpdate->OnHyperLinkClick = [this](TObject* S, const String& Link) {
        lbCheckUpdateHyperLinkClick(S, Link);
    };
    sh1->OnSelectHintDirection = [this](TControl* C, TPoint& P, THintDirection& D) {
        sh1SelectHintDirection(C, P, D);
    };
    LoadMinibarIcons();
    LoadStatePictures();
}

void TMainForm::LoadMinibarIcons() {
    il1->Clear();
    for (const char16_t* Name : MinibarIcons) AddSkinIcon(il1, Name);
}

void TMainForm::LoadStatePictures() {
    SetWhiteIcon(img1, u"icons8-account-17");
    SetWhiteIcon(img2, u"icons8-planner-17");
    SetWhiteIcon(img3, u"icons8-network-drive-17");
}

void TMainForm::ApplySkinToBars(TColor Title) {
    if (pnlStateBar != nullptr) pnlStateBar->SetColor(Title);
    if (pmsg1 != nullptr) pmsg1->SetTitileColor(Title);
    if (il1 != nullptr) LoadMinibarIcons();
    // The dpi may have changed with the repaint that raised this.
    if (img1 != nullptr) LoadStatePictures();
}

void TMainForm::ForgetBar(const TComponent* AComponent) {
    if (AComponent == pnlStateBar) pnlStateBar = nullptr;
    if (AComponent == pmsg1) pmsg1 = nullptr;
    if (AComponent == il1) il1 = nullptr;
    if (AComponent == tblMinibar) tblMinibar = nullptr;
    // The pictures are loaded together.
    if (AComponent == img1 || AComponent == img2 || AComponent == img3) img1 = img2 = img3 = nullptr;
}

// ---- Collapsing and expanding the navigation bar ---------------------------------------

bool TMainForm::NAVBarExpanded() const {
    return tblMinibar == nullptr || tblMinibar->Width() < pnlLeft->Width();
}

void TMainForm::btnHideNAVBarClick(TObject*) {
    qvskncmg1->SetVisible(false);
    pnlLeft->SetBackgroundImage(u"");
    tblMinibar->Show();
    pnlLeft->SetWidth(tblMinibar->Width());
    nclbl1->Pos()->SetYValue(TitleY);
    nclbl1->Pos()->SetXValue(CollapsedTitleX);
    nclbl1->Invalidate();
    Application->ProcessMessages();
}

void TMainForm::btnShowNAVBarClick(TObject*) {
    tblMinibar->Hide();
    pnlLeft->SetWidth(ScaleByDPI(this, ExpandedNAVWidth));
    qvskncmg1->SetVisible(true);
    pnlLeft->SetBackgroundImage(u"fdfd");
    nclbl1->Pos()->SetYValue(TitleY);
    CentreTitle();
    nclbl1->Invalidate();
    Application->ProcessMessages();
}

// ---- The tabs menu ---------------------------------------------------------------------

void TMainForm::btnTabsMenuClick(TObject*) {
    pmTabsMenu->Items()->Clear();
    const auto Add = [this](const String& Caption, int Tag) {
        auto* Item = new TMenuItem(this);
        Item->SetCaption(Caption);
        Item->SetTag(Tag);
        Item->OnClick = [this](TObject* S) { TabsMenuItemClick(S); };
        mu1->DrawMenuItem(Item);
        pmTabsMenu->Items()->Add(Item);
    };
    for (int I = 0; I < tbsTop->Items()->Count(); ++I) Add(tbsTop->Items()->Items(I)->Text()->Text(), I);
    Add(u"-", 0);
    Add(u"关闭其它页面", CloseOtherTabsTag);
    Add(u"关闭所有页面", CloseAllTabsTag);
    const TPoint At =
        btnTabsMenu->ClientToScreen(TPoint{0, btnTabsMenu->Height() - ScaleByDPI(this, TabsMenuRise)});
    pmTabsMenu->Popup(At.X, At.Y);
}

void TMainForm::TabsMenuItemClick(TObject* Sender) {
    const auto* Item = static_cast<const TMenuItem*>(Sender);
    const int Tag = static_cast<int>(Item->Tag());
    if (Tag == CloseOtherTabsTag || Tag == CloseAllTabsTag) {
        const int Keep = Tag == CloseOtherTabsTag ? tbsTop->FocusItemIndex() : -1;
        for (int I = tbsTop->Items()->Count() - 1; I >= 0; --I)
            if (I != Keep) ClosePage(I);
        return;
    }
    // The tabs may have changed since the menu listed them.
    if (Tag >= 0 && Tag < tbsTop->Items()->Count()) tbsTop->SetFocusItemIndex(Tag);
}

// ---- Status bar, About box, hints ------------------------------------------------------

void TMainForm::lbCheckUpdateHyperLinkClick(TObject*, const String& Link) {
    if (Link != u"checkupdate") return;
    pmsg1->Popup(u"检查更新",
                 u"您当前使用的软件已是最新版本！\r\r"
                 u"The software you are currently using is the latest version!",
                 miSuccess);
}

void TMainForm::N6Click(TObject*) {
    TFlashForm* About = Create<TFlashForm>(this);
    About->SetTag(1);
    const TQvAliveCheck Alive = About->AliveCheck();
    About->ShowModal();
    if (Alive.Alive()) About->Free();
}

void TMainForm::sh1SelectHintDirection(TControl* Control, TPoint& Pos, THintDirection& Direction) {
    if (Control != tblMinibar) {
        if (dynamic_cast<TPelluxCustomButton*>(Control) != nullptr) Direction = hdDown;
        sh1->SetAutoPosition(true);
        return;
    }
    sh1->SetAutoPosition(false);
    Direction = hdRight;
    const int Hot = tblMinibar->HotItemIndex();
    if (Hot < 0 || Hot >= tblMinibar->Items()->Count()) return;
    const TRect R = tblMinibar->Items()->Items(Hot)->Rect();
    Pos = tblMinibar->ClientToScreen(TPoint{R.Right + ScaleByDPI(this, MinibarHintGap),
                                            (R.Top + R.Bottom) / 2 - ScaleByDPI(this, MinibarHintRise)});
}

// ---- The wait mask follows the window --------------------------------------------------

void TMainForm::WndProc(TMessage& Message) {
    const TQvAliveCheck Alive = AliveCheck();
    TBaseForm::WndProc(Message);
    if (!Alive.Alive()) return;
    // Once the move or resize took place, so the mask gets the new client area.
    if (Message.Msg == WM_MOVE || Message.Msg == WM_SIZE || Message.Msg == WM_WINDOWPOSCHANGED)
        AlignLoadingMask(this);
}
