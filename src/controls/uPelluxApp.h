#pragma once
// TPelluxApp: the one object a program makes at the start of main to use the library. Its
// constructor sets everything up in order: the display backend (from the environment or as
// asked), the library's set-up steps and control classes, Application and Screen, the
// skinned message box. Run shows the main form and dispatches until it closes; the
// destructor frees every form, then shuts the library down in reverse order.
//
//     int main() {
//         TPelluxApp App;
//         TForm* Form;
//         Application->CreateForm(Form);
//         ...
//         return App.Run();
//     }
//
// A program makes exactly one at a time; a second one while the first lives, or one made
// after the library was set up by hand (AppInit), ends the program with a message and
// status QvMisuseExit.
//
// The environment:
// - QV_BACKEND=headless|x11|wayland picks the backend the program did not pick itself;
//   unset, DISPLAY or WAYLAND_DISPLAY decide, and with neither the program runs headless.
// - QV_SCREENSHOT=<file.png> runs the program headless, saves its main window (with its
//   shadow) to the file once it has shown, and closes it: a picture of any program
//   without a line of test code.
// A headless run pins the packaged fonts, so its pictures are the same on every machine.

#include <string>

#include "framework/uQvMisuse.h"

class TQvHeadless;

enum TPelluxBackend {
    pbEnvironment,  // as QV_BACKEND, DISPLAY and WAYLAND_DISPLAY say
    pbHeadless,     // the virtual screen and clock, scripted input
    pbX11,          // SDL on the X11 display DISPLAY names
    pbWayland,      // SDL on Wayland, one window holding the whole screen
};

// Run's results beside 0.
inline constexpr int PelluxExitFailed = 1;       // an error ended the loop, or a headless run failed
inline constexpr int PelluxExitDisplayLost = 2;  // the display went away under the program

class TPelluxApp {
public:
    // Ends the program with a message (status 1) when the display cannot be opened, when
    // QV_BACKEND names no backend, or when a set-up step fails.
    explicit TPelluxApp(TPelluxBackend Backend = pbEnvironment);
    ~TPelluxApp();
    TPelluxApp(const TPelluxApp&) = delete;
    TPelluxApp& operator=(const TPelluxApp&) = delete;

    // The headless backend when the program runs on it, for scripted input and pictures;
    // nullptr on a display.
    TQvHeadless* Headless() const { return FHeadless; }

    // Shows Application's main form and dispatches until it closes; returns at once
    // without one. Returns the program's exit status: 0, or PelluxExit* after writing what
    // went wrong. A headless run also fails when an exception was caught at dispatch, when
    // scripted input was left over (the program ended before its script did) or when the
    // QV_SCREENSHOT picture could not be taken.
    int Run();

private:
    int HeadlessVerdict();
    void QueueScreenshot(const std::string& File);

    TQvHeadless* FHeadless = nullptr;
    std::string FScreenshot;
    bool FScreenshotTaken = false;
    bool FOldHighDpi = false;
};

// The backend a program gets: Asked, or for pbEnvironment what QV_BACKEND, QV_SCREENSHOT,
// DISPLAY and WAYLAND_DISPLAY say. Error names a bad QV_BACKEND (the result is then
// pbHeadless).
TPelluxBackend PelluxBackendFromEnvironment(TPelluxBackend Asked, std::string& Error);
// Installs the backend (a fresh headless one for pbHeadless); false with the reason in
// Error when the display cannot be opened.
bool PelluxInstallBackend(TPelluxBackend Backend, std::string& Error);
