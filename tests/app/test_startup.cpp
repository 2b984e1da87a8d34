// The program's start-up headless, its plain message box and stored layouts compiled in.

#include <string>
#include <vector>

#include "app/dmMain.h"
#include "app/frmFlash.h"
#include "app/frmLoading.h"
#include "app/frmLodingMask.h"
#include "app/frmLodingMsg.h"
#include "app/frmLogin.h"
#include "app/frmMain.h"
#include "app/uProSettings.h"
#include "app/uProgram.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "framework/uQvFormResources.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvStdCtrls.h"
#include "platform/uQvPaths.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"
#include "support/qv_headless_fixture.h"

#include "app/program_fixture.h"

namespace {

// Headless desktop with the application's init and shutdown wrapped around each test.
class Startup : public TQvHeadlessTest {
protected:
    void SetUp() override {
        TQvHeadlessTest::SetUp();
        AppInit();
    }
    void TearDown() override {
        AppShutdown();
        TQvHeadlessTest::TearDown();
    }
    // Clicks the control at Path once the script reaches this step.
    void ClickLater(const char16_t* Path) {
        // The step runs later, so Path must outlive this call; the tests pass string literals. The
        // step fails the test if no control has that path, and otherwise clicks its centre.
        Headless->Step([this, Path] {
            TControl* C = QvFindControl(Path);
            ASSERT_NE(C, nullptr) << StringToUtf8(Path);
            const TPoint P = QvControlCenter(C);
            Headless->Click(P.X, P.Y);
        });
    }
};

// The program initialized, without its body: its windows one at a time.
class Initialized : public TProgramTest {
protected:
    void SetUp() override {
        TProgramTest::SetUp();
        // Initialization without the program's body, so a test can make the program's windows one
        // at a time. Finalization runs before the base fixture's teardown.
        ProgramInitialization();
    }
    void TearDown() override {
        ProgramFinalization();
        TProgramTest::TearDown();
    }
};

// The whole program, with the settings in the test's own folder.
class Program : public TProgramTest {
protected:
    void AltF4() {
        // Alt is held down around the F4 press, giving Alt+F4.
        Headless->KeyDown(VK_MENU);
        Headless->Key(VK_F4);
        Headless->KeyUp(VK_MENU);
    }
    // Nothing of the program outlives it.
    void ExpectAllGone() {
        // Each global the program sets must be cleared again once it ends, and no root control may
        // remain.
        EXPECT_EQ(Application, nullptr);
        EXPECT_EQ(FlashForm, nullptr);
        EXPECT_EQ(LoginForm, nullptr);
        EXPECT_EQ(MainForm, nullptr);
        EXPECT_EQ(MainDataModule, nullptr);
        EXPECT_TRUE(QvRootControls().empty());
        EXPECT_EQ(ProSettings(), nullptr);
    }
};

// Reads its stored layout in the constructor and notes what the constructor body saw.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* AOwner) : TForm(AOwner) {
        // The stored layout is read inside the constructor. What the body sees next is recorded
        // for the test.
        ReadFormResource(this, "frmProbe");
        // Null if no component has that name or it is not a TButton.
        btnGo = dynamic_cast<TButton*>(FindComponent(u"btnGo"));
        SeenCaption = Caption();
        // True here means the loading state is still on after the layout was read in the
        // constructor.
        SeenLoading = ComponentState().Contains(csLoading);
    }
    TButton* btnGo = nullptr;
    String SeenCaption;
    bool SeenLoading = false;
    bool LoadedBeforeCreated = false;

protected:
    void Created() override {
        TForm::Created();
        // Records whether the loading state has been cleared by the time Created runs.
        LoadedBeforeCreated = !ComponentState().Contains(csLoading);
    }
};

class TProbeMoreForm : public TProbeForm {
public:
    explicit TProbeMoreForm(TComponent* AOwner) : TProbeForm(AOwner) {
        // A second layout read after the base constructor has read frmProbe. It changes the
        // already-made button, as SeenLeftInMore shows.
        ReadFormResource(this, "frmProbeMore");
        SeenLeftInMore = btnGo->Left();
    }
    int SeenLeftInMore = 0;
};

}  // namespace

TEST_F(Startup, StoredLayoutsAreReadBaseFirstBeforeTheConstructorBodies) {
    // Both classes are registered by name with their parent class before the form is created.
    RegisterClass<TProbeForm, TForm>(u"TProbeForm");
    RegisterClass<TProbeMoreForm, TProbeForm>(u"TProbeMoreForm");
    TProbeMoreForm* F = Create<TProbeMoreForm>(nullptr);
    ASSERT_NE(F->btnGo, nullptr);
    // The base constructor sees frmProbe's caption. The final caption, More, comes from the later
    // frmProbeMore read.
    EXPECT_EQ(F->SeenCaption, u"Probe 探针");
    EXPECT_TRUE(F->SeenLoading);  // Loaded() waits for AfterConstruction
    EXPECT_EQ(F->SeenLeftInMore, 100);
    EXPECT_TRUE(F->LoadedBeforeCreated);
    EXPECT_EQ(F->Caption(), u"More");
    EXPECT_EQ(F->ClientWidth(), 300);
    EXPECT_TRUE(F->btnGo->Default());
    auto* Label = dynamic_cast<TLabel*>(F->FindComponent(u"lblHello"));
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->FocusControl(), F->btnGo);
    EXPECT_GT(Label->Width(), 40);  // sized to its text once loaded
    // A layout name with no stored resource throws EResNotFound.
    EXPECT_THROW(ReadFormResource(F, "frmNowhere"), EResNotFound);
    // Enter takes the default button, Esc the cancel one; each result goes to the form.
    Headless->Key(VK_RETURN);
    EXPECT_EQ(F->ShowModal(), mrOk);
    Headless->Key(VK_ESCAPE);
    EXPECT_EQ(F->ShowModal(), mrCancel);
    F->Free();
}

TEST_F(Initialized, TheSplashClosesOnlyOnceLoadedAndTheAboutBoxOnAClick) {
    // One click at the form's centre, then Alt+F4, then the queued input is run.
    const auto ClickAndAltF4 = [this](TForm* F) {
        const TPoint P = QvControlCenter(F);
        Headless->Click(P.X, P.Y);
        Headless->KeyDown(VK_MENU);
        Headless->Key(VK_F4);
        Headless->KeyUp(VK_MENU);
        RunScript();
    };
    // Set in the global because the form clears FlashForm itself when freed, as the end of this
    // part checks.
    FlashForm = Create<TFlashForm>(nullptr);
    TFlashForm* F = FlashForm;
    F->Show();
    ProcessMessages();
    F->SetProgress(50);
    EXPECT_EQ(F->lblLoadingText->Caption(), u"模拟系统初始化进度...(50%)");
    const TQvAliveCheck Loading = F->AliveCheck();
    // At 50 percent the click, Alt+F4 and Close all leave the splash alive and showing.
    ClickAndAltF4(F);
    F->Close();
    ProcessMessages();
    ASSERT_TRUE(Loading.Alive());
    EXPECT_TRUE(F->Showing());
    F->SetProgress(100);
    // Only with progress at 100 does closing free it.
    F->DoClose();
    ProcessMessages();
    EXPECT_FALSE(Loading.Alive());
    EXPECT_EQ(FlashForm, nullptr);

    // The About box hides its loading text and fades out at a click.
    auto* About = Create<TFlashForm>(nullptr);
    // With Tag 1 the same form class acts as the About box: its loading text is hidden and a click
    // frees it.
    About->SetTag(1);
    About->Show();
    ProcessMessages();
    EXPECT_FALSE(About->lblLoadingText->Visible());
    const TQvAliveCheck Shown = About->AliveCheck();
    const TPoint P = QvControlCenter(About);
    Headless->Click(P.X, P.Y);
    RunScript();
    ProcessMessages();
    EXPECT_FALSE(Shown.Alive());
}

TEST_F(Initialized, LoadingWindowsByKey) {
    // A key of -1 takes the next free key, so two calls give consecutive keys starting at 1 or
    // more.
    const int First = ShowLoadingForm(nullptr, -1, 0);
    const int Second = ShowLoadingForm(nullptr, -1, 0);
    EXPECT_GE(First, 1);
    EXPECT_EQ(Second, First + 1);
    // An explicit key is kept. A second call with 123 updates that window to 60 instead of opening
    // another, so the list holds 3.
    EXPECT_EQ(ShowLoadingForm(nullptr, 123, 50), 123);
    EXPECT_EQ(ShowLoadingForm(nullptr, 123, 60), 123);
    ASSERT_EQ(LoadingFormList().size(), 3u);
    TLoadingForm* W = LoadingFormList()[2];
    EXPECT_EQ(W->lbl2->Caption(), u"60%");
    EXPECT_EQ(W->pb1->Value(), 60);
    EXPECT_TRUE(W->Showing());
    // Loading windows do not appear as windows of their own on the taskbar.
    EXPECT_EQ(GetWindowLongPtr(W->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    // An unknown key changes nothing.
    CloseLoadingForm(999);
    EXPECT_EQ(LoadingFormList().size(), 3u);
    CloseLoadingForm(123);
    EXPECT_EQ(LoadingFormList().size(), 2u);
    // Closed by the user, or freed with its owner: off the list at once.
    LoadingFormList()[0]->Close();
    EXPECT_EQ(LoadingFormList().size(), 1u);
    auto* Owner = new TComponent(nullptr);
    ShowLoadingForm(Owner, 7, 10);
    EXPECT_EQ(LoadingFormList().size(), 2u);
    // Freeing the owner frees its loading window and takes it off the list at once. The messages
    // processed afterwards remove nothing more, leaving only Second.
    delete Owner;
    EXPECT_EQ(LoadingFormList().size(), 1u);
    ProcessMessages();
    EXPECT_EQ(LoadingFormList().size(), 1u);
    EXPECT_EQ(LoadingFormList()[0]->ID(), Second);
    // The window active before a loading window opened is active again once it closed.
    TForm* Main = Create<TForm>(nullptr);
    Main->Show();
    ProcessMessages();
    // The active window is remembered before a loading window opens and must be active again after
    // CloseLoadingForm.
    const HWND Before = GetActiveWindow();
    EXPECT_EQ(Before, Main->Handle());
    const int Key = ShowLoadingForm(nullptr, -1, 5);
    EXPECT_NE(GetActiveWindow(), Before);
    CloseLoadingForm(Key);
    ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), Before);
    Main->Free();
}

TEST_F(Initialized, TheWaitMaskCoversTheMainWindowAndItsMessageFollowsIt) {
    TForm* Main = Create<TForm>(nullptr);
    Main->SetBounds(100, 80, 900, 600);
    Main->Show();
    ProcessMessages();
    ShowLodingMask(Main);
    ProcessMessages();
    ASSERT_NE(LodingMaskForm, nullptr);
    ASSERT_NE(LodingGifMsgForm, nullptr);
    // The mask must cover the main window's client area exactly, in screen coordinates.
    const auto CoversMain = [Main] {
        const TPoint O = Main->ClientToScreen(TPoint{0, 0});
        return LodingMaskForm->BoundsRect() == Bounds(O.X, O.Y, Main->ClientWidth(), Main->ClientHeight());
    };
    // The message is centred in the mask's client area with integer halves. For example, a mask
    // 401 wide leaves (401 - width) / 2 on the left.
    const auto Centred = [] {
        const TPoint O = LodingMaskForm->ClientToScreen(TPoint{0, 0});
        const TLodingGifMsgForm* G = LodingGifMsgForm;
        return G->Left() == O.X + (LodingMaskForm->ClientWidth() - G->Width()) / 2 &&
               G->Top() == O.Y + (LodingMaskForm->ClientHeight() - G->Height()) / 2;
    };
    EXPECT_TRUE(CoversMain());
    EXPECT_TRUE(Centred());
    EXPECT_TRUE(LodingGifMsgForm->img1->Playing());
    // The main window moves and changes size; then the mask alone changes size.
    Main->SetBounds(301, 157, 777, 555);
    // Moving and resizing the main window needs AlignLoadingMask before the mask follows it.
    AlignLoadingMask(Main);
    EXPECT_TRUE(CoversMain());
    EXPECT_TRUE(Centred());
    // Resizing the mask alone recentres the message without another call.
    LodingMaskForm->SetBounds(LodingMaskForm->Left(), LodingMaskForm->Top(), 401, 301);
    EXPECT_TRUE(Centred());
    // A click on the mask closes it and its message.
    const TPoint P = LodingMaskForm->ClientToScreen(TPoint{5, 5});
    Headless->Click(P.X, P.Y);
    RunScript();
    ProcessMessages();
    EXPECT_EQ(LodingMaskForm, nullptr);
    EXPECT_EQ(LodingGifMsgForm, nullptr);
    Main->Free();
}

TEST_F(Startup, TheMessageBoxAnswersEnterEscAndClicks) {
    // Enter picks the default Yes in a Yes/No/Cancel box.
    Headless->Key(VK_RETURN);
    EXPECT_EQ(Application->MessageBox(u"Save the changes?", u"Question", MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
    // Esc gives IDCANCEL where there is a Cancel button, and IDOK in a box that has only OK.
    Headless->Key(VK_ESCAPE);
    EXPECT_EQ(Application->MessageBox(u"Save?", u"", MB_YESNOCANCEL), IDCANCEL);
    Headless->Key(VK_ESCAPE);
    EXPECT_EQ(Application->MessageBox(u"Done 完成", u"", MB_OK | MB_ICONINFORMATION), IDOK);
    // The named button is clicked once the box is showing.
    ClickLater(u"QvMessageBox.btnNo");
    EXPECT_EQ(Application->MessageBox(u"Really?", u"", MB_YESNO | MB_ICONWARNING), IDNO);
    // Esc does nothing in a Yes/No box; the mnemonic answers.
    Headless->Key(VK_ESCAPE);
    // Esc is queued first and ignored in this box, so Alt+Y is what answers it.
    Headless->KeyDown(VK_MENU);
    Headless->Key('Y');
    Headless->KeyUp(VK_MENU);
    EXPECT_EQ(Application->MessageBox(u"Really?", u"", MB_YESNO), IDYES);
    ClickLater(u"QvMessageBox.btnCancel");
    EXPECT_EQ(Application->MessageBox(u"Go on?", u"", MB_OKCANCEL | MB_ICONERROR), IDCANCEL);
    // Each box is freed after it answers.
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(Program, TheSplashCountsToOneHundredAndTheLoginButtonOpensTheMainWindow) {
    String LastSplashText;
    int LoadingFrames = 0;  // presented while the loading job runs
    // Called for each presented frame. It records the splash text and counts frames shown while
    // progress is below 100.
    Headless->OnPresent = [&](const TQvRegion&) {
        if (FlashForm == nullptr) return;
        LastSplashText = FlashForm->lblLoadingText->Caption();
        if (FlashForm->Progress() < 100) ++LoadingFrames;
    };
    bool LoginShown = false, MainShown = false;
    Headless->Delay(50);  // the login window fades in first
    // The outer step checks the login window and clicks its button. The nested step then checks
    // the main window and closes it with Alt+F4.
    Headless->Step([&] {
        LoginShown = LoginForm != nullptr && LoginForm->Showing() && LoginForm->Caption() == ApplicationTitle() &&
                     LoginForm->WindowState() == wsMaximized;
        const TPoint P = QvControlCenter(QvFindControl(u"LoginForm.btn1"));
        Headless->Click(P.X, P.Y);
        Headless->Step([&] {
            MainShown = MainForm != nullptr && Application->MainForm() == MainForm && MainForm->Showing() &&
                        IsZoomed(MainForm->Handle());
            AltF4();
        });
    });
    // Returns once Alt+F4 has closed the main window.
    RunProgram();
    EXPECT_EQ(LastSplashText, u"模拟系统初始化进度...(100%)");
    EXPECT_GT(LoadingFrames, 50);
    EXPECT_TRUE(LoginShown);
    EXPECT_TRUE(LoginAllowed);
    EXPECT_TRUE(MainShown);
    ExpectAllGone();
    // The product mark is the program's icon in the desktop's sizes: an opaque blue tile
    // with round, clear corners and the white V down its middle.
    const std::vector<TQvIconPicture>& Icon = Headless->ProgramIcon();
    ASSERT_EQ(Icon.size(), 5u);
    for (size_t I = 0; I < Icon.size(); ++I) {
        const TQvIconPicture& P = Icon[I];
        // The five sizes in order. At 16 the tile is sampled at (3, 8) and the V at (8, 10).
        const int Size = std::vector<int>{16, 24, 32, 48, 64}[I];
        ASSERT_EQ(P.Width, Size);
        ASSERT_EQ(P.Height, Size);
        ASSERT_EQ(P.Pixels.size(), static_cast<size_t>(Size * Size));
        const auto At = [&](int X, int Y) { return P.Pixels[static_cast<size_t>(Y * Size + X)]; };
        // Alpha is the top byte, red bits 16 to 23, blue the low byte. A corner alpha below 128
        // means the corner is rounded off.
        EXPECT_LT(At(0, 0) >> 24, 128u) << Size;
        const uint32_t Tile = At(Size / 5, Size / 2);
        EXPECT_EQ(Tile >> 24, 255u) << Size;
        EXPECT_GT(Tile & 0xFF, (Tile >> 16) & 0xFF) << Size;  // blue over red
        const uint32_t V = At(Size / 2, Size * 2 / 3);
        EXPECT_GT((V >> 16) & 0xFF, 200u) << Size;  // white
    }
}

TEST_F(Program, ALostDisplayEndsTheProgramAfterItsShutDownWithTheSettingsSaved) {
    // The display goes away while the main window waits for input: the wait raises, every
    // loop lets it through (none may take it for a handler's error and wait again), the
    // shut-down steps run and the exception reaches the program's main.
    Headless->Delay(50);  // the login window fades in first
    Headless->Step([&] {
        const TPoint P = QvControlCenter(QvFindControl(u"LoginForm.btn1"));
        Headless->Click(P.X, P.Y);
        Headless->Step([&] {
            // The setting changes just before the display is lost. The file read at the end must
            // hold it.
            ProSettings()->Page2()->SetActiveTest(true);
            // Thrown from a step, so it rises out of the wait inside the main window's loop.
            throw EQvDisplayLost("the connection to the display was lost");
        });
    });
    // RunProgram must rethrow it after the shutdown, with every global cleared.
    EXPECT_THROW(RunProgram(), EQvDisplayLost);
    ExpectAllGone();
    TIniFile Saved(AppTempPath() + u"VarnothOptions.ini");
    EXPECT_TRUE(Saved.ReadBool(u"Page2", u"ActiveTest", false));
}

TEST_F(Program, ClosingTheLoginWindowOtherwiseEndsWithoutAMainWindow) {
    // Alt+F4 on the login window before any click, so login is never allowed.
    Headless->Step([&] { AltF4(); });
    RunProgram();
    EXPECT_FALSE(LoginAllowed);
    ExpectAllGone();
}

TEST_F(Program, TheLoginKeepsItsBandCentredAndTakesAMaskedPassword) {
    const auto Click = [this](const char16_t* Path) {
        const TPoint P = QvControlCenter(QvFindControl(Path));
        Headless->Click(P.X, P.Y);
    };
    String Name, Password;
    LRESULT PasswordWindowText = -1;
    Headless->Delay(50);
    Headless->Step([&] {
        TLoginForm* L = LoginForm;
        ASSERT_NE(L, nullptr);
        // The band is 428 high plus 28, its content 937 wide, each half cut with integer division.
        const auto Centred = [L] {
            return L->pnlVCenter->Top() == (L->ClientHeight() - 428 - 28) / 2 &&
                   L->pnlHCenter->Left() == (L->pnlVCenter->Width() - 937) / 2;
        };
        EXPECT_TRUE(Centred());
        // Odd sizes, and a client narrower than the band's content: halves cut toward zero.
        L->SetWindowState(wsNormal);
        L->SetClientWidth(800);
        L->SetClientHeight(601);
        // (601 - 428 - 28) / 2 = 145 / 2 = 72.
        EXPECT_EQ(L->pnlVCenter->Top(), 72);
        // The band is 800 wide, so (800 - 937) / 2 = -137 / 2 = -68, cut toward zero.
        EXPECT_EQ(L->pnlHCenter->Left(), -68);
        L->SetClientWidth(1201);
        EXPECT_TRUE(Centred());
        EXPECT_EQ(L->img2->Picture()->Width(), 640);
        Click(u"LoginForm.edt1");
        Headless->Text(u"admin");
        Click(u"LoginForm.pedt1");
        Headless->Text(u"密码 secret");
        Headless->Step([&] {
            Name = LoginForm->edt1->Text();
            Password = LoginForm->pedt1->Text();
            Char Buf[32] = {};
            // The edit's Text holds the password, yet WM_GETTEXT on its window copies nothing and
            // returns 0.
            PasswordWindowText =
                SendMessage(LoginForm->pedt1->Handle(), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(Buf));
            Click(u"LoginForm.btn1");
            Headless->Step([&] { AltF4(); });
        });
    });
    RunProgram();
    EXPECT_EQ(Name, u"admin");
    EXPECT_EQ(Password, u"密码 secret");
    EXPECT_EQ(PasswordWindowText, 0);
    EXPECT_TRUE(LoginAllowed);
    ExpectAllGone();
}

TEST_F(Startup, AnExceptionInAHandlerIsShownAndAFormMayFreeItselfFromItsButton) {
    // The handler's exception is expected: the headless desktop records it and the test does not
    // fail on it.
    ExpectExceptions = true;
    TForm* F = Create<TForm>(nullptr);
    F->SetBounds(100, 100, 300, 200);
    auto* Throw = new TButton(F);
    Throw->SetParent(F);
    Throw->OnClick = [](TObject*) { throw EQvError("the handler failed"); };
    auto* Free = new TButton(F);
    Free->SetBounds(100, 0, 75, 25);
    Free->SetParent(F);
    // The form is freed from inside its own button's click handler. The run must go on without
    // touching it again.
    Free->OnClick = [F](TObject*) { F->Free(); };
    F->Show();
    ProcessMessages();
    const TQvAliveCheck Alive = F->AliveCheck();
    bool BoxShown = false;
    TPoint P = QvControlCenter(Throw);
    Headless->Click(P.X, P.Y);
    // The step runs after the failed click, while the error box is up; Enter then closes the box.
    Headless->Step([&] { BoxShown = QvFindControl(u"QvMessageBox.btnOK") != nullptr; });
    Headless->Key(VK_RETURN);
    P = QvControlCenter(Free);
    Headless->Click(P.X, P.Y);
    RunScript();
    EXPECT_TRUE(BoxShown);
    ASSERT_EQ(Headless->Exceptions().size(), 1u);
    EXPECT_NE(Headless->Exceptions()[0].find("the handler failed"), std::string::npos);
    EXPECT_FALSE(Alive.Alive());
    // Both the form and the error box are gone once the run ends.
    EXPECT_EQ(Screen->FormCount(), 0);
}
