#pragma once
// TPelluxStringTree, TPelluxDrawTree: the string and owner-draw trees without platform
// scroll bars or border. Skinned scroll bars placed beside the tree mirror its scroll
// range and scroll it; a bordered panel around it shows the tree's focus and hover in its
// frame. Bars and panel belong to the form; the tree only refers to them.

#include <optional>

#include "treeview/uQvDrawTree.h"
#include "treeview/uQvStringTree.h"

class TPelluxBorderPanel;
class TPelluxScrollBar;

// What both skinned trees add to their tree class TTree.
template <class TTree>
class TPelluxSkinnedTree : public TTree {
public:
    explicit TPelluxSkinnedTree(TComponent* AOwner);
    // The bars stop scrolling the tree that is gone.
    ~TPelluxSkinnedTree() override;

    TPelluxScrollBar* VScrollBar() const { return FVScrollBar; }
    // A bar is set up to follow the tree: range 0, auto-hidden, 20-pixel steps, bound to
    // the tree, its OnChange scrolling the tree. nullptr only forgets the bar.
    void SetVScrollBar(TPelluxScrollBar* Value) { SetBar(FVScrollBar, Value, true); }
    TPelluxScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TPelluxScrollBar* Value) { SetBar(FHScrollBar, Value, false); }
    TPelluxBorderPanel* PelluxBorderPanel() const { return FPelluxBorderPanel; }
    // The panel stops tracking the mouse itself: the tree drives its frame.
    void SetPelluxBorderPanel(TPelluxBorderPanel* Value);

    // The tree's own update, then the bar of that direction follows it.
    void UpdateVerticalScrollBar(bool DoRepaint) override;
    void UpdateHorizontalScrollBar(bool DoRepaint) override;

    void WndProc(TMessage& Message) override;

    // After a bar scrolled the tree; the sender is the bar.
    TNotifyEvent OnScrollBarChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void DoScroll(int DeltaX, int DeltaY) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoEnter() override;
    void DoExit() override;

private:
    void SetBar(TPelluxScrollBar*& Field, TPelluxScrollBar* Value, bool Vertical);
    // Forgets Field, which no longer scrolls this tree.
    void ReleaseBar(TPelluxScrollBar*& Field);
    // Copies the tree's scroll information of one direction into its bar.
    void MirrorBar(bool Vertical);
    // A bar moved: the tree takes its position as offset.
    void BarChanged(bool Vertical);
    void UpdatePanelFrame(bool ViaMouse, bool InFocus);

    bool FLockUpdate = false;  // a bar is scrolling the tree
    TPelluxScrollBar* FVScrollBar = nullptr;
    TPelluxScrollBar* FHScrollBar = nullptr;
    TPelluxBorderPanel* FPelluxBorderPanel = nullptr;
};

// The text an in-place edit ends with, for the application to store.
using TQvNewTextEvent = std::function<void(TObject* Sender, PQvNode Node, int Column, const String& NewText)>;

class TPelluxStringTree : public TPelluxSkinnedTree<TQvStringTree> {
public:
    explicit TPelluxStringTree(TComponent* AOwner) : TPelluxSkinnedTree(AOwner) {}

    // Raised when the skinned edit the tree offers as its editor ends with a text.
    TQvNewTextEvent OnNewText;

protected:
    // OnCreateEditor's link, else a skinned edit over the cell (TPelluxTreeEditLink):
    // Enter ends the edit, Esc abandons it.
    TQvEditLinkPtr DoCreateEditor(PQvNode Node, int Column) override;
};

class TPelluxEdit;

// The skinned edit as a tree's in-place editor: borderless over the cell, in the tree's
// font, holding the cell's text all selected; ending raises the tree's OnNewText.
class TPelluxTreeEditLink : public IQvEditLink {
public:
    explicit TPelluxTreeEditLink(TPelluxStringTree* Tree) : FTree(Tree) {}
    ~TPelluxTreeEditLink() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    TRect GetBounds() override;
    bool PrepareEdit(TQvBaseTree* Tree, PQvNode Node, int Column) override;
    void ProcessMessage(TMessage& Message) override;
    void SetBounds(TRect R) override;

    // The edit while the link holds one.
    TPelluxEdit* Edit() const { return FEditAlive && FEditAlive->Alive() ? FEdit : nullptr; }

private:
    void FreeEdit();

    TPelluxStringTree* FTree;
    TPelluxEdit* FEdit = nullptr;
    std::optional<TQvAliveCheck> FEditAlive;
    PQvNode FNode = nullptr;
    int FColumn = -1;
};

class TPelluxDrawTree : public TPelluxSkinnedTree<TQvDrawTree> {
public:
    explicit TPelluxDrawTree(TComponent* AOwner) : TPelluxSkinnedTree(AOwner) {}
};

extern template class TPelluxSkinnedTree<TQvStringTree>;
extern template class TPelluxSkinnedTree<TQvDrawTree>;

// Registers both trees for stored layouts. Calling it again does nothing.
void RegisterPelluxTrees();
