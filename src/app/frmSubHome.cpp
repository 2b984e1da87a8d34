/*
 * Builds the home page: a card centred by Resize that holds a title, three round buttons, a note
 * with a download link, and a feature box whose list is read from Feature.txt at first showing.
 * Links open through OpenAddress, which falls back to a message box that shows the address. The
 * colour button toggles a skin chooser form owned by the page. Pressing it makes and shows the
 * chooser, and a click outside applies the chosen colour and closes it. Notification clears
 * FSkinForm once that form is freed.
 */
#include "app/frmSubHome.h"

#include "app/frmSkin.h"
#include "app/uSkinLib.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxShape.h"
#include "controls/uPelluxTree.h"
#include "controls/uQvLikeMenuDlg.h"
#include "framework/uQvStringList.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvApplication.h"
#include "platform/uQvPaths.h"
#include "platform/uQvShell.h"
#include "platform/uQvStrUtils.h"

namespace {

constexpr int CardWidth = 640;
constexpr int CardHeight = 494;
constexpr TColor Ink = RGB(51, 62, 77);
constexpr TColor Muted = RGB(122, 133, 148);
constexpr TColor Line = RGB(222, 228, 236);
// The pressed colour of the two light buttons.
constexpr TColor LightPressed = 13948116;

TPelluxLabel* HomeLabel(TWinControl* Parent, const char16_t* Name, TRect R, const String& Caption, int Height,
                   TColor Color, bool Bold = false) {
    auto* L = Make<TPelluxLabel>(Parent, R);
    L->SetName(Name);
    L->Font()->SetName(u"微软雅黑");
    L->Font()->SetHeight(Height);
    L->Font()->SetColor(Color);
    if (Bold) L->Font()->SetStyle(TFontStyles{fsBold});
    L->SetCaption(Caption);
    return L;
}

TQvURLButton* HomeLink(TWinControl* Parent, const char16_t* Name, int X, int Y, const String& Caption) {
    auto* L = Make<TQvURLButton>(Parent, Bounds(X, Y, 10, 10));
    L->SetName(Name);
    L->Font()->SetName(u"微软雅黑");
    L->Font()->SetHeight(-13);
    L->Font()->SetColor(RGB(36, 104, 196));
    L->FontHot()->Assign(L->Font());
    L->FontHot()->SetColor(RGB(20, 80, 170));
    L->FontHot()->SetStyle(TFontStyles{fsUnderline});
    L->SetCaption(Caption);
    return L;
}

TPelluxColorButton* RoundButton(TWinControl* Parent, const char16_t* Name, int X, const String& Caption) {
    // The y position is fixed, while Resize sets x for the row.
    auto* B = Make<TPelluxColorButton>(Parent, Bounds(X, 150, 150, 40));
    B->SetName(Name);
    B->SetCaption(Caption);
    B->SetCanFocused(false);
    B->SetRoundFrame(true);
    B->SetRoundSize(20);
    B->SetNormalColor(RGB(244, 246, 249));
    B->SetHotColor(RGB(232, 236, 242));
    B->SetPressedColor(LightPressed);
    B->SetBorderColor(Line);
    B->Font()->SetName(u"微软雅黑");
    B->Font()->SetHeight(-14);
    B->Font()->SetColor(Ink);
    B->HotFont()->Assign(B->Font());
    return B;
}

}  // namespace

THomeSubBaseFrame::THomeSubBaseFrame(TComponent* AOwner) : TSubBaseFrame(AOwner) {
    // These bounds are provisional, because Resize recentres and resizes the card.
    pnlCenter = Make<TPelluxPanel>(this, Bounds(39, 12, CardWidth, CardHeight));
    pnlCenter->SetName(u"pnlCenter");
    pnlCenter->SetAlpha(0);
    pnlCenter->SetBorderSides({});
    lblTitle = HomeLabel(pnlCenter, u"lblTitle", Bounds(0, 40, 10, 10), u"Varnoth 通用系统UI框架", -30, Ink, true);
    lblSubtitle = HomeLabel(pnlCenter, u"lblSubtitle", Bounds(0, 96, 10, 10),
                       u"每个像素都由自己绘制、可随时换肤的桌面控件库 Pellux，以及用它搭建的业务程序外壳。", -13, Muted);
    CreateButtons();
    lblNote = HomeLabel(pnlCenter, u"lblNote", Bounds(0, 222, 10, 10), u"Pellux 控件库可以单独用在您自己的程序里，", -13,
                   Muted);
    // Resize moves the link to just after lblNote so that the two read as one line.
    btnPelluxHome = HomeLink(pnlCenter, u"btnPelluxHome", 0, 222, u"点击这里下载");
    // These lambdas capture nothing, which works because OpenAddress is called without the page.
    btnPelluxHome->OnClick = [](TObject*) { OpenAddress(DownloadAddress); };
    CreateFeatureBox();
    Resize();
}

THomeSubBaseFrame::~THomeSubBaseFrame() {
    // The chooser goes while the page it reports to is whole.
    EndBeforeDelete();
}

void THomeSubBaseFrame::CreateButtons() {
    btnHome = RoundButton(pnlCenter, u"btnHome", 0, u"打开主页");
    btnPurchasing = RoundButton(pnlCenter, u"btnPurchasing", 0, u"产品价格");
    btnSkin = RoundButton(pnlCenter, u"btnSkin", 0, u"更换配色");
    // The text is white because DoApplySkin fills this button with the scheme colour.
    btnSkin->Font()->SetColor(clWhite);
    btnSkin->HotFont()->SetColor(clWhite);
    btnHome->OnClick = [](TObject*) { OpenAddress(HomeAddress); };
    btnPurchasing->OnClick = [](TObject*) { OpenAddress(PricesAddress); };
    btnSkin->OnClick = [this](TObject*) { btnSkinClick(); };
}

void THomeSubBaseFrame::CreateFeatureBox() {
    shpFeatures = Make<TPelluxShape>(pnlCenter, Bounds(0, 268, CardWidth, 214));
    shpFeatures->SetName(u"shpFeatures");
    shpFeatures->SetShape(skRoundRect);
    shpFeatures->SetRoundRadius(10);
    shpFeatures->Brush()->SetColor(RGB(247, 249, 252));
    shpFeatures->Pen()->SetVisible(true);
    shpFeatures->Pen()->SetColor(Line);
    lblFeatures = HomeLabel(shpFeatures, u"lblFeatures", Bounds(24, 16, 10, 10), u"功能特性：", -14, Ink, true);
    btnMore = HomeLink(shpFeatures, u"btnMore", 0, 18, u"了解更多...");
    btnMore->OnClick = [](TObject*) { OpenAddress(FeaturesAddress); };

    treeFeature = Make<TPelluxStringTree>(shpFeatures, Bounds(20, 46, CardWidth - 40, 152));
    treeFeature->SetName(u"treeFeature");
    treeFeature->SetBorderStyle(bsNone);
    treeFeature->SetColor(RGB(247, 249, 252));
    treeFeature->SetDefaultNodeHeight(24);
    // Eight bytes hold each node's line index into FFeatures, stored by LoadFeatures.
    treeFeature->SetNodeDataSize(8);
    treeFeature->Font()->SetName(u"微软雅黑");
    treeFeature->Font()->SetHeight(-13);
    treeFeature->Font()->SetColor(Ink);
    TQvTreeOptions* O = treeFeature->TreeOptions();
    O->SetPaintOptions(TQvPaintOptions{toHideFocusRect, toHideSelection, toThemeAware});
    O->SetMiscOptions(TQvMiscOptions{toWheelPanning});
    TQvTreeHeader* H = treeFeature->Header();
    TQvTreeColumn* Bullet = H->Columns()->Add();
    Bullet->SetWidth(22);
    Bullet->SetAlignment(taCenter);
    H->Columns()->Add()->SetWidth(CardWidth - 62);
    H->SetAutoSizeIndex(1);
    H->SetOptions(H->Options().Include(hoAutoResize).Exclude(hoVisible));
    treeFeature->OnGetText = [this](TObject*, PQvNode Node, int Column, TQvTextType, String& Cell) {
        const auto Row = *treeFeature->GetNodeData<uint64_t>(Node);
        // An index past FFeatures gives an empty cell.
        Cell = Column == 0 ? String(u"•") : Row < FFeatures.size() ? FFeatures[Row] : String();
    };
    treeFeature->OnPaintText = [](TObject*, TCanvas* Canvas, PQvNode, int Column, TQvTextType) {
        if (Column == 0) {
            Canvas->Font()->SetSize(13);
            Canvas->Font()->SetColor(RGB(36, 104, 196));
        }
    };
}

void THomeSubBaseFrame::DoApplySkin() {
    // The chooser's button wears the scheme's colour.
    const TColor Scheme = SkinLibAssigned() ? SkinLib().RealColor() : SkinSchemeColors[0];
    // All four states get the same colour, so the button keeps the scheme colour on hover and
    // press.
    btnSkin->SetNormalColor(Scheme);
    btnSkin->SetHotColor(Scheme);
    btnSkin->SetPressedColor(Scheme);
    btnSkin->SetBorderColor(Scheme);
}

void THomeSubBaseFrame::InitData() {
    TSubBaseFrame::InitData();
    LoadFeatures();
}

std::vector<String> THomeSubBaseFrame::ReadFeatureList(const String& FileName) {
    std::vector<String> Features;
    // A missing file leaves the feature box empty.
    if (!FileExists(FileName)) return Features;
    TStringList Lines;
    try {
        Lines.LoadFromFile(FileName);
    } catch (const EQvError&) {
        // Unreadable: an empty list, as for a missing file.
        return Features;
    }
    // Each line is trimmed, and blank lines stay as empty rows.
    for (int I = 0; I < Lines.Count(); ++I) Features.push_back(Trim(Lines.Strings(I)));
    return Features;
}

void THomeSubBaseFrame::LoadFeatures() {
    // The list is replaced before the tree is rebuilt, since OnGetText reads FFeatures for every
    // row.
    FFeatures = ReadFeatureList(AppPath() + u"Feature.txt");
    treeFeature->BeginUpdate();
    treeFeature->Clear();
    for (size_t I = 0; I < FFeatures.size(); ++I) treeFeature->AddChild(nullptr, reinterpret_cast<void*>(I));
    treeFeature->EndUpdate();
}

void THomeSubBaseFrame::Resize() {
    TSubBaseFrame::Resize();
    if (pnlCenter == nullptr) return;
    // The card in the middle; a page too low for it shows it from the top, whole height.
    const int W = ScaleByDPI(this, CardWidth);
    int H = ScaleByDPI(this, CardHeight);
    // If the card is taller than the page, it is pinned to the top and shortened to the page. For
    // example, a 400-pixel page with a 494-pixel card gives Top = -47, which becomes Top = 0 and H
    // = 400.
    int Top = (Height() - H) / 2;
    if (Top < 0) {
        Top = 0;
        H = Height();
    }
    pnlCenter->SetBounds((Width() - W) / 2, Top, W, H);
    const int CW = pnlCenter->ClientWidth();
    lblTitle->SetLeft((CW - lblTitle->Width()) / 2);
    lblSubtitle->SetLeft((CW - lblSubtitle->Width()) / 2);
    const int Gap = ScaleByDPI(this, 24);
    // The row assumes all three buttons are as wide as btnHome. At 96 dpi that is 3 * 150 + 2 * 24
    // = 498, so the row starts at (640 - 498) / 2 = 71.
    const int Row = 3 * btnHome->Width() + 2 * Gap;
    int X = (CW - Row) / 2;
    for (TPelluxColorButton* B : {btnHome, btnPurchasing, btnSkin}) {
        B->SetLeft(X);
        X += B->Width() + Gap;
    }
    // The note and the link are centred together as one unit.
    const int Note = lblNote->Width() + btnPelluxHome->Width();
    lblNote->SetLeft((CW - Note) / 2);
    btnPelluxHome->SetLeft(lblNote->Left() + lblNote->Width());
    btnMore->SetLeft(shpFeatures->ClientWidth() - btnMore->Width() - ScaleByDPI(this, 24));
}

// ---- Links ------------------------------------------------------------------------------

void THomeSubBaseFrame::OpenAddress(const String& Address) {
    // Returns when the shell opened the address; otherwise the address is shown so it can be
    // copied.
    if (ShellOpen(Address)) return;
    SkinMessageBox(u"提示", u"没有找到打开网址的程序，请在浏览器中访问：\n" + Address, micInfo, {mbOK});
}

// ---- The colour chooser -----------------------------------------------------------------

void THomeSubBaseFrame::btnSkinClick() {
    // The pressed state is flipped by hand on each click, and the chooser follows it.
    btnSkin->SetDown(!btnSkin->Down());
    if (!btnSkin->Down()) {
        // Releasing the button stops the chooser's capture; the form itself is not freed here.
        if (FSkinForm != nullptr) FSkinForm->qvkmndlg1->Stop();
        return;
    }
    // An earlier chooser is freed first, and Notification then clears FSkinForm before it is
    // reassigned.
    if (FSkinForm != nullptr) FSkinForm->Free();
    FSkinForm = Create<TSkinForm>(this);
    // The page is told when the form is freed, so FSkinForm never points at a freed form.
    FSkinForm->FreeNotification(this);
    // Laid out at 96 dpi: shown at the page's.
    FSkinForm->ScaleForPPI(CurrentPPI());
    FSkinForm->SetSelectedColor(SkinLibAssigned() ? SkinLib().ColorIndex() : 0);
    // Under the button, 7 pixels lower, kept on the screen at the right.
    TPoint P = btnSkin->ClientToScreen(TPoint{0, btnSkin->Height() + 7});
    // Without a Screen, the fallback makes the check below false, and no clamping happens.
    const int ScreenRight = Screen != nullptr ? Screen->Width() : P.X + FSkinForm->Width();
    // For example, with a 1920-pixel screen and a 300-pixel form at x 1800, the sum 2100 > 1920
    // moves the form to x 1620.
    if (P.X + FSkinForm->Width() > ScreenRight) P.X = ScreenRight - FSkinForm->Width();
    FSkinForm->SetBounds(P.X, P.Y, FSkinForm->Width(), FSkinForm->Height());
    FSkinForm->Show();
    // The outside-click handler is set before Capture starts watching clicks.
    FSkinForm->qvkmndlg1->OnMouseClickOutside = [this](TObject*) { SkinFormClickOutside(); };
    FSkinForm->qvkmndlg1->Capture(FSkinForm);
}

void THomeSubBaseFrame::SkinFormClickOutside() {
    if (FSkinForm == nullptr) return;
    if (SkinLibAssigned()) {
        // The colour is applied only with a skin library; the chooser closes either way.
        SkinLib().SetColorIndex(FSkinForm->SelectedColor());
        SkinLib().Apply();
    }
    FSkinForm->Close();
    btnSkin->SetDown(false);
}

void THomeSubBaseFrame::Notification(TComponent* AComponent, TOperation Operation) {
    TSubBaseFrame::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinForm) FSkinForm = nullptr;
}
