// layout: a window whose controls, skin and title bar come from a stored layout
// (frmContact.qvf, compiled in by qv_add_form); the code only binds the button.
//
//   layout                        on the display (DISPLAY or WAYLAND_DISPLAY)
//   layout --screenshot out.png   headless: types a mail address, writes the screen to
//                                 out.png and closes the window
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxControls.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxMessageBox.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvFormResources.h"
#include "framework/uQvForms.h"
#include "framework/uQvRegistry.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/backends/sdl/uQvSdl.h"
#include "platform/uQvScreen.h"

class TContactForm : public TForm {
public:
    explicit TContactForm(TComponent* AOwner) : TForm(AOwner) {
        ReadFormResource(this, "frmContact");
        Name = Part<TPelluxEdit>(u"edtName");
        Mail = Part<TPelluxEdit>(u"edtMail");
        Part<TPelluxColorButton>(u"btnSave")->OnClick = [this](TObject*) {
            SkinMessageBox(u"Saved", Name->Text() + u" <" + Mail->Text() + u">", micOK, {mbOK});
        };
    }
    TPelluxEdit* Name;
    TPelluxEdit* Mail;

private:
    // The component of the layout by that name; a layout without it is an error.
    template <typename T>
    T* Part(const char16_t* Name) {
        T* Found = dynamic_cast<T*>(FindComponent(Name));
        if (Found == nullptr) throw EQvError("frmContact has no " + StringToUtf8(Name));
        return Found;
    }
};

namespace {

// Headless: type into the mail field, write the screen and close the window.
void Script(TQvHeadless& Headless, TContactForm* Form, const String& Shot) {
    Headless.Delay(100);
    Headless.Step([Form] { Form->Mail->SetFocus(); });
    Headless.Text(u"ada@example.org");
    Headless.Delay(100);
    Headless.Step([Shot] { QvSaveScreenshot(Shot); });
    Headless.Step([Form] { Form->Close(); });
}

}  // namespace

int main(int argc, char** argv) {
    const bool Headless = argc == 3 && std::strcmp(argv[1], "--screenshot") == 0;
    TQvHeadless* Screen = nullptr;
    std::string Error;
    if (Headless) {
        Screen = &QvInstallHeadless();
    } else if (QvDisplayFromEnvironment() == TQvDisplayKind::None) {
        std::fprintf(stderr, "layout: no display; layout --screenshot <file.png> runs headless\n");
        return 1;
    } else if (!QvInstallSdlBackend(QvDisplayFromEnvironment(), Error)) {
        std::fprintf(stderr, "layout: %s\n", Error.c_str());
        return 1;
    }
    RegisterPelluxControls();
    AppInit();
    RegisterClass<TContactForm, TForm>(u"TContactForm");
    int Status = 0;
    try {
        Application->Initialize();
        TContactForm* Form = nullptr;
        Application->CreateForm(Form);
        if (Screen != nullptr) Script(*Screen, Form, Utf8ToString(argv[2]));
        Application->Run();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "layout: %s\n", E.what());
        Status = 1;
    }
    AppShutdown();
    return Status;
}
