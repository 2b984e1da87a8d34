// hello: a skinned window with its painted title bar and close button, a label, and a
// button that shows a message box.
//
//   hello                         on the display (DISPLAY or WAYLAND_DISPLAY)
//   hello --screenshot out.png    headless: clicks the button and writes the screen,
//                                 message box open, to out.png
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "controls/uPelluxButton.h"
#include "controls/uPelluxControls.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBox.h"
#include "forms/uPelluxForm.h"
#include "forms/uPelluxNCButton.h"
#include "forms/uPelluxNCLabel.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "framework/uQvForms.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/backends/sdl/uQvSdl.h"
#include "platform/uQvScreen.h"

namespace {

TForm* MakeWindow() {
    TForm* Form = nullptr;
    Application->CreateForm(Form);
    Form->SetCaption(u"Hello, Pellux");
    Form->SetBounds(0, 0, 360, 200);
    Form->SetPosition(poScreenCenter);
    Form->SetColor(clWhite);

    // The skin paints the title bar and frame; the label and button sit on its title bar.
    auto* Skin = new TPelluxForm(Form);
    Skin->SetTitleHeight(32);
    auto* Title = new TPelluxNCLabel(Form);
    Title->SetCaption(Form->Caption());
    Title->Pos()->SetXValue(11);
    Title->Pos()->SetYValue(8);
    new TPelluxSystemButton(Form);  // a close button by default

    auto* Label = new TPelluxLabel(Form);
    Label->SetParent(Form);
    Label->SetBounds(24, 28, 300, 20);
    Label->SetCaption(u"Every pixel here is drawn by Pellux.");

    auto* Button = new TPelluxButton(Form);
    Button->SetName(u"SayHello");
    Button->SetParent(Form);
    Button->SetBounds(24, 80, 100, 30);
    Button->SetCaption(u"Say hello");
    Button->OnClick = [](TObject*) { SkinMessageBox(u"Hello", u"Hello from Pellux!", micInfo, {mbOK}); };
    return Form;
}

// Headless: once the window shows, click the button; inside the message box's loop, write
// the screen and answer the box; then close the window. Input queued by a step runs after
// the steps queued before it, so the click's step queues all that follows it.
void Script(TQvHeadless& Headless, TForm* Form, const String& Shot) {
    Headless.Delay(100);
    Headless.Step([&Headless, Form, Shot] {
        const TPoint P = QvControlCenter(dynamic_cast<TControl*>(Form->FindComponent(u"SayHello")));
        Headless.Click(P.X, P.Y);
        Headless.Delay(300);
        Headless.Step([Shot] { QvSaveScreenshot(Shot); });
        Headless.Key(VK_RETURN);
        Headless.Step([Form] { Form->Close(); });
    });
}

}  // namespace

int main(int argc, char** argv) {
    const bool Headless = argc == 3 && std::strcmp(argv[1], "--screenshot") == 0;
    TQvHeadless* Screen = nullptr;
    std::string Error;
    if (Headless) {
        Screen = &QvInstallHeadless();
    } else if (QvDisplayFromEnvironment() == TQvDisplayKind::None) {
        std::fprintf(stderr, "hello: no display; hello --screenshot <file.png> runs headless\n");
        return 1;
    } else if (!QvInstallSdlBackend(QvDisplayFromEnvironment(), Error)) {
        std::fprintf(stderr, "hello: %s\n", Error.c_str());
        return 1;
    }
    RegisterPelluxControls();
    AppInit();
    int Status = 0;
    try {
        Application->Initialize();
        TForm* Form = MakeWindow();
        if (Screen != nullptr) Script(*Screen, Form, Utf8ToString(argv[2]));
        Application->Run();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "hello: %s\n", E.what());
        Status = 1;
    }
    AppShutdown();
    return Status;
}
