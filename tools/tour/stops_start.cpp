// The tour's first stops: the login, empty and with a user name and password typed, the main
// window, a message box and a context menu; and, last of all, a loading window and the wait
// mask over the main window, which complete the start-up's sheet.

#include "tour_stops.h"

#include "app/frmLoading.h"
#include "app/frmLodingMask.h"
#include "app/frmLodingMsg.h"
#include "app/frmLogin.h"
#include "app/frmMain.h"
#include "framework/uQvApplication.h"
#include "framework/uQvMenus.h"
#include "platform/uQvInput.h"

namespace tour {

namespace {

// The start-up's sheet: the splash, the login's band and a loading window over the main
// window.
std::vector<TCrop> StartUpCrops;
int LoadingKey = -1;

// The login band's centred content and a margin of the band at its sides.
TRect LoginBand() {
    const TControl* P = LoginForm->pnlHCenter;
    const TPoint TopLeft = P->ClientToScreen(TPoint{0, 0});
    TRect R = Bounds(TopLeft.X, TopLeft.Y, P->Width(), P->Height());
    InflateRect(R, 40, 0);
    return R;
}

// A window with some of the main window around it.
TRect Around(const TControl* Window) {
    TRect R = Window->BoundsRect();
    InflateRect(R, 220, 120);
    return R;
}

// A context menu of the main window, opened on its submenu; Esc twice closes it.
void PopupMenu() {
    auto* Menu = new TPopupMenu(MainForm);
    MenuItem(MainForm, Menu->Items(), u"打开(&O)", u"Ctrl+O");
    MenuItem(MainForm, Menu->Items(), u"保存(&S)", u"Ctrl+S");
    MenuItem(MainForm, Menu->Items(), u"-");
    MenuItem(MainForm, Menu->Items(), u"显示工具栏(&T)")->SetChecked(true);
    TMenuItem* Recent = MenuItem(MainForm, Menu->Items(), u"最近的文件(&R)");
    MenuItem(MainForm, Recent, u"report-2026.xlsx");
    MenuItem(MainForm, Recent, u"contracts.docx");
    MenuItem(MainForm, Menu->Items(), u"-");
    MenuItem(MainForm, Menu->Items(), u"退出(&X)", u"Alt+F4");
    Headless->Step([Menu] { Menu->Popup(600, 300); });
    Keys({VK_UP, VK_UP, VK_RIGHT});
}

}  // namespace

void KeepSplashCrop(const TRect& R) {
    StartUpCrops.push_back(CropScreen(R));
}

std::vector<TStop> StartStops() {
    return {
        {"login", [] {}},
        // A user name typed, then a password (shown as dots).
        {"login-typed",
         [] {
             ClickControl(u"LoginForm.edt1");
             Headless->Text(u"admin");
             ClickControl(u"LoginForm.pedt1");
             Headless->Text(u"pellux2026");
         }},
        {"main",
         [] {
             StartUpCrops.push_back(CropScreen(LoginBand()));
             ClickControl(u"LoginForm.btn1");
         }},
        {"message-box",
         [] {
             Headless->Step([] {
                 Application->MessageBox(u"欢迎使用 Varnoth！\nWelcome to the Varnoth tour.", u"",
                                         MB_OKCANCEL | MB_ICONINFORMATION);
             });
         }},
        {"main-again", [] { Keys({VK_RETURN}); }},
        {"popup-menu", PopupMenu},
        {"main-after-menu",
         [] {
             Keys({VK_ESCAPE, VK_ESCAPE});
         }},
    };
}

std::vector<TStop> LoadingStops() {
    return {
        // Back at 100 %, the main window maximized.
        {"loading",
         [] {
             Monitor(96);
             Headless->Step([] { LoadingKey = ShowLoadingForm(MainForm, -1, 64); });
         }},
        {"wait-mask",
         [] {
             StartUpCrops.push_back(CropScreen(Around(LoadingFormList().front())));
             CloseLoadingForm(LoadingKey);
             Headless->Step([] { ShowLodingMask(MainForm); });
         }},
        {"main-after-mask",
         [] {
             StartUpCrops.push_back(CropScreen(Around(LodingGifMsgForm)));
             SaveStackedSheet("start-up", StartUpCrops);
             StartUpCrops.clear();
             LodingMaskForm->Close();
         }},
    };
}

}  // namespace tour
