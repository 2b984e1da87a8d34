/*
 * Adds skinned bars and a bordered frame to a tree class, plus the string tree's in-place editor
 * and its registration. MirrorBar copies the platform scroll info into the linked bars whenever
 * the tree updates, scrolls or realigns. BarChanged feeds a bar's position back as a negative
 * offset, and FLockUpdate stops DoScroll from mirroring during that feed. Bar and panel fields are
 * cleared on free notification. The edit link creates an edit in PrepareEdit, shows it in
 * BeginEdit and frees it in EndEdit or CancelEdit, tracking it with an alive check.
 */
#include "controls/uPelluxTree.h"

#include "controls/uPelluxEdit.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxScrollBar.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvScopeExit.h"
#include "platform/uQvScroll.h"
#include "platform/uQvWindows.h"

template <class TTree>
TPelluxSkinnedTree<TTree>::TPelluxSkinnedTree(TComponent* AOwner) : TTree(AOwner) {
    // The bordered panel, when there is one, is the frame.
    this->SetBorderStyle(bsNone);
}

template <class TTree>
TPelluxSkinnedTree<TTree>::~TPelluxSkinnedTree() {
    ReleaseBar(FVScrollBar);
    ReleaseBar(FHScrollBar);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::ReleaseBar(TPelluxScrollBar*& Field) {
    if (Field == nullptr) return;
    // The bar stops notifying this tree when it is freed.
    Field->RemoveFreeNotification(this);
    // A bar that is now bound to another control keeps that binding and its OnChange.
    if (Field->BindingWinControl() == this) {
        Field->OnChange = nullptr;
        Field->SetBindingWinControl(nullptr);
    }
    Field = nullptr;
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::SetBar(TPelluxScrollBar*& Field, TPelluxScrollBar* Value, bool Vertical) {
    // Setting the same bar again keeps its current setup and range.
    if (Field == Value) return;
    ReleaseBar(Field);
    Field = Value;
    if (Value == nullptr) return;
    Value->FreeNotification(this);
    // At design time the bar is only referenced, not reconfigured or bound, so its stored
    // properties stay as set.
    if (this->ComponentState().Contains(csDesigning)) return;
    Value->SetRange(0, 0, 0, 0);
    Value->SetAutoHide(true);
    Value->SetSmallChange(20);
    Value->SetBindingWinControl(this);
    // OnChange captures this, which is why ReleaseBar clears it while the bar is still bound here.
    Value->OnChange = [this, Vertical](TObject*) { BarChanged(Vertical); };
    MirrorBar(Vertical);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::SetPelluxBorderPanel(TPelluxBorderPanel* Value) {
    if (FPelluxBorderPanel == Value) return;
    if (FPelluxBorderPanel != nullptr) FPelluxBorderPanel->RemoveFreeNotification(this);
    FPelluxBorderPanel = Value;
    if (Value == nullptr) return;
    Value->FreeNotification(this);
    Value->SetCMMouse(false);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::MirrorBar(bool Vertical) {
    TPelluxScrollBar* Bar = Vertical ? FVScrollBar : FHScrollBar;
    if (Bar == nullptr || this->ComponentState().Contains(csDesigning)) return;
    // A disabled tree disables its bar but leaves the bar's range as it was.
    if (!this->Enabled()) {
        Bar->SetEnabled(false);
        return;
    }
    SCROLLINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.fMask = SIF_ALL;
    // Without a handle, or when GetScrollInfo fails, Read is false, so Scrolls is false and the
    // bar is emptied.
    const bool Read = this->HandleAllocated() && GetScrollInfo(this->Handle(), Vertical ? SB_VERT : SB_HORZ, &Info);
    // The maximum is the last pixel (inclusive), so the vertical test counts one more; the
    // horizontal bar has always compared with the maximum itself.
    const int64_t Page = Info.nPage;
    // With nMax 99 and nPage 99 the vertical bar scrolls (99 < 100) but the horizontal one does
    // not (99 < 99 fails). The 64-bit page avoids an unsigned comparison and keeps nMax + 1 from
    // overflowing.
    const bool Scrolls = Read && (Vertical ? Page < int64_t(Info.nMax) + 1 : Page < Info.nMax);
    if (Scrolls) {
        Bar->SetRange(0, Info.nMax, Info.nPos, static_cast<int>(Info.nPage));
        // Enabled is written only when it differs from the wanted state.
        if (!Bar->Enabled()) Bar->SetEnabled(true);
    } else {
        Bar->SetRange(0, 0, 0, 0);
        if (Bar->Enabled()) Bar->SetEnabled(false);
    }
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::BarChanged(bool Vertical) {
    TPelluxScrollBar* Bar = Vertical ? FVScrollBar : FHScrollBar;
    if (Bar == nullptr) return;
    this->BeginUpdate();
    FLockUpdate = true;
    // The lock and the update bracket are released on any exit from this scope.
    const TQvScopeExit OnExit([&] {
        FLockUpdate = false;
        this->EndUpdate();
    });
    // Bar position 40 becomes offset -40, which moves the content up by 40 pixels.
    if (Vertical)
        this->SetOffsetY(-Bar->Position());
    else
        this->SetOffsetX(-Bar->Position());
    // The handler runs while the tree is still locked inside its update.
    if (OnScrollBarChange) OnScrollBarChange(Bar);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::UpdateVerticalScrollBar(bool DoRepaint) {
    // The base class runs first, so the platform scroll info is current when it is copied.
    TTree::UpdateVerticalScrollBar(DoRepaint);
    MirrorBar(true);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::UpdateHorizontalScrollBar(bool DoRepaint) {
    TTree::UpdateHorizontalScrollBar(DoRepaint);
    MirrorBar(false);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::DoScroll(int DeltaX, int DeltaY) {
    TTree::DoScroll(DeltaX, DeltaY);
    // While a bar drives the scroll, the bar already holds the position being applied.
    if (FLockUpdate) return;
    MirrorBar(true);
    MirrorBar(false);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::AlignControls(TControl* AControl, TRect& Rect) {
    MirrorBar(true);
    MirrorBar(false);
    TTree::AlignControls(AControl, Rect);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::CreateParams(TCreateParams& Params) {
    TTree::CreateParams(Params);
    // WndProc strips the same styles again whenever the non-client area is recalculated.
    Params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::Notification(TComponent* AComponent, TOperation Operation) {
    TTree::Notification(AComponent, Operation);
    // The checks are independent, so a component used as both bars clears both fields.
    if (Operation != opRemove) return;
    if (AComponent == FVScrollBar) FVScrollBar = nullptr;
    if (AComponent == FHScrollBar) FHScrollBar = nullptr;
    if (AComponent == FPelluxBorderPanel) FPelluxBorderPanel = nullptr;
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::UpdatePanelFrame(bool ViaMouse, bool InFocus) {
    if (FPelluxBorderPanel != nullptr) FPelluxBorderPanel->UpdateFrame(ViaMouse, InFocus);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::DoEnter() {
    TTree::DoEnter();
    UpdatePanelFrame(false, true);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::DoExit() {
    TTree::DoExit();
    UpdatePanelFrame(false, false);
}

template <class TTree>
void TPelluxSkinnedTree<TTree>::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_NCCALCSIZE:
            // The platform's own bars never show; the skinned ones stand in for them.
            if (this->HandleAllocated()) {
                const LONG_PTR Style = GetWindowLongPtr(this->Handle(), GWL_STYLE);
                if ((Style & (WS_HSCROLL | WS_VSCROLL)) != 0)
                    SetWindowLongPtr(this->Handle(), GWL_STYLE, Style & ~LONG_PTR(WS_HSCROLL | WS_VSCROLL));
            }
            break;
        case CM_MOUSEENTER:
        // The second argument is true on enter and false on leave.
        case CM_MOUSELEAVE: UpdatePanelFrame(true, Message.Msg == CM_MOUSEENTER); break;
        default: break;
    }
    TTree::WndProc(Message);
}

template class TPelluxSkinnedTree<TQvStringTree>;
template class TPelluxSkinnedTree<TQvDrawTree>;

// ---- the skinned edit as the string tree's editor -------------------------------------

TQvEditLinkPtr TPelluxStringTree::DoCreateEditor(PQvNode Node, int Column) {
    TQvEditLinkPtr Link = TPelluxSkinnedTree::DoCreateEditor(Node, Column);
    if (Link == nullptr) Link = std::make_shared<TPelluxTreeEditLink>(this);
    return Link;
}

TPelluxTreeEditLink::~TPelluxTreeEditLink() {
    FreeEdit();
}

void TPelluxTreeEditLink::FreeEdit() {
    // Edit() is null once the edit has died elsewhere, making the delete a no-op. The fields are
    // cleared before deleting, so re-entrant calls find no edit.
    TPelluxEdit* E = Edit();
    FEdit = nullptr;
    FEditAlive.reset();
    delete E;
}

bool TPelluxTreeEditLink::PrepareEdit(TQvBaseTree*, PQvNode Node, int Column) {
    // The link can be prepared again; any earlier edit is freed first.
    FreeEdit();
    FNode = Node;
    FColumn = Column;
    auto* E = new TPelluxEdit(FTree);
    FEdit = E;
    // The alive check lets Edit() notice an edit that was freed by someone else.
    FEditAlive = E->AliveCheck();
    // The edit stays hidden until BeginEdit.
    E->SetVisible(false);
    E->SetBorderVisible(false);
    E->Space()->SetActive(false);
    E->SetFont(FTree->Font());
    E->SetText(FTree->Text(Node, Column));
    E->SetParent(FTree);
    E->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
        // The tree ends the edit, which frees the edit: nothing of it is touched after.
        if (Key == VK_RETURN) {
            // Zeroing Key stops the edit from handling the key further.
            Key = 0;
            FTree->EndEditNode();
        } else if (Key == VK_ESCAPE) {
            Key = 0;
            FTree->CancelEditNode();
        }
    };
    return true;
}

bool TPelluxTreeEditLink::BeginEdit() {
    TPelluxEdit* E = Edit();
    if (E == nullptr) return false;
    E->Show();
    E->SetFocus();
    E->SelectAll();
    return true;
}

bool TPelluxTreeEditLink::EndEdit() {
    TPelluxEdit* E = Edit();
    // The text and focus are read before FreeEdit, because the edit is gone afterwards.
    const String Text = E != nullptr ? E->Text() : String();
    const bool HadFocus = E != nullptr && E->Focused();
    FreeEdit();
    // Focus returns to the tree only if the editor had it.
    if (HadFocus && FTree->CanFocus()) FTree->SetFocus();
    if (FTree->OnNewText) {
        // Calling a copy keeps the handler alive even if it reassigns OnNewText.
        const TQvNewTextEvent Handler = FTree->OnNewText;
        // If the edit was already gone, the handler still runs, with an empty text.
        Handler(FTree, FNode, FColumn, Text);
    }
    return true;
}

bool TPelluxTreeEditLink::CancelEdit() {
    TPelluxEdit* E = Edit();
    const bool HadFocus = E != nullptr && E->Focused();
    FreeEdit();
    // Cancelling never raises OnNewText.
    if (HadFocus && FTree->CanFocus()) FTree->SetFocus();
    return true;
}

TRect TPelluxTreeEditLink::GetBounds() {
    TPelluxEdit* E = Edit();
    return E != nullptr ? E->BoundsRect() : TRect{};
}

void TPelluxTreeEditLink::ProcessMessage(TMessage& Message) {
    if (TPelluxEdit* E = Edit()) E->WindowProc(Message);
}

void TPelluxTreeEditLink::SetBounds(TRect R) {
    if (TPelluxEdit* E = Edit()) E->SetBoundsRect(R);
}

namespace {
template <class T>
void RegisterTree(const String& Name) {
    // Both trees register against TCustomControl, with the same defaults and the same bar and
    // panel references set through their setters.
    RegisterClass<T, TCustomControl>(Name)
        .Default(u"ParentColor", false)
        .Default(u"TabStop", true)
        .template Component<TPelluxScrollBar>(u"VScrollBar", &T::VScrollBar, &T::SetVScrollBar)
        .template Component<TPelluxScrollBar>(u"HScrollBar", &T::HScrollBar, &T::SetHScrollBar)
        .template Component<TPelluxBorderPanel>(u"PelluxBorderPanel", &T::PelluxBorderPanel,
                                                &T::SetPelluxBorderPanel);
}
}  // namespace

void RegisterPelluxTrees() {
    RegisterTree<TPelluxStringTree>(u"TPelluxStringTree");
    RegisterTree<TPelluxDrawTree>(u"TPelluxDrawTree");
}
