#include "app/frmMain.h"

#include "app/dmMain.h"
#include "app/frmMyForm1.h"
#include "app/frmNAVbar.h"
#include "app/frmSub1.h"
#include "app/frmSub2.h"
#include "app/frmSub3.h"
#include "app/frmSub4.h"
#include "app/frmSub5.h"
#include "app/frmSub6.h"
#include "app/frmSub8.h"
#include "app/frmSub9.h"
#include "app/frmSubDll.h"
#include "app/frmSubHome.h"
#include "app/frmSubN.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxMessageBoxStyle.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxTabset.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvApplication.h"
#include "framework/uQvFormResources.h"
#include "framework/uQvTimer.h"
#include "platform/uQvMessages.h"
#include "platform/uQvStrUtils.h"
#include "skin/uPelluxRes.h"

TMainForm* MainForm = nullptr;

namespace {

template <class T>
TControl* NewPage(TComponent* Owner) {
    return Create<T>(Owner);
}

// A tab shows its caption as it is: an '&' in it is no accelerator.
String TabText(const String& Caption) { return StringReplace(Caption, u"&", u"&&"); }
String CaptionOfTab(const String& Text) { return StringReplace(Text, u"&&", u"&"); }

// How often a closed page waiting for a running handler is looked at again.
constexpr UINT FreePagesInterval = 10;

}  // namespace

const std::vector<TNAVPage>& NAVPages() {
    // Entries whose page is not built yet open the blank page under their own caption.
    static const std::vector<TNAVPage> Pages = {
        {1000, NewPage<TSubBaseFrame1>, false},
        {1001, NewPage<TSubBaseFrame2>, false},
        {1002, NewPage<TSubBaseFrame3>, false}, {1003, NewPage<TSubBaseFrame4>, false},
        {1004, NewPage<TSubBaseFrame5>, false}, {1005, NewPage<TSubBaseFrame6>, false},
        {1006, NewPage<TSubBaseFrame8>, false},
        {1007, NewPage<TSubBaseFrame9>, false},
        {1008, NewPage<TSubDllFrame>, false},
        {1009, NewPage<TMyForm1>, true},
    };
    return Pages;
}

const TNAVPage* FindNAVPage(int ID) {
    for (const TNAVPage& P : NAVPages())
        if (P.ID == ID) return &P;
    return nullptr;
}

TMainForm::TMainForm(TComponent* AOwner) : TBaseForm(AOwner) {
    ReadFormResource(this, "frmMain");
    qvskncmg1 = Part<TPelluxNCImage>(u"qvskncmg1");
    pnlLeft = Part<TPelluxPanel>(u"pnlLeft");
    pnl1 = Part<TPelluxPanel>(u"pnl1");
    pnl2 = Part<TPelluxPanel>(u"pnl2");
    pnl3 = Part<TPelluxPanel>(u"pnl3");
    pnlSubClient = Part<TPelluxPanel>(u"pnlSubClient");
    pnlSplitter = Part<TPelluxPanel>(u"pnlSplitter");
    btnShowNAVBar = Part<TPelluxButton>(u"btnShowNAVBar");
    btnHideNAVBar = Part<TPelluxButton>(u"btnHideNAVBar");
    btnHome = Part<TPelluxButton>(u"btnHome");
    tbsTop = Part<TPelluxTabset>(u"tbsTop");
    if (Application != nullptr) SetTitle(Application->Title());
    OnCreate = [this](TObject* S) { FormCreate(S); };
    OnResize = [this](TObject* S) { FormResize(S); };
    sf1->Changed = [this](TObject* S) { sf1Changed(S); };
    btnHome->OnClick = [this](TObject*) { OpenHomePage(); };
    tbsTop->OnCloseButtonClick = [this](TObject*, int Index) { tbsTopCloseButtonClick(Index); };
    tbsTop->OnPaintCloseButton = [this](TObject*, TPelluxToolbarItemData* Tab, bool& Allow) {
        tbsTopPaintCloseButton(Tab, Allow);
    };
    tbsTop->OnItemFocusChanged = [this](TObject*) { tbsTopItemFocusChanged(); };
    BindBars();
    FFreeTimer = new TTimer(this);
    FFreeTimer->SetEnabled(false);
    FFreeTimer->SetInterval(FreePagesInterval);
    FFreeTimer->SetOnTimer([this](TObject*) { FreeClosedPages(); });
}

TMainForm::~TMainForm() {
    // The pages go while the slots they are taken out of still exist.
    EndBeforeDelete();
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate(TObject* Sender) {
    TBaseForm::FormCreate(Sender);
    CreateNAVBar();
    OpenHomePage();
    tbsTop->SetFocusItemIndex(0);
    FAutoID = 0;
}

void TMainForm::CreateNAVBar() {
    NAVbarFrame = Create<TNAVbarFrame>(this);
    NAVbarFrame->SetParent(pnlLeft);
    NAVbarFrame->SetAlign(alClient);
    NAVbarFrame->OnNAVBarClick = [this](TObject* Sender, PNAVBarItem Item) { NAVBarClick(Sender, Item); };
    NAVbarFrame->Show();
}

void TMainForm::FormResize(TObject*) {
    // The two splitter buttons stay centred together on the left panel's height.
    btnShowNAVBar->SetTop((pnlLeft->Height() - 2 * btnShowNAVBar->Height()) / 2 + pnlLeft->Top());
    btnHideNAVBar->SetTop(btnShowNAVBar->Top() + btnShowNAVBar->Height());
    // Maximized, the frame is gone and the window one pixel further up and left: the
    // picture moves with it so that it stays under the title bar's logo.
    const bool Normal = WindowState() == wsNormal;
    pnlLeft->SetBackgroundOffsetX(Normal ? 19 : 18);
    pnlLeft->SetBackgroundOffsetY(Normal ? -26 : -27);
    nclbl1->Pos()->SetYValue(8);
    // Collapsed, the title keeps its place at the left, where the logo was.
    if (NAVBarExpanded()) CentreTitle();
}

void TMainForm::CentreTitle() {
    // The label measures in pixels of the form's dpi, and its place is given at 96 dpi: the
    // gap is scaled back so that the label sits in the middle at any dpi.
    const int Gap = (Width() - nclbl1->GetWidth()) / 2;
    const int Scaled = ScaleByDPI(this, USER_DEFAULT_SCREEN_DPI);
    nclbl1->Pos()->SetXValue(MulDiv(Gap, USER_DEFAULT_SCREEN_DPI, Scaled));
}

void TMainForm::sf1Changed(TObject*) {
    // Raised by every repaint of the skin, the first ones while the window is still being
    // made: what does not exist yet (or no more, while the window goes) is left out.
    if (tbsTop == nullptr) return;
    const TColor Title = sf1->TitlerColor();
    tbsTop->SetColor(Title);
    for (TPelluxPanel* P : {pnlLeft, pnl1, pnl2, pnl3}) P->SetColor(Title);
    sf1->SetColor(Title);
    if (MainDataModule != nullptr && MainDataModule->qvsknmsgbxstyl1 != nullptr)
        MainDataModule->qvsknmsgbxstyl1->Form()->SetTitlerColor(Title);
    ApplySkinToBars(Title);
    if (NAVbarFrame != nullptr && NAVbarFrame->Owner() == this) NAVbarFrame->ApplySkin();
    for (int I = 0; I < tbsTop->Items()->Count(); ++I)
        if (auto* Page = dynamic_cast<TSubBaseFrame*>(static_cast<TControl*>(tbsTop->Items()->Items(I)->Data())))
            Page->ApplySkin();
}

// ---- Opening pages ----------------------------------------------------------------------

void TMainForm::NAVBarClick(TObject*, PNAVBarItem Item) {
    if (Item->ID == BlankPageID) {
        ++FAutoID;
        TControl* None = nullptr;
        OpenPageByCaption(Item->Caption + IntToStr(FAutoID), None, NewPage<TSubBaseFrameN>);
        return;
    }
    const TNAVPage* Page = FindNAVPage(Item->ID);
    if (Page == nullptr) return;
    // Map entries stay where they are while others are added.
    TControl*& Slot = FSlots[Item->ID];
    if (Page->Form)
        OpenNAVFormPage(Item, Slot, Page->Make);
    else
        OpenNAVPage(Item, Slot, Page->Make);
}

void TMainForm::OpenHomePage() { OpenPageByCaption(u"首页", FHomePage, NewPage<THomeSubBaseFrame>); }

template <class TMatch, class TInit>
TPelluxToolbarItem* TMainForm::FindOrAddTab(TMatch Match, TInit Init) {
    for (int I = 0; I < tbsTop->Items()->Count(); ++I)
        if (Match(tbsTop->Items()->Items(I))) return tbsTop->Items()->Items(I);
    TPelluxToolbarItem* Tab = tbsTop->Items()->Add();
    Tab->Text()->Light()->SetActive(false);
    Tab->SetGroupIndex(1);
    Init(Tab);
    return Tab;
}

template <class TShow>
void TMainForm::ShowAndFocus(TPelluxToolbarItem* Tab, TShow Show) {
    const TQvAliveCheck Alive = Tab->AliveCheck();
    Show();
    if (Alive.Alive()) tbsTop->SetFocusItemIndex(Tab->Index());
}

void TMainForm::OpenPageByCaption(const String& Caption, TControl*& Slot, TPageFactory Make) {
    const String Wanted = Trim(Caption);
    TPelluxToolbarItem* Tab = FindOrAddTab(
        [&](TPelluxToolbarItem* T) { return Trim(CaptionOfTab(T->Text()->Text())) == Wanted; },
        [&](TPelluxToolbarItem* T) { T->Text()->SetText(TabText(Caption)); });
    ShowAndFocus(Tab, [&] { ShowFramePage(Slot, Make, Tab); });
}

TPelluxToolbarItem* TMainForm::NAVTab(PNAVBarItem Item) {
    const int ID = Item->ID;
    return FindOrAddTab([&](TPelluxToolbarItem* T) { return T->Tag() == ID; },
                        [&](TPelluxToolbarItem* T) {
                            T->Text()->SetText(TabText(Item->Caption));
                            T->SetTag(ID);
                        });
}

void TMainForm::OpenNAVPage(PNAVBarItem Item, TControl*& Slot, TPageFactory Make) {
    TPelluxToolbarItem* Tab = NAVTab(Item);
    ShowAndFocus(Tab, [&] { ShowFramePage(Slot, Make, Tab); });
}

void TMainForm::OpenNAVFormPage(PNAVBarItem Item, TControl*& Slot, TPageFactory Make) {
    TPelluxToolbarItem* Tab = NAVTab(Item);
    ShowAndFocus(Tab, [&] { ShowFormPage(Slot, Make, Tab); });
}

TControl* TMainForm::MakePage(TControl*& Slot, TPageFactory Make) {
    if (Slot != nullptr) return Slot;
    TControl* Page = Make(this);
    Slot = Page;
    Page->FreeNotification(this);
    // Several pages of one class may live together.
    Page->SetName(u"");
    Page->SetParent(pnlSubClient);
    Page->SetAlignWithMargins(true);
    Page->SetAlign(alClient);
    return Page;
}

void TMainForm::ShowFramePage(TControl*& Slot, TPageFactory Make, TPelluxToolbarItem* Tab) {
    TControl* Page = MakePage(Slot, Make);
    ShowPage(Page, Tab);
}

void TMainForm::ShowFormPage(TControl*& Slot, TPageFactory Make, TPelluxToolbarItem* Tab) {
    const bool New = Slot == nullptr;
    TControl* Page = MakePage(Slot, Make);
    if (auto* Form = dynamic_cast<TCustomForm*>(Page); Form != nullptr && New) Form->SetBorderStyle(bsNone);
    ShowPage(Page, Tab);
}

void TMainForm::ShowPage(TControl* Page, TPelluxToolbarItem* Tab) {
    Page->SetTag(Tab->Tag());
    Tab->SetData(Page);
    const TQvAliveCheck Alive = Page->AliveCheck();
    Page->Show();
    if (auto* Frame = dynamic_cast<TSubBaseFrame*>(Page); Frame != nullptr && Alive.Alive()) Frame->Active();
    if (!Alive.Alive()) return;
    if (FInstance != nullptr && FInstance != Page) FInstance->Hide();
    FInstance = Page;
    if (NAVbarFrame != nullptr) NAVbarFrame->RefreshNAVItemByID(static_cast<int>(Page->Tag()));
}

// ---- The tabs ---------------------------------------------------------------------------

void TMainForm::tbsTopItemFocusChanged() {
    const int I = tbsTop->FocusItemIndex();
    if (I < 0 || I >= tbsTop->Items()->Count()) return;
    TPelluxToolbarItem* Tab = tbsTop->Items()->Items(I);
    TControl* Page = static_cast<TControl*>(Tab->Data());
    if (Page == nullptr) return;
    // The page exists: nothing is made.
    if (dynamic_cast<TCustomForm*>(Page) != nullptr)
        ShowFormPage(Page, nullptr, Tab);
    else
        ShowFramePage(Page, nullptr, Tab);
}

void TMainForm::tbsTopPaintCloseButton(TPelluxToolbarItemData* Tab, bool& Allow) {
    Allow = FHomePage == nullptr || Tab->Data() != FHomePage;
}

void TMainForm::tbsTopCloseButtonClick(int Index) {
    if (Index < 0 || Index >= tbsTop->Items()->Count()) return;
    TPelluxToolbarItem* Tab = tbsTop->Items()->Items(Index);
    const TQvAliveCheck Alive = AliveCheck();
    const TQvAliveCheck TabAlive = Tab->AliveCheck();
    const String Text = u"确认要关闭 “" + CaptionOfTab(Tab->Text()->Text()) + u"” 页面？";
    if (SkinMessageBox(u"关闭", Text, micQuestion, {mbYes, mbNo}) != mrYes) return;
    // The question ran a loop of its own: the tab may have moved or gone meanwhile.
    if (Alive.Alive() && TabAlive.Alive()) ClosePage(Tab->Index());
}

void TMainForm::ClosePage(int Index) {
    if (Index < 0 || Index >= tbsTop->Items()->Count()) return;
    auto* Page = static_cast<TControl*>(tbsTop->Items()->Items(Index)->Data());
    tbsTop->Items()->Delete(Index);
    FreePage(Page);
    const int Next = Index - 1 >= 0 ? Index - 1 : Index;
    if (Next < tbsTop->Items()->Count())
        tbsTop->SetFocusItemIndex(Next);
    else if (NAVbarFrame != nullptr)
        NAVbarFrame->RefreshNAVItemByID(0);
}

TControl* TMainForm::PageOf(int ID) const {
    const auto It = FSlots.find(ID);
    return It != FSlots.end() ? It->second : nullptr;
}

// ---- Freeing pages ----------------------------------------------------------------------

void TMainForm::FreePage(TControl* Page) {
    if (Page == nullptr) return;
    ForgetPage(Page);
    if (auto* Frame = dynamic_cast<TSubBaseFrame*>(Page)) Frame->MarkClosed();
    Page->Hide();
    if (QvDispatchDepth() == 0) {
        Page->Free();
        return;
    }
    // A handler runs: it may be the page's own (a close button pressed inside a loop of
    // the page). The page goes once the outermost loop has it no more.
    FClosed.push_back(Page);
    FFreeTimer->SetEnabled(true);
}

void TMainForm::FreeClosedPages() {
    // Inside a loop some handler runs (the timer's own dispatch is the outermost one).
    if (QvDispatchDepth() > 1) return;
    FFreeTimer->SetEnabled(false);
    const std::vector<TControl*> Closed = std::move(FClosed);
    FClosed.clear();
    for (TControl* Page : Closed) Page->Free();
}

void TMainForm::ForgetPage(const TComponent* Page) {
    for (auto& [ID, Slot] : FSlots)
        if (Slot == Page) Slot = nullptr;
    if (FHomePage == Page) FHomePage = nullptr;
    if (FInstance == Page) FInstance = nullptr;
    if (tbsTop == nullptr) return;
    for (int I = 0; I < tbsTop->Items()->Count(); ++I)
        if (tbsTop->Items()->Items(I)->Data() == Page) tbsTop->Items()->Items(I)->SetData(nullptr);
}

void TMainForm::Notification(TComponent* AComponent, TOperation Operation) {
    TBaseForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == NAVbarFrame) NAVbarFrame = nullptr;
    if (AComponent == tbsTop) tbsTop = nullptr;
    ForgetBar(AComponent);
    if (auto* Page = dynamic_cast<TControl*>(AComponent); Page != nullptr && tbsTop != nullptr) {
        ForgetPage(Page);
        std::erase(FClosed, Page);
    }
}
