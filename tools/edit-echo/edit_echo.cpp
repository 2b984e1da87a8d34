// A window holding one skinned edit (TPelluxEdit): each change of the edit's text goes to
// stdout as one line "text: <UTF-8>". The edit has the focus, so keys, the input method
// and the clipboard (Ctrl+V, Ctrl+A, Ctrl+C) reach it as in the program. For checking the
// skinned edit on a real display by hand or by a script (tests/e2e/run-e2e).
#include <cstdio>
#include <string>

#include "controls/uPelluxControls.h"
#include "controls/uPelluxEdit.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvForms.h"
#include "platform/backends/sdl/uQvSdl.h"
#include "platform/uQvBackend.h"
#include "platform/uQvFontConfig.h"

int main() {
    std::string Error;
    if (!QvInstallSdlBackend(QvDisplayFromEnvironment(), Error)) {
        std::fprintf(stderr, "qv_edit_echo: %s\n", Error.c_str());
        return 1;
    }
    UseQvPinnedFonts();
    RegisterPelluxControls();
    AppInit();
    int Status = 0;
    try {
        Application->Initialize();
        TForm* Form = nullptr;
        Application->CreateForm(Form);
        Form->SetCaption(u"edit echo 编辑框");
        Form->SetBounds(100, 100, 480, 110);
        Form->SetColor(RGB(243, 246, 250));
        auto* Edit = new TPelluxEdit(Form);
        Edit->SetBounds(20, 36, 440, 30);
        Edit->Font()->SetName(u"微软雅黑");
        Edit->Font()->SetSize(11);
        Edit->SetTextHint(u"在此输入");
        Edit->SetParent(Form);
        Edit->OnChange = [Edit](TObject*) {
            std::printf("text: %s\n", StringToUtf8(Edit->Text()).c_str());
            std::fflush(stdout);
        };
        Form->Show();
        Edit->SetFocus();
        Application->Run();
    } catch (const EQvDisplayLost& E) {
        std::fprintf(stderr, "qv_edit_echo: %s\n", E.what());
        Status = 2;
    }
    AppShutdown();
    return Status;
}
