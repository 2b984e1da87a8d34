// tree: a skinned window holding a tree of 1,000 folders with 99 items each (100,000
// rows), its texts asked for only when a row is drawn.
//
//   tree                          on the display (DISPLAY or WAYLAND_DISPLAY)
//   QV_SCREENSHOT=out.png tree    headless: opens the last folder, scrolls to its last
//                                 item and saves the window to out.png
#include <pellux/pellux.h>

#include <string>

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
    AddStandardTitleBar(Form);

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

// Headless: open the last folder and focus its last item (the 100,000th row); the
// start-up object then saves the window and closes it.
void Script(TQvHeadless& Headless, TPelluxStringTree* Tree) {
    Headless.Delay(100);
    Headless.Step([Tree] {
        const PQvNode Last = Tree->GetLast();
        Tree->FullExpand(Tree->NodeParent(Last));
        Tree->SetFocusedNode(Last);
        Tree->SetSelected(Last, true);
        Tree->ScrollIntoView(Last, true);
    });
    Headless.Delay(100);
}

}  // namespace

int main() {
    TPelluxApp App;
    TPelluxStringTree* Tree = MakeWindow();
    if (TQvHeadless* Headless = App.Headless()) Script(*Headless, Tree);
    return App.Run();
}
