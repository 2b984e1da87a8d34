/*
 * A filterable drop-down list that attaches below an edit. SetItems copies the strings and caches,
 * for each item, its upper-cased text and its upper-cased PinyinOfText form, then rebuilds the
 * tree with one root node per item. The tree fetches each row's text by node index. SetFilter
 * hides the nodes that match neither cache and, when the height is automatic, resizes the form;
 * Resize then places it below or above the edit. Focus moves write the row's text into the edit,
 * Done keeps the last focused index as ItemIndex, and both Done and Cancel stop the menu-like
 * dialog.
 */
#include "controls/frmSEPopupList.h"

#include <algorithm>

#include "controls/uPelluxEdit.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxTree.h"
#include "controls/uQvLikeMenuDlg.h"
#include "controls/uQvPyCode.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvApplication.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvStringList.h"
#include "platform/uQvUnicodeCase.h"
#include "platform/uQvWinPos.h"

namespace {

// An automatic height shows at most this many pixels of rows (at 96 dpi), plus the frame.
constexpr int MaxAutoRowsHeight = 200;
constexpr int FrameWidth = 1;
constexpr int ScrollBarWidth = 10;

}  // namespace

// Starts from the same size defaults that RegisterSEPopupList records.
TSEPopupListOptions::TSEPopupListOptions() {
    FDropdownMenuHeight = TSEPopupListOptionsDefaults::DropdownMenuHeight;
    FDropdownMenuWidth = TSEPopupListOptionsDefaults::DropdownMenuWidth;
}

void TSEPopupListOptions::Assign(const TPersistent* Source) {
    // ItemHeight is copied here and the base copies the rest; a source that is not a
    // TSEPopupListOptions brings no item height.
    if (const auto* S = dynamic_cast<const TSEPopupListOptions*>(Source)) FItemHeight = S->FItemHeight;
    TComboBoxExCustomOptions::Assign(Source);
}

// The tree has no nodes until SetItems is called. ApplyOptions runs last, once the panel and the
// tree exist, and again on every option change.
TSEPopupListForm::TSEPopupListForm(TComponent* AOwner)
    : TForm(AOwner),
      FItems(std::make_unique<TStringList>()),
      FOptions(std::make_unique<TSEPopupListOptions>()) {
    SetBorderStyle(bsNone);
    SetBorderIcons({});
    SetFormStyle(fsStayOnTop);
    SetClientWidth(199);
    SetClientHeight(242);
    FPnl1 = Make<TPelluxPanel>(this, Bounds(0, 0, 199, 242));
    FPnl1->SetName(u"pnl1");
    FPnl1->SetAlign(alClient);
    FPnl1->SetAlpha(255);
    FPnl1->SetDoubleBorder(false);
    FPnl1->SetBorderSides({sdLeft, sdTop, sdRight, sdBottom});
    // Ten pixels wide at the frame's right: 188 + 10 = 198, inside the 199-wide panel, while the
    // tree fills 1..188.
    FSb1 = Make<TPelluxScrollBar>(FPnl1, Bounds(188, 1, ScrollBarWidth, 240));
    FSb1->SetName(u"sb1");
    FSb1->SetKind(sbVertical);
    FSb1->SetAlign(alRight);
    FTreeList = Make<TPelluxStringTree>(FPnl1, Bounds(1, 1, 187, 240));
    FTreeList->SetName(u"treeList");
    FTreeList->SetAlign(alClient);
    FTreeList->SetBorderStyle(bsNone);
    FTreeList->TreeOptions()->SetPaintOptions(
        TQvPaintOptions{toHideFocusRect, toShowHorzGridLines, toThemeAware});
    FTreeList->TreeOptions()->SetSelectionOptions(TQvSelectionOptions{toFullRowSelect});
    TQvTreeHeader* H = FTreeList->Header();
    // A single hidden, auto-sized column lets rows span the list's width without showing a header.
    H->Columns()->Add();
    H->SetAutoSizeIndex(0);
    H->SetOptions(H->Options().Include(hoAutoResize).Exclude(hoVisible));
    FTreeList->SetVScrollBar(FSb1);
    // An index past the item count gives an empty cell.
    FTreeList->OnGetText = [this](TObject*, PQvNode Node, int, TQvTextType, String& Cell) {
        Cell = int(Node->Index) < FItems->Count() ? FItems->Strings(int(Node->Index)) : String();
    };
    FTreeList->OnFocusChanged = [this](TObject*, PQvNode Node, int) { FocusChanged(Node); };
    FTreeList->OnNodeClick = [this](TObject*, const THitInfo& Hit) {
        // A click that hits no row does nothing.
        if (Hit.HitNode != nullptr) Done();
    };
    FTreeList->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
        // Enter accepts the last focused suggestion; Esc closes without changing ItemIndex.
        if (Key == VK_RETURN) Done();
        if (Key == VK_ESCAPE) Cancel();
    };
    FMenuDlg = new TQvLikeMenuDlg(this);
    FMenuDlg->SetName(u"qvkmndlg1");
    FOptions->OnChanged = [this](TObject*) { ApplyOptions(); };
    ApplyOptions();
}

TSEPopupListForm::~TSEPopupListForm() = default;

// WS_EX_NOACTIVATE and the missing owner window keep the edit's window active while the list is
// shown.
void TSEPopupListForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    Params.Style = WS_POPUP | WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
}

void TSEPopupListForm::WndProc(TMessage& Message) {
    // Shown without taking the activation (and so the caret) from the edit.
    if (Message.Msg == CM_SHOWINGCHANGED && Showing() && Parent() == nullptr) {
        const TQvAliveCheck Alive = AliveCheck();
        DoShow();
        if (Alive.Alive() && HandleAllocated()) ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        return;
    }
    TForm::WndProc(Message);
}

TStrings* TSEPopupListForm::Items() const {
    return FItems.get();
}

void TSEPopupListForm::SetItems(const TStrings* Value) {
    FItems->Assign(Value);
    // Matches reads these caches by item index, so they are rebuilt here whenever the items
    // change.
    FUpperTexts.clear();
    FUpperInitials.clear();
    for (int I = 0; I < FItems->Count(); ++I) {
        FUpperTexts.push_back(AnsiUpperCase(FItems->Strings(I)));
        const std::string Initials = PinyinOfText(FItems->Strings(I));
        // PinyinOfText returns a narrow string, which is widened byte by byte before upper-casing.
        FUpperInitials.push_back(AnsiUpperCase(String(Initials.begin(), Initials.end())));
    }
    // RebuildTree applies the current filter to the new nodes.
    RebuildTree();
}

void TSEPopupListForm::SetOptions(const TSEPopupListOptions* Value) {
    FOptions->Assign(Value);
}

void TSEPopupListForm::SetParentEdit(TPelluxPngEdit* Value) {
    // The tree takes the edit's font name and height, and the form takes the name. A nullptr edit
    // leaves the fonts as they were.
    FParentEdit = Value;
    if (FParentEdit == nullptr) return;
    // The rows read in the edit's face and size.
    Font()->SetName(FParentEdit->Font()->Name());
    FTreeList->Font()->SetName(FParentEdit->Font()->Name());
    FTreeList->Font()->SetHeight(FParentEdit->Font()->Height());
    ApplyOptions();
}

void TSEPopupListForm::ApplyOptions() {
    const TSEPopupListOptions& O = *FOptions;
    // Width comes from a positive option, else the edit's width, else the current width. Height
    // comes from a positive option, else the current height, which SetFilter may later fit to the
    // rows.
    const int W = O.DropdownMenuWidth() > 0 ? O.DropdownMenuWidth()
                  : FParentEdit             ? FParentEdit->Width()
                                            : Width();
    const int H = O.DropdownMenuHeight() > 0 ? O.DropdownMenuHeight() : Height();
    FPnl1->SetBorderColor(O.FrameLineColor());
    FPnl1->SetColor(O.ItemBackgroudColor());
    FTreeList->SetColor(O.ItemBackgroudColor());
    TQvTreeColors* C = FTreeList->Colors();
    // All six selection fill and border colours get one value, so a selected row looks the same
    // whether or not the tree has the focus.
    for (int I : {tciFocusedSelectionColor, tciUnfocusedSelectionColor, tciFocusedSelectionBorderColor,
                  tciUnfocusedSelectionBorderColor, tciSelectionRectangleBlendColor,
                  tciSelectionRectangleBorderColor})
        C->SetColor(I, O.ItemSeletedColor());
    C->SetColor(tciSelectionTextColor, O.ItemSeletedFontColor());
    FTreeList->Font()->SetColor(O.ItemNormalFontColor());
    // The option is at 96 dpi and is scaled to the form's.
    FTreeList->SetDefaultNodeHeight(ScaleByDPI(this, O.ItemHeight()));
    SetBounds(Left(), Top(), W, H);
}

void TSEPopupListForm::RebuildTree() {
    // Nodes are made in item order, so a node's Index is the item index used by OnGetText, Matches
    // and FocusChanged.
    FTreeList->BeginUpdate();
    FTreeList->Clear();
    for (int I = 0; I < FItems->Count(); ++I) FTreeList->AddChild(nullptr);
    FTreeList->EndUpdate();
    SetFilter(FFilter);
}

bool TSEPopupListForm::Matches(int Index, const String& UpperFilter) const {
    // A case-insensitive substring test on the cached upper-case texts: "ab" matches "Cab". An
    // empty filter matches every item, and the PinyinOfText forms are searched only while
    // ActivePinyinFilter is on.
    if (UpperFilter.empty() || FUpperTexts[Index].find(UpperFilter) != String::npos) return true;
    return FOptions->ActivePinyinFilter() && FUpperInitials[Index].find(UpperFilter) != String::npos;
}

void TSEPopupListForm::SetFilter(const String& Value) {
    FFilter = Value;
    // A suggestion walked to before is no longer the one Enter takes.
    FNewItemIndex = -1;
    const String Upper = AnsiUpperCase(Value);
    FTreeList->BeginUpdate();
    // Focus and selection are cleared so that no hidden row stays focused.
    FTreeList->ClearSelection();
    FTreeList->SetFocusedNode(nullptr);
    // Only root nodes are walked, which matches the flat tree RebuildTree builds.
    for (PQvNode N = FTreeList->GetFirst(); N != nullptr; N = FTreeList->GetNextSibling(N))
        FTreeList->SetIsVisible(N, Matches(int(N->Index), Upper));
    FTreeList->EndUpdate();
    const int Count = MatchCount();
    // Automatic height at 96 dpi with 24-pixel rows: 5 matches give 120 + 2 = 122, and 20 matches
    // cap at 200 + 2. With no matches the previous height stays.
    if (FOptions->DropdownMenuHeight() == 0 && Count > 0) {
        const int Rows =
            std::min(Count * ScaleByDPI(this, FOptions->ItemHeight()), ScaleByDPI(this, MaxAutoRowsHeight));
        SetBounds(Left(), Top(), Width(), Rows + 2 * FrameWidth);
    }
}

int TSEPopupListForm::MatchCount() const {
    return int(FTreeList->VisibleCount());
}

void TSEPopupListForm::FocusNode(PQvNode Node) {
    // A nullptr leaves the focus and the selection untouched.
    if (Node == nullptr) return;
    FTreeList->ClearSelection();
    FTreeList->SetFocusedNode(Node);
    FTreeList->SetSelected(Node, true);
    FTreeList->ScrollIntoView(Node, false);
}

// With no focus, or from the last visible row, it wraps to the first visible row; with no visible
// rows nothing happens.
void TSEPopupListForm::SelectNext() {
    PQvNode F = FTreeList->FocusedNode();
    PQvNode Next = F != nullptr ? FTreeList->GetNextVisibleSibling(F) : nullptr;
    FocusNode(Next != nullptr ? Next : FTreeList->GetFirstVisible());
}

// From no focus, or from the first visible row, it wraps to the last visible row.
void TSEPopupListForm::SelectPrev() {
    PQvNode F = FTreeList->FocusedNode();
    PQvNode Prev = F != nullptr ? FTreeList->GetPreviousVisibleSibling(F) : nullptr;
    FocusNode(Prev != nullptr ? Prev : FTreeList->GetLastVisible());
}

void TSEPopupListForm::FocusChanged(PQvNode Node) {
    if (Node == nullptr) return;
    // Each focus move records the index Done will take and puts the row's text in the edit with
    // the caret at its end.
    FNewItemIndex = int(Node->Index);
    if (FParentEdit == nullptr) return;
    const String Text = FItems->Strings(FNewItemIndex);
    FParentEdit->SetText(Text);
    FParentEdit->SetCursorPos(int(Text.size()));
}

void TSEPopupListForm::Done() {
    // ItemIndex becomes -1 when no row was focused since the last filter change.
    FItemIndex = FNewItemIndex;
    FMenuDlg->Stop();
}

void TSEPopupListForm::Cancel() {
    // Closes without touching ItemIndex.
    FMenuDlg->Stop();
}

void TSEPopupListForm::Resize() {
    // Every size change, including those from SetFilter and ApplyOptions, re-places the form at
    // the edit.
    TForm::Resize();
    PlaceAtEdit();
}

void TSEPopupListForm::PlaceAtEdit() {
    if (FParentEdit == nullptr || !FParentEdit->HandleAllocated()) return;
    // Left-aligned with the edit and below it by default. If the bottom would reach the work
    // area's bottom on the monitor under that point, the list goes above, one pixel clear of the
    // edit. An edit at y 900, 24 high, with a 202-high list and a work area ending at 1040: 924 +
    // 202 >= 1040, so Y = 900 - 202 - 1 = 697.
    const TPoint Below = FParentEdit->ClientToScreen(TPoint{0, FParentEdit->Height()});
    int Y = Below.Y;
    if (const TMonitor* M = Screen->MonitorFromPoint(Below);
        M != nullptr && Y + Height() >= M->WorkareaRect().Bottom)
        Y = FParentEdit->ClientToScreen(TPoint{0, 0}).Y - Height() - 1;
    if (Below.X != Left() || Y != Top()) SetBounds(Below.X, Y, Width(), Height());
}

void RegisterSEPopupList() {
    using T = TSEPopupListOptions;
    using D = TSEPopupListOptionsDefaults;
    // Registers the options class by name under the base, with the two size defaults and
    // ItemHeight with its getter, setter and default.
    RegisterClass<T, TComboBoxExCustomOptions>(u"TSEPopupListOptions")
        .Default(u"DropdownMenuHeight", D::DropdownMenuHeight)
        .Default(u"DropdownMenuWidth", D::DropdownMenuWidth)
        .Prop(u"ItemHeight", &T::ItemHeight, &T::SetItemHeight, D::ItemHeight);
}
