// Hello, Pellux: a skinned window with its title bar, a label, and a button that shows a
// message box. QV_SCREENSHOT=hello.png runs it headless and saves its picture.
#include <pellux/pellux.h>

int main() {
    TPelluxApp App;  // sets the library up; shuts it down when main ends
    TForm* Form;
    Application->CreateForm(Form);  // the first form made is the main form
    Form->SetCaption(u"Hello, Pellux");
    Form->SetBounds(0, 0, 400, 200);
    Form->SetPosition(poScreenCenter);
    AddStandardTitleBar(Form);

    auto* Label = new TPelluxLabel(Form);  // owned by the form, which frees it
    Label->SetParent(Form);                // shown on the form
    Label->SetCaption(u"Every pixel of this window is drawn by Pellux.");
    Label->SetBounds(24, 28, 352, 24);

    auto* Button = new TPelluxButton(Form);
    Button->SetParent(Form);
    Button->SetCaption(u"Say hello");
    Button->SetBounds(24, 80, 120, 32);
    Button->OnClick = [](TObject*) { PelluxMessageBox(u"Hello!", u"Pellux"); };
    return App.Run();
}
