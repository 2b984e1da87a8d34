/*
 * Builds the library's one application object. The constructor takes a backend from its argument
 * or the environment and installs it, registers the controls, runs AppInit, then sets up
 * Application and the skinned message box. Run dispatches and turns failures into exit statuses,
 * and the destructor undoes the set-up in reverse. On the headless backend it can also queue a
 * QV_SCREENSHOT picture. After the loop it fails the run on caught exceptions, leftover script
 * steps or a missing picture. TheApp holds the live instance so that a second one is refused.
 */
#include "controls/uPelluxApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/uPelluxControls.h"
#include "controls/uPelluxMessageBox.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/backends/sdl/uQvSdl.h"
#include "platform/uQvFontConfig.h"
#include "platform/uQvHighDpi.h"

namespace {

// The live instance: set at the end of the constructor, cleared in the destructor, and checked by
// the constructor to refuse a second object.
TPelluxApp* TheApp = nullptr;

// The first-show fade of a skinned window takes 30 ms; the picture waits past it.
constexpr uint64_t ShownDelay = 100;
// Room for the shadow around a restored window.
constexpr int ShadowMargin = 16;

// An unset variable reads as an empty string, so callers test empty() and treat unset and empty
// alike.
std::string Env(const char* Name) {
    const char* V = std::getenv(Name);
    return V != nullptr ? V : "";
}

// Flushes stdout first so the program's own output comes out before the error line; exits with
// status 1 and never returns.
[[noreturn]] void Fail(const std::string& What) {
    std::fflush(stdout);
    std::fprintf(stderr, "pellux: %s\n", What.c_str());
    std::exit(PelluxExitFailed);
}

}  // namespace

// Precedence: an explicit Asked wins, then QV_BACKEND, then any non-empty QV_SCREENSHOT, then the
// display the environment reports, then headless. For example, with QV_BACKEND unset,
// QV_SCREENSHOT=a.png and DISPLAY set, the result is pbHeadless.
TPelluxBackend PelluxBackendFromEnvironment(TPelluxBackend Asked, std::string& Error) {
    if (Asked != pbEnvironment) return Asked;
    const std::string Named = Env("QV_BACKEND");
    if (Named == "headless") return pbHeadless;
    if (Named == "x11") return pbX11;
    if (Named == "wayland") return pbWayland;
    // An unknown name still returns a backend, with Error set; the constructor turns that Error
    // into Fail before installing anything.
    if (!Named.empty()) {
        Error = "QV_BACKEND=" + Named + " names no backend (headless, x11 or wayland)";
        return pbHeadless;
    }
    if (!Env("QV_SCREENSHOT").empty()) return pbHeadless;
    switch (QvDisplayFromEnvironment()) {
        case TQvDisplayKind::X11:
            return pbX11;
        case TQvDisplayKind::Wayland:
            return pbWayland;
        case TQvDisplayKind::None:
            break;
    }
    return pbHeadless;
}

bool PelluxInstallBackend(TPelluxBackend Backend, std::string& Error) {
    // pbEnvironment lands here as headless, for a caller that installs without resolving the
    // environment first.
    if (Backend == pbHeadless || Backend == pbEnvironment) {
        QvInstallHeadless();
        return true;
    }
    return QvInstallSdlBackend(Backend == pbWayland ? TQvDisplayKind::Wayland : TQvDisplayKind::X11, Error);
}

TPelluxApp::TPelluxApp(TPelluxBackend Backend) {
    if (TheApp != nullptr)
        QvMisuse(
            "a second TPelluxApp was made while the first one lives; a program makes one, at the start of "
            "main");
    if (AppInitialized())
        QvMisuse(
            "a TPelluxApp was made after the library was set up by hand (AppInit); make the TPelluxApp "
            "alone");
    std::string Error;
    const TPelluxBackend Chosen = PelluxBackendFromEnvironment(Backend, Error);
    if (!Error.empty()) Fail(Error);
    if (!PelluxInstallBackend(Chosen, Error)) Fail("cannot open the display: " + Error);
    // Non-null only on the headless backend, so FHeadless doubles as the flag that Run and the
    // screenshot test.
    FHeadless = QvHeadless();
    if (FHeadless != nullptr) {
        UseQvPinnedFonts();
        FScreenshot = Env("QV_SCREENSHOT");
    }
    // Saved so the destructor can put the global back as it found it.
    FOldHighDpi = HighDPIEnabled;
    HighDPIEnabled = true;
    try {
        RegisterPelluxControls();
        AppInit();
    } catch (const std::exception& E) {
        // AppInit undid the steps that ran; a first program has no try to catch this in.
        Fail(std::string("the library could not be set up: ") + E.what());
    }
    // Set only after every set-up step succeeded; any failure above exits the process, so a
    // half-built object is never recorded.
    TheApp = this;
    Application->Initialize();
    // Every message box, those of exceptions caught at dispatch included, is the skinned one.
    QvSetMessageBoxHook(SkinMessageBoxFlags);
}

// Reverse order of the constructor: the message box hook is cleared first, then the library is
// shut down, then the saved flag is restored.
TPelluxApp::~TPelluxApp() {
    QvSetMessageBoxHook({});
    AppShutdown();
    HighDPIEnabled = FOldHighDpi;
    TheApp = nullptr;
}

// Queued after the program's own scripted steps. The delay lets the first-show fade finish, then
// one step saves the main window and closes it. A normal window gets 16 pixels of margin for its
// shadow; a maximized or minimized one gets 0. A failed save is printed but the window still
// closes, so Run returns; FScreenshotTaken stays false and HeadlessVerdict fails the run.
void TPelluxApp::QueueScreenshot(const std::string& File) {
    FHeadless->Delay(ShownDelay);
    FHeadless->Step([this, File] {
        TCustomForm* Main = Application->MainForm();
        if (Main == nullptr || !Main->HandleAllocated()) {
            std::fprintf(stderr, "pellux: QV_SCREENSHOT: the program shows no main window\n");
            return;
        }
        const int Margin = Main->WindowState() == wsNormal ? ShadowMargin : 0;
        try {
            FHeadless->SaveWindowScreenshot(Main->Handle(), Utf8ToString(File), Margin);
            FScreenshotTaken = true;
        } catch (const std::exception& E) {
            std::fprintf(stderr, "pellux: QV_SCREENSHOT: %s: %s\n", File.c_str(), E.what());
        }
        Main->Close();
    });
}

int TPelluxApp::Run() {
    // After whatever the program scripted itself.
    if (!FScreenshot.empty()) QueueScreenshot(FScreenshot);
    try {
        Application->Run();
    } catch (const EQvDisplayLost& E) {
        std::fprintf(stderr, "pellux: %s\n", E.what());
        return PelluxExitDisplayLost;
    } catch (const std::exception& E) {
        std::fprintf(stderr, "pellux: %s\n", E.what());
        return PelluxExitFailed;
    }
    // On a real display a normal end is always 0; only headless runs are judged further.
    return FHeadless != nullptr ? HeadlessVerdict() : 0;
}

// Checks everything rather than stopping at the first problem, so one run reports all of them; any
// failed check makes the status 1. Example: two dispatch exceptions and a finished script print
// two lines and return 1.
int TPelluxApp::HeadlessVerdict() {
    int Status = 0;
    for (const std::string& E : FHeadless->Exceptions()) {
        std::fprintf(stderr, "pellux: exception caught at dispatch: %s\n", E.c_str());
        Status = PelluxExitFailed;
    }
    if (!FHeadless->ScriptDone()) {
        std::fprintf(stderr, "pellux: the program ended with %zu scripted steps not run\n",
                     FHeadless->StepsLeft());
        Status = PelluxExitFailed;
    }
    if (!FScreenshot.empty() && !FScreenshotTaken) Status = PelluxExitFailed;
    return Status;
}
