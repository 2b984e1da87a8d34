// tree: a skinned window holding a tree of 1,000 folders with 99 items each (100,000
// rows), its texts asked for only when a row is drawn.
//
//   tree                          on the display (DISPLAY or WAYLAND_DISPLAY)
//   tree --screenshot out.png     headless: opens the last folder, scrolls to its last
//                                 item and writes the screen to out.png
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "controls/uPelluxControls.h"
#include "controls/uPelluxTree.h"
#include "forms/uPelluxForm.h"
#include "forms/uPelluxNCButton.h"
#include "forms/uPelluxNCLabel.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvForms.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/backends/sdl/uQvSdl.h"
#include "platform/uQvScreen.h"

namespace {

constexpr int Folders = 1000;
constexpr int ItemsPerFolder = 99;

String Number(unsigned Value) { return Utf8ToString(std::to_string(Value)); }

TPelluxStringTree* MakeWindow() {
    TForm* Form = nullptr;
    Application->CreateForm(Form);
    Form->SetCaption(u"100,000 rows");
    Form->SetBounds(0, 0, 520, 640);
    Form->SetPosition(poScreenCenter);
    Form->SetColor(clWhite);
    auto* Skin = new TPelluxForm(Form);
    Skin->SetTitleHeight(32);
    (new TPelluxNCLabel(Form))->SetCaption(Form->Caption());
    new TPelluxSystemButton(Form);

    auto* Tree = new TPelluxStringTree(Form);
    Tree->SetParent(Form);
    Tree->SetAlign(alClient);
    Tree->SetColor(clWhite);
    TQvTreeHeader* Header = Tree->Header();
    Header->SetOptions(Header->Options().Include(hoVisible));
    for (const char16_t* Caption : {u"Name", u"Row"}) {
        TQvTreeColumn* Column = Header->Columns()->Add();
        Column->SetText(Caption);
        Column->SetWidth(240);
    }
    // Texts come from the node's place; the tree keeps no data of its own.
    Tree->OnGetText = [Tree](TObject*, PQvNode Node, int Column, TQvTextType, String& Text) {
        const PQvNode Parent = Tree->NodeParent(Node);
        const unsigned Row = Parent == nullptr ? Node->Index * (ItemsPerFolder + 1)
                                               : Parent->Index * (ItemsPerFolder + 1) + Node->Index + 1;
        if (Column == 1)
            Text = Number(Row + 1);
        else
            Text = Parent == nullptr ? u"Folder " + Number(Node->Index + 1) : u"Item " + Number(Node->Index + 1);
    };
    Tree->BeginUpdate();
    for (int F = 0; F < Folders; ++F) {
        const PQvNode Folder = Tree->AddChild(nullptr);
        for (int I = 0; I < ItemsPerFolder; ++I) Tree->AddChild(Folder);
    }
    Tree->EndUpdate();
    return Tree;
}

// Headless: open the last folder, focus its last item (the 100,000th row), write the screen
// and close the window.
void Script(TQvHeadless& Headless, TPelluxStringTree* Tree, const String& Shot) {
    Headless.Delay(100);
    Headless.Step([Tree] {
        const PQvNode Last = Tree->GetLast();
        Tree->FullExpand(Tree->NodeParent(Last));
        Tree->SetFocusedNode(Last);
        Tree->SetSelected(Last, true);
        Tree->ScrollIntoView(Last, true);
    });
    Headless.Delay(100);
    Headless.Step([Shot] { QvSaveScreenshot(Shot); });
    Headless.Step([] { Application->MainForm()->Close(); });
}

}  // namespace

int main(int argc, char** argv) {
    const bool Headless = argc == 3 && std::strcmp(argv[1], "--screenshot") == 0;
    TQvHeadless* Screen = nullptr;
    std::string Error;
    if (Headless) {
        Screen = &QvInstallHeadless();
    } else if (QvDisplayFromEnvironment() == TQvDisplayKind::None) {
        std::fprintf(stderr, "tree: no display; tree --screenshot <file.png> runs headless\n");
        return 1;
    } else if (!QvInstallSdlBackend(QvDisplayFromEnvironment(), Error)) {
        std::fprintf(stderr, "tree: %s\n", Error.c_str());
        return 1;
    }
    RegisterPelluxControls();
    AppInit();
    int Status = 0;
    try {
        Application->Initialize();
        TPelluxStringTree* Tree = MakeWindow();
        if (Screen != nullptr) Script(*Screen, Tree, Utf8ToString(argv[2]));
        Application->Run();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "tree: %s\n", E.what());
        Status = 1;
    }
    AppShutdown();
    return Status;
}
