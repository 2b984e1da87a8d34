#pragma once
// The main window's frame: the skinned title bar with the product caption and picture, the
// left panel with the navigation bar, the top strip with the home button and the tabs of
// the open pages, and the page area with its splitter buttons. Its colours follow the
// title colour of its form skin. It opens maximized; closing it ends the application.
//
// Pages: each navigation entry with a page has a slot, empty until the page is first
// opened; the page then lives until its tab closes (or the window ends), and opening it
// again only focuses its tab. The blank page gets a new page and tab every time. A closed
// page leaves its tab and slot at once; it is freed once no handler runs any more, so a
// page closed from inside its own handler is never freed under it.
//
// Bars: the navigation bar collapses into a narrow icon toolbar (the mini toolbar, one icon
// per main page, with hints to its right) and expands again from the splitter buttons; the
// tabs menu at the strip's right end lists the tabs and closes the others or all of them;
// the title bar carries the help and system menus (the About box among them); the status
// bar shows the user, the time, the server state and the update link, whose click answers
// with a popup message.

#include <map>
#include <vector>

#include "app/frmBase.h"
#include "app/uProDefine.h"
#include "controls/uQvHintLayout.h"
#include "forms/uPelluxNCImage.h"

class TImage;
class TImageList;
class TMainMenu;
class TMenuItem;
class TNAVbarFrame;
class TPelluxButton;
class TPelluxHint;
class TPelluxHtmlLabel;
class TPelluxLabel;
class TPelluxLine;
class TPelluxMenu;
class TPelluxPanel;
class TPelluxPopupMessage;
class TPelluxToolbar;
class TPopupMenu;
class TPelluxTabset;
class TPelluxToolbarItem;
class TPelluxToolbarItemData;
class TTimer;

// Makes a page (a frame or a form) owned by Owner.
using TPageFactory = TControl* (*)(TComponent* Owner);

// A navigation ID and how its page is made: as a frame, or as a form shown as a page.
struct TNAVPage {
    int ID;
    TPageFactory Make;
    bool Form;
};
// The ID of the blank page, which gets a new page and tab every time.
inline constexpr int BlankPageID = 1100;
// The pages of the navigation, by ID; the blank page is not among them.
const std::vector<TNAVPage>& NAVPages();
// The entry of an ID; nullptr when the ID opens no page.
const TNAVPage* FindNAVPage(int ID);

class TMainForm : public TBaseForm {
public:
    explicit TMainForm(TComponent* AOwner);
    ~TMainForm() override;

    TPelluxNCImage* qvskncmg1 = nullptr;
    TPelluxPanel* pnlLeft = nullptr;
    TPelluxPanel* pnl1 = nullptr;
    TPelluxPanel* pnl2 = nullptr;
    TPelluxPanel* pnl3 = nullptr;
    TPelluxPanel* pnlSubClient = nullptr;
    TPelluxPanel* pnlSplitter = nullptr;
    TPelluxButton* btnShowNAVBar = nullptr;
    TPelluxButton* btnHideNAVBar = nullptr;
    TPelluxButton* btnHome = nullptr;
    TPelluxTabset* tbsTop = nullptr;
    // ---- Bars and menus ----
    TPelluxToolbar* tblMinibar = nullptr;
    TPelluxButton* btnTabsMenu = nullptr;
    TPelluxButton* PelluxButton1 = nullptr;
    TPelluxPanel* pnlStateBar = nullptr;
    TImage* img1 = nullptr;
    TImage* img2 = nullptr;
    TImage* img3 = nullptr;
    TPelluxLabel* lbl4 = nullptr;
    TPelluxLabel* lbl1 = nullptr;
    TPelluxLabel* lbl2 = nullptr;
    TPelluxLine* mlsknln1 = nullptr;
    TPelluxLine* mlsknln2 = nullptr;
    TPelluxHtmlLabel* lbCheckUpdate = nullptr;
    TMainMenu* mm1 = nullptr;
    TMenuItem* N6 = nullptr;
    TPopupMenu* pmTabsMenu = nullptr;
    TPelluxMenu* mu1 = nullptr;
    TPelluxPopupMessage* pmsg1 = nullptr;
    TImageList* il1 = nullptr;
    TPelluxHint* sh1 = nullptr;

    // ---- Pages ----
    // Focuses the first tab whose trimmed text is Caption trimmed, else adds one; shows its
    // page, made into Slot when that is empty.
    void OpenPageByCaption(const String& Caption, TControl*& Slot, TPageFactory Make);
    // The same for the tab whose Tag is the entry's ID (a new tab has the entry's caption).
    void OpenNAVPage(PNAVBarItem Item, TControl*& Slot, TPageFactory Make);
    void OpenNAVFormPage(PNAVBarItem Item, TControl*& Slot, TPageFactory Make);
    // Shows the page of Tab, made into Slot when that is empty, and hides the one shown.
    void ShowFramePage(TControl*& Slot, TPageFactory Make, TPelluxToolbarItem* Tab);
    void ShowFormPage(TControl*& Slot, TPageFactory Make, TPelluxToolbarItem* Tab);
    // Closes tab Index and its page; the tab before it (else the one now at Index) is shown.
    void ClosePage(int Index);
    // Opens the page of a navigation entry (the navigation bar's OnNAVBarClick).
    void NAVBarClick(TObject* Sender, PNAVBarItem Item);
    // The home page, opened again when closed.
    void OpenHomePage();

    // The page on view, nullptr for none.
    TControl* Instance() const { return FInstance; }
    TControl* HomePage() const { return FHomePage; }
    // The page of a navigation ID while it lives.
    TControl* PageOf(int ID) const;
    // Closed pages waiting to be freed.
    int ClosingPages() const { return static_cast<int>(FClosed.size()); }

    // ---- Bars ----
    // The navigation bar gives way to the mini toolbar, and back.
    void btnHideNAVBarClick(TObject* Sender);
    void btnShowNAVBarClick(TObject* Sender);
    // Whether the navigation bar shows (the mini toolbar is narrower than the left panel).
    bool NAVBarExpanded() const;
    // Fills the tabs menu with the tabs and the two close commands and pops it up under
    // its button.
    void btnTabsMenuClick(TObject* Sender);
    // A tab entry focuses its tab; 5000 closes the other tabs, 5001 all of them.
    void TabsMenuItemClick(TObject* Sender);
    // The tag of the tabs menu's command closing every tab but the focused one, and of
    // the one closing all.
    static constexpr int CloseOtherTabsTag = 5000;
    static constexpr int CloseAllTabsTag = 5001;
    // The status bar's link: "checkupdate" answers with a popup message.
    void lbCheckUpdateHyperLinkClick(TObject* Sender, const String& Link);
    // The About box, modal.
    void N6Click(TObject* Sender);
    // Where the hint of a control goes: the mini toolbar's to the right of its hot item,
    // a button's below it.
    void sh1SelectHintDirection(TControl* Control, TPoint& Pos, THintDirection& Direction);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;

private:
    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void sf1Changed(TObject* Sender);
    // The title label in the middle of the title bar.
    void CentreTitle();
    void CreateNAVBar();
    void tbsTopCloseButtonClick(int Index);
    void tbsTopPaintCloseButton(TPelluxToolbarItemData* Tab, bool& Allow);
    void tbsTopItemFocusChanged();
    // The tab found by Match, else a new one made by Init; focused once its page shows.
    template <class TMatch, class TInit>
    TPelluxToolbarItem* FindOrAddTab(TMatch Match, TInit Init);
    // The tab of a navigation entry (its Tag is the entry's ID), added when missing.
    TPelluxToolbarItem* NAVTab(PNAVBarItem Item);
    // Shows the page of Tab, then focuses Tab when it is still there.
    template <class TShow>
    void ShowAndFocus(TPelluxToolbarItem* Tab, TShow Show);
    // Makes the page of an empty slot, a child of the page area.
    TControl* MakePage(TControl*& Slot, TPageFactory Make);
    void ShowPage(TControl* Page, TPelluxToolbarItem* Tab);
    // The page leaves its slot, its tab and the view; freed now, or later when a handler
    // is running.
    void FreePage(TControl* Page);
    void FreeClosedPages();
    void ForgetPage(const TComponent* Page);
    // The bars' parts of the stored layout and their handlers.
    void BindBars();
    // The mini toolbar's icons, loaded again from the skin.
    void LoadMinibarIcons();
    // The status bar's pictures, white on the bar.
    void LoadStatePictures();
    // The bars' part of following the skin.
    void ApplySkinToBars(TColor Title);
    // A part the skin or the layout reaches is being freed (the window goes).
    void ForgetBar(const TComponent* AComponent);

    // Counts the blank pages opened.
    int FAutoID = 0;
    TControl* FInstance = nullptr;
    TControl* FHomePage = nullptr;
    std::map<int, TControl*> FSlots;
    std::vector<TControl*> FClosed;
    TTimer* FFreeTimer = nullptr;
};

// The application's main form, from its creation to the end of the program.
extern TMainForm* MainForm;
