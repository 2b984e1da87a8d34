/*
 * Runs the application's start-up. ProgramInitialization registers the set-up steps and classes
 * and runs AppInit. ProgramBody shows the splash until the data module's job reaches 100, then the
 * login window, then the main window and the message loop. ProgramFinalization removes the message
 * box hook and runs AppShutdown. RunProgram ties these together so that finalization follows the
 * body even when the body throws, and LoginAllowed carries the login result out of the freed login
 * window.
 */
#include "app/uProgram.h"

#include "app/dmMain.h"
#include "app/frmFlash.h"
#include "app/frmImageBk.h"
#include "app/frmLoading.h"
#include "app/frmLodingMask.h"
#include "app/frmLodingMsg.h"
#include "app/frmLogin.h"
#include "app/frmMain.h"
#include "app/frmNormalPopup.h"
#include "app/frmNAVbar.h"
#include "app/frmSettings.h"
#include "app/frmSettingsPages.h"
#include "app/frmSkin.h"
#include "app/frmSubHome.h"
#include "app/frmSubN.h"
#include "app/frmVnInputDialog.h"
#include "app/uProSettings.h"
#include "app/uSkinLib.h"
#include "controls/uPelluxControls.h"
#include "controls/uPelluxMessageBox.h"
#include "draw/uPelluxImage.h"
#include "draw/uPelluxScale.h"
#include "skin/uPelluxResManager.h"
#include "framework/uQvApplication.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvBackend.h"
#include "platform/uQvHighDpi.h"
#include "platform/uQvScopeExit.h"

// This stays false unless the login window was still alive after ShowModal and allowed the login.
bool LoginAllowed = false;

namespace {

void RegisterProgramClasses() {
    // Each form, frame and the data module is registered under its class name with its base class;
    // the splash also exposes Progress, with default 0.
    RegisterClass<TFlashForm, TForm>(u"TFlashForm")
        .Prop(u"Progress", &TFlashForm::Progress, &TFlashForm::SetProgress, 0);
    RegisterClass<TBaseForm, TForm>(u"TBaseForm");
    RegisterClass<TLoginForm, TBaseForm>(u"TLoginForm");
    RegisterClass<TLoadingForm, TForm>(u"TLoadingForm");
    RegisterClass<TLodingMaskForm, TForm>(u"TLodingMaskForm");
    RegisterClass<TLodingGifMsgForm, TForm>(u"TLodingGifMsgForm");
    RegisterClass<TMainForm, TBaseForm>(u"TMainForm");
    RegisterClass<TMainDataModule, TDataModule>(u"TMainDataModule");
    RegisterClass<TSubBaseFrame, TFrame>(u"TSubBaseFrame");
    RegisterClass<TNAVbarFrame, TSubBaseFrame>(u"TNAVbarFrame");
    RegisterClass<THomeSubBaseFrame, TSubBaseFrame>(u"THomeSubBaseFrame");
    RegisterClass<TSubBaseFrameN, TSubBaseFrame>(u"TSubBaseFrameN");
    RegisterClass<TSkinForm, TForm>(u"TSkinForm");
    RegisterClass<TImageBkForm, TForm>(u"TImageBkForm");
    RegisterClass<TSettingsForm, TBaseForm>(u"TSettingsForm");
    RegisterClass<TSettingsBaseFrame, TSubBaseFrame>(u"TSettingsBaseFrame");
    RegisterClass<TSettings_Page1Frame, TSettingsBaseFrame>(u"TSettings_Page1Frame");
    RegisterClass<TSettings_Page2Frame, TSettingsBaseFrame>(u"TSettings_Page2Frame");
    RegisterClass<TSettings_Page3Frame, TSettingsBaseFrame>(u"TSettings_Page3Frame");
    RegisterClass<TNormalPopupForm, TBaseForm>(u"TNormalPopupForm");
    RegisterClass<TVnInputDialogForm, TBaseForm>(u"TVnInputDialogForm");
}

}  // namespace

String ApplicationTitle() {
    return u"Varnoth - 通用系统UI框架 (https://www.varnoth.org)";
}

std::vector<TQvIconPicture> ProgramIconPictures() {
    std::vector<TQvIconPicture> Pictures;
    TPelluxImage* Mark = SkinResManager().GetImageByName(u"0", false);
    // A missing image, or one of zero width, gives an empty list, which also keeps the scale
    // factor below from dividing by zero.
    if (Mark == nullptr || Mark->Width() <= 0) return Pictures;
    for (const int Size : {16, 24, 32, 48, 64}) {
        TSurface32 Scaled;
        // The factor fits the width to Size: a mark 256 pixels wide is scaled by 16 / 256 = 0.0625
        // for the smallest picture.
        ScaleImage(Mark, &Scaled, static_cast<double>(Size) / Mark->Width());
        TQvIconPicture P{Scaled.Width(), Scaled.Height(), {}};
        P.Pixels.reserve(static_cast<size_t>(P.Width) * static_cast<size_t>(P.Height));
        // Pixels are copied row by row from the top, each row left to right.
        for (int Y = 0; Y < P.Height; ++Y)
            for (int X = 0; X < P.Width; ++X) P.Pixels.push_back(*Scaled.PixelPtr(X, Y));
        Pictures.push_back(std::move(P));
    }
    return Pictures;
}

void ShowProgramIcon() {
    const std::vector<TQvIconPicture> Pictures = ProgramIconPictures();
    if (!Pictures.empty()) QvBackend().SetProgramIcon(Pictures);
}

void ProgramInitialization() {
    HighDPIEnabled = true;
    // The settings step has to be registered before AppInit runs the steps; its undo is
    // ShutdownProSettings.
    QvRegisterInitStep(ioSettings, u"settings", [] { ProSettings(); }, [] { ShutdownProSettings(); });
    RegisterSkinLib();
    RegisterPelluxControls();
    AppInit();
    RegisterProgramClasses();
}

void ProgramBody() {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle(ApplicationTitle());
    ShowProgramIcon();
    // From now on every message box, those of exceptions caught at dispatch included, is
    // the skinned one, in the style the data module holds.
    QvSetMessageBoxHook(SkinMessageBoxFlags);

    FlashForm = Create<TFlashForm>(nullptr);
    FlashForm->SetCaption(ApplicationTitle());
    FlashForm->Show();
    Application->CreateForm(MainDataModule);
    // The splash gate: at least one round of messages, until the job reached 100.
    do {
        Application->ProcessMessages();
    } while (FlashForm != nullptr && FlashForm->Progress() < 100);
    // FlashForm may have been cleared while the messages ran, so the splash is closed here only if
    // it is still set.
    if (FlashForm != nullptr) FlashForm->DoClose();

    LoginForm = Create<TLoginForm>(nullptr);
    // The alive check is taken before the modal run because the window may be freed while it runs.
    // A window that is no longer alive is neither read nor freed.
    const TQvAliveCheck Alive = LoginForm->AliveCheck();
    LoginForm->ShowModal();
    LoginAllowed = Alive.Alive() && LoginForm->AllowLogin();
    if (Alive.Alive()) LoginForm->Free();
    // The global is cleared in both cases, so nothing goes on pointing at the freed window.
    LoginForm = nullptr;

    // Without the login, no main form is made before Run.
    if (LoginAllowed) Application->CreateForm(MainForm);
    Application->Run();
}

void ProgramFinalization() {
    // The skinned hook is removed before AppShutdown frees the windows, the data module that holds
    // its style, and the other process-wide objects.
    QvSetMessageBoxHook({});
    AppShutdown();
}

void RunProgram() {
    ProgramInitialization();
    // Finalization runs when OnExit leaves scope, either on return or on an exception from
    // ProgramBody. An exception from initialization happens before OnExit exists, so finalization
    // is skipped.
    const TQvScopeExit OnExit([&] { ProgramFinalization(); });
    ProgramBody();
}
