// layout: a window whose controls, skin and title bar come from a stored layout
// (frmContact.qvf, compiled in by qv_add_form); the code only binds the button.
//
//   layout                        on the display (DISPLAY or WAYLAND_DISPLAY)
//   QV_SCREENSHOT=out.png layout  headless: types a mail address, then saves the window to
//                                 out.png and closes it
#include <pellux/pellux.h>

#include <cstdio>
#include <exception>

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

// Headless: type into the mail field; the start-up object then saves the window and
// closes it.
void Script(TQvHeadless& Headless, TContactForm* Form) {
    Headless.Delay(100);
    Headless.Step([Form] { Form->Mail->SetFocus(); });
    Headless.Text(u"ada@example.org");
    Headless.Delay(100);
}

}  // namespace

int main() {
    TPelluxApp App;
    RegisterClass<TContactForm, TForm>(u"TContactForm");
    TContactForm* Form = nullptr;
    try {
        Application->CreateForm(Form);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "layout: %s\n", E.what());
        return 1;
    }
    if (TQvHeadless* Headless = App.Headless()) Script(*Headless, Form);
    return App.Run();
}
