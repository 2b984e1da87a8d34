/*
 * Keeps a tree's nodes in FNodes and puts the control's rules around them: read-only and root
 * checks, user data, sorting, expansion, focus, selection and the hot node. Structural calls are
 * bracketed by StructureChanging and StructureChanged, and BeginUpdate/EndUpdate defer FNodes and
 * hold back automatic sorting until the outermost EndUpdate. TQvNodeRef objects form a list headed
 * by FRefs; NodeGone and AllNodesGone null their node, so code that raises a handler can tell
 * whether the handler deleted a node. Each parent carries a SortStamp that equals FSortGeneration
 * while its children are in the current automatic order, and changing the sort column or direction
 * makes every stamp stale.
 */
#include "treeview/uQvTreeCore.h"

#include <algorithm>
#include <cstring>

#include "platform/uQvScopeExit.h"
#include "treeview/uQvTreeSort.h"

// ---- Node references ------------------------------------------------------------------

TQvNodeRef::TQvNodeRef(TQvTreeCore* Tree, PQvNode Node)
    : FTree(Tree), FAlive(Tree->AliveCheck()), FNode(Node), FNext(Tree->FRefs) {
    // The new reference goes to the head of the list; the destructor searches for it, so
    // references may end in any order.
    Tree->FRefs = this;
}

TQvNodeRef::~TQvNodeRef() {
    // When the tree no longer lives, its list cannot be walked, so there is nothing to unlink.
    if (!FAlive.Alive()) return;
    // Walking the address of each link lets the head and a middle entry be removed by the same
    // assignment.
    for (TQvNodeRef** P = &FTree->FRefs; *P != nullptr; P = &(*P)->FNext)
        if (*P == this) {
            *P = FNext;
            return;
        }
}

// ---- Life -----------------------------------------------------------------------------

TQvTreeCore::TQvTreeCore(TComponent* AOwner)
    : TCustomControl(AOwner),
      FNodes(this),
      FOptions(std::make_unique<TQvTreeOptions>()),
      FColors(std::make_unique<TQvTreeColors>()),
      FScrollBarOptions(std::make_unique<TQvScrollBarOptions>()) {
    // Option changes may drop surplus selection before repainting; colour changes only repaint.
    FOptions->OnChange = [this](TObject*) { OptionsChanged(); };
    FColors->OnChange = [this](TObject*) { Invalidate(); };
}

TQvTreeCore::~TQvTreeCore() { FreeAllNodes(); }

// Nodes, and with them the free handlers, go before the base class's BeforeDestruction runs.
void TQvTreeCore::BeforeDestruction() {
    FreeAllNodes();
    TCustomControl::BeforeDestruction();
}

void TQvTreeCore::FreeAllNodes() {
    // A handler failing while the tree goes away cannot be reported to anyone.
    try {
        FNodes.Clear();
    } catch (...) {
    }
    // Done whatever Clear managed, so no freed node stays in the selection, focus or hot node.
    FSelection.AllGone();
    FFocusedNode = FHotNode = nullptr;
}

// ---- Update bracket -------------------------------------------------------------------

void TQvTreeCore::BeginUpdate() {
    // Only the outermost BeginUpdate starts deferring; nested ones only count.
    if (FUpdateCount++ == 0) FNodes.BeginDefer();
}

void TQvTreeCore::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0) return;
    // At the outermost end: stop deferring, apply any automatic sort held back meanwhile, then
    // report the structure once.
    FNodes.EndDefer();
    AutoSort();
    StructureChanged();
}

// ---- Nodes ----------------------------------------------------------------------------

int TQvTreeCore::NodeDataSizeNeeded(int Preset) {
    // The handler receives Size by reference and may replace the preset.
    int Size = Preset;
    if (OnGetNodeDataSize) OnGetNodeDataSize(this, Size);
    return Size;
}

void TQvTreeCore::CheckUserDataSpace() const {
    // Initial user data is stored as a pointer, so the data area must hold at least one pointer.
    if (NodeDataSize() < static_cast<int>(sizeof(void*)))
        throw EQvError("Cannot set initial user data because there is not enough user data space allocated.");
}

PQvNode TQvTreeCore::AddChild(PQvNode Parent, void* UserData) {
    return InsertNode(Parent, amAddChildLast, UserData);
}

PQvNode TQvTreeCore::InsertNode(PQvNode Node, TQvAttachMode Mode, void* UserData) {
    // Read-only trees add nothing and return nullptr.
    if (FOptions->MiscOptions().Contains(toReadOnly)) return nullptr;
    StructureChanging();
    const bool AsChild = Mode == amAddChildFirst || Mode == amAddChildLast;
    // A parent not yet initialized is initialized first; its init handler may delete it, which the
    // reference detects.
    if (AsChild && Node != nullptr && Node != RootNode() && !Node->States.Contains(vsInitialized)) {
        const TQvNodeRef Ref(this, Node);
        InitNode(Node);
        if (Ref.Node() == nullptr) return nullptr;
    }
    // A size of -1 is not settled yet, so the check then waits until after insertion.
    if (UserData != nullptr && NodeDataSize() >= 0) CheckUserDataSpace();
    // Child modes attach to the given node or to the root; sibling modes leave Parent unknown, and
    // only amAddChildLast sorts.
    PQvNode Parent = AsChild && Node != nullptr ? Node : AsChild ? RootNode() : nullptr;
    // Read before inserting: whether the existing siblings are already in the current automatic
    // order.
    const bool WasSorted = Parent != nullptr && Parent->SortStamp == FSortGeneration;
    PQvNode N = FNodes.InsertNode(Node, Mode);
    if (N == nullptr) return nullptr;
    if (UserData != nullptr) {
        // The size may have been settled only now, by the first node.
        try {
            CheckUserDataSpace();
        } catch (...) {
            // A failed check removes the node again, so no node exists without its data.
            FNodes.DeleteNode(N);
            throw;
        }
        // The pointer value itself is copied into the data area, not what it points to.
        std::memcpy(GetNodeData(N), &UserData, sizeof(void*));
    }
    // Auto-sorting on append needs a sort column of -1 or above, no update in progress (EndUpdate
    // sorts then) and a way to compare.
    if (Mode == amAddChildLast && !Updating() && FOptions->AutoOptions().Contains(toAutoSort) && FSortColumn >= -1 &&
        CanCompare()) {
        // Siblings known to be in order take the new node by a binary search; others are
        // sorted once, after which they are known to be.
        const TQvNodeRef Ref(this, N);
        // Sign turns the comparison round for descending; DoCompare yields only -1, 0 or 1.
        const int Sign = FSortDirection == sdDescending ? -1 : 1;
        if (WasSorted)
            QvPlaceLastChild(FNodes, Parent, [&](PQvNode A, PQvNode B) { return Sign * DoCompare(A, B, FSortColumn); });
        else
            SortChildrenOf(Parent, FSortColumn, FSortDirection);
        // The siblings are now in the current order; the reference check follows because
        // comparison handlers may delete the new node.
        Parent->SortStamp = FSortGeneration;
        if (Ref.Node() == nullptr) return nullptr;
    }
    StructureChanged();
    return N;
}

void TQvTreeCore::DeleteNode(PQvNode Node, bool ReIndex) {
    // A null node and the root are ignored.
    if (Node == nullptr || Node == RootNode() || FOptions->MiscOptions().Contains(toReadOnly)) return;
    StructureChanging();
    FNodes.DeleteNode(Node, ReIndex);
    StructureChanged();
}

void TQvTreeCore::DeleteChildren(PQvNode Node) {
    if (FOptions->MiscOptions().Contains(toReadOnly)) return;
    StructureChanging();
    FNodes.DeleteChildren(Node);
    StructureChanged();
}

void TQvTreeCore::Clear() {
    // Deleting while FNodes iterates would leave the iterator on freed nodes.
    if (FNodes.Iterating()) throw EQvError("Deleting nodes during tree iteration leads to invalid pointers.");
    // The bracket keeps the update count balanced even when clearing throws, and EndUpdate reports
    // the change.
    BeginUpdate();
    try {
        StructureChanging();
        ClearSelection();
        FSelection.SetAnchor(nullptr);
        FFocusedNode = nullptr;
        FHotNode = nullptr;
        FNodes.Clear();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void* TQvTreeCore::GetNodeData(PQvNode Node) {
    if (Node == nullptr || Node == RootNode()) return nullptr;
    if (NodeDataSize() <= 0) throw EQvError("NodeDataSize not initialized.");
    // Handing out the data area marks the node, since the caller may keep things in it that the
    // free handler must release.
    Node->States.Include(vsOnFreeNodeCallRequired);
    return FNodes.NodeData(Node);
}

void TQvTreeCore::SetNodeDataSize(int Value) {
    // Any value below -1 becomes -1.
    if (Value < -1) Value = -1;
    if (Value == NodeDataSize()) return;
    const uint32_t Count = RootNodeCount();
    BeginUpdate();
    // Runs EndUpdate even when clearing throws.
    const TQvScopeExit OnExit([&] { EndUpdate(); });
    // Changing the size discards every node; as many empty top-level nodes are then made as there
    // were, e.g. 3 top-level nodes with children become 3 childless ones.
    if (Count > 0) Clear();
    FNodes.SetNodeDataSize(Value);
    for (uint32_t I = 0; I < Count; ++I) FNodes.AddChild(nullptr);
}

PQvNode TQvTreeCore::GetFirstChild(PQvNode Node) const {
    // A null node stands for the root.
    return (Node == nullptr ? FNodes.Root() : Node)->FirstChild;
}

PQvNode TQvTreeCore::GetLastChild(PQvNode Node) const {
    return (Node == nullptr ? FNodes.Root() : Node)->LastChild;
}

PQvNode TQvTreeCore::NodeParent(PQvNode Node) const {
    // Top-level nodes report nullptr: the root is never handed out as a parent.
    if (Node == nullptr || Node->Parent == FNodes.Root()) return nullptr;
    return Node->Parent;
}

void TQvTreeCore::InitNode(PQvNode Node) {
    if (Node == nullptr || Node == RootNode() || Node->States.Contains(vsInitialized)) return;
    // The flag is set before the handler, so a handler that calls InitNode on the same node does
    // not run it again.
    Node->States.Include(vsInitialized);
    DoInitNode(Node);
}

void TQvTreeCore::DoInitNode(PQvNode Node) {
    if (OnInitNode) OnInitNode(this, Node);
}

void TQvTreeCore::DoFreeNode(PQvNode Node) {
    if (OnFreeNode) OnFreeNode(this, Node);
}

void TQvTreeCore::FreeNode(PQvNode Node) { DoFreeNode(Node); }

void TQvTreeCore::SubtreeDetached(PQvNode Node) { FSelection.SubtreeDetached(Node); }

// Clears every place that may still hold the node, including each live reference.
void TQvTreeCore::NodeGone(PQvNode Node) {
    if (FFocusedNode == Node) FFocusedNode = nullptr;
    if (FHotNode == Node) FHotNode = nullptr;
    FSelection.NodeGone(Node);
    NodeForgotten(Node);
    for (TQvNodeRef* R = FRefs; R != nullptr; R = R->FNext)
        if (R->FNode == Node) R->FNode = nullptr;
}

void TQvTreeCore::AllNodesGone() {
    FFocusedNode = FHotNode = nullptr;
    FSelection.AllGone();
    NodeForgotten(nullptr);
    for (TQvNodeRef* R = FRefs; R != nullptr; R = R->FNext) R->FNode = nullptr;
}

// ---- Node state -----------------------------------------------------------------------

void TQvTreeCore::SetExpanded(PQvNode Node, bool Value) {
    // Nothing is raised when the state is already Value.
    if (Node == nullptr || Node == RootNode() || Expanded(Node) == Value) return;
    FNodes.SetExpanded(Node, Value);
    StructureChanged();
    if (Value)
        DoExpanded(Node);
    else
        DoCollapsed(Node);
}

void TQvTreeCore::DoExpanded(PQvNode Node) {
    QvRaise(OnExpanded, this, Node);
}

void TQvTreeCore::DoCollapsed(PQvNode Node) {
    QvRaise(OnCollapsed, this, Node);
}

void TQvTreeCore::FullExpand(PQvNode Node) {
    BeginUpdate();
    // Stop is the first node after Node's subtree, so the walk covers Node and its descendants, or
    // the whole tree when Node is null.
    PQvNode Stop = Node != nullptr ? FNodes.GetNextNoChild(Node) : nullptr;
    std::vector<PQvNode> Opened;
    for (PQvNode N = Node != nullptr ? Node : GetFirst(); N != nullptr && N != Stop; N = GetNext(N))
        if (N->FirstChild != nullptr && !Expanded(N)) {
            FNodes.SetExpanded(N, true);
            Opened.push_back(N);
        }
    EndUpdate();
    if (!OnExpanded) return;
    // Handlers may delete nodes: only those still there are announced.
    std::vector<std::unique_ptr<TQvNodeRef>> Refs;
    Refs.reserve(Opened.size());
    for (PQvNode N : Opened) Refs.push_back(std::make_unique<TQvNodeRef>(this, N));
    // A handler may destroy the tree; announcing stops there.
    const TQvAliveCheck Alive = AliveCheck();
    for (auto& R : Refs) {
        if (!Alive.Alive()) return;
        if (R->Node() != nullptr) DoExpanded(R->Node());
    }
}

void TQvTreeCore::FullCollapse(PQvNode Node) {
    BeginUpdate();
    PQvNode Stop = Node != nullptr ? FNodes.GetNextNoChild(Node) : nullptr;
    for (PQvNode N = Node != nullptr ? Node : GetFirst(); N != nullptr && N != Stop; N = GetNext(N))
        FNodes.SetExpanded(N, false);
    EndUpdate();
}

void TQvTreeCore::SetIsVisible(PQvNode Node, bool Value) {
    if (Node == nullptr || Node == RootNode() || IsVisible(Node) == Value) return;
    FNodes.SetVisible(Node, Value);
    StructureChanged();
}

void TQvTreeCore::SetSelected(PQvNode Node, bool Value) {
    if (Node == nullptr || Node == RootNode() || Selected(Node) == Value) return;
    if (Value) {
        // Without multi-select, selecting a node first drops every other selection.
        if (!FOptions->SelectionOptions().Contains(toMultiSelect)) ClearSelection();
        FSelection.Add(Node);
    } else {
        FSelection.Remove(Node);
    }
    InvalidateNode(Node);
}

void TQvTreeCore::SetIsDisabled(PQvNode Node, bool Value) {
    if (Node == nullptr || Node == RootNode() || IsDisabled(Node) == Value) return;
    if (Value)
        Node->States.Include(vsDisabled);
    else
        Node->States.Exclude(vsDisabled);
    InvalidateNode(Node);
}

void TQvTreeCore::SetHasChildren(PQvNode Node, bool Value) {
    FNodes.SetHasChildren(Node, Value);
    InvalidateNode(Node);
}

void TQvTreeCore::SetNodeHeight(PQvNode Node, int Value) {
    // Compared after clamping to 0..65535, so setting 70000 on a node of 65535 changes nothing.
    if (Node == nullptr || Node == RootNode() || Node->NodeHeight == std::clamp(Value, 0, 65535)) return;
    FNodes.SetNodeHeight(Node, Value);
    StructureChanged();
}

void TQvTreeCore::SetCheckType(PQvNode Node, TCheckType Value) {
    if (Node == nullptr || Node == RootNode() || Node->CheckType == Value) return;
    Node->CheckType = Value;
    InvalidateNode(Node);
}

void TQvTreeCore::SetCheckState(PQvNode Node, TCheckState Value) {
    if (Node == nullptr || Node == RootNode() || Node->CheckState == Value) return;
    Node->CheckState = Value;
    InvalidateNode(Node);
}

// ---- Sorting --------------------------------------------------------------------------

int TQvTreeCore::DoCompare(PQvNode Node1, PQvNode Node2, int Column) {
    int Result = 0;
    if (OnCompareNodes) OnCompareNodes(this, Node1, Node2, Column, Result);
    // Only the sign counts, so that reversing it cannot overflow.
    return (Result > 0) - (Result < 0);
}

void TQvTreeCore::SortChildrenOf(PQvNode Parent, int Column, TQvSortDirection Direction) {
    if (Parent == nullptr) Parent = RootNode();
    const int Sign = Direction == sdDescending ? -1 : 1;
    QvSortChildren(FNodes, Parent, [&](PQvNode A, PQvNode B) { return Sign * DoCompare(A, B, Column); });
    // Only a sort matching the automatic column and direction counts as the current order; any
    // other sets the stamp to 0.
    Parent->SortStamp = Column == FSortColumn && Direction == FSortDirection ? FSortGeneration : 0;
}

void TQvTreeCore::Sort(PQvNode Node, int Column, TQvSortDirection Direction) {
    // Columns below -1 sort nothing.
    if (Column < -1 || !CanCompare()) return;
    // Also when a comparison throws: children sorted before it stay sorted.
    const TQvScopeExit Refresh([this] { StructureChanged(); });
    SortChildrenOf(Node, Column, Direction);
}

void TQvTreeCore::SortTree(int Column, TQvSortDirection Direction) {
    if (Column < -1 || TotalCount() < 2 || !CanCompare()) return;
    // Parents are gathered before sorting so reordering cannot disturb the walk; the root always
    // counts, nodes with fewer than two children never.
    std::vector<PQvNode> Parents{RootNode()};
    for (PQvNode N = GetFirst(); N != nullptr; N = GetNext(N))
        if (N->ChildCount > 1) Parents.push_back(N);
    const TQvScopeExit Refresh([this] { StructureChanged(); });
    for (PQvNode P : Parents) SortChildrenOf(P, Column, Direction);
}

void TQvTreeCore::AutoSort() {
    if (FOptions->AutoOptions().Contains(toAutoSort) && FSortColumn >= -1) SortTree(FSortColumn, FSortDirection);
}

void TQvTreeCore::SetSortColumn(int Value) {
    // Values below -2 become -2.
    if (Value < -2) Value = -2;
    if (FSortColumn == Value) return;
    FSortColumn = Value;
    // A new generation makes every parent's stamp stale, so the next append sorts its siblings
    // once in full.
    ++FSortGeneration;
    if (!Updating()) AutoSort();
}

void TQvTreeCore::SetSortDirection(TQvSortDirection Value) {
    if (FSortDirection == Value) return;
    FSortDirection = Value;
    ++FSortGeneration;
    if (!Updating()) AutoSort();
}

// ---- Focus, selection, hot node -------------------------------------------------------

bool TQvTreeCore::ChangeFocus(PQvNode Node, int Column) {
    // The root is treated as no node.
    if (Node == RootNode()) Node = nullptr;
    // An unchanged focus succeeds without raising anything.
    if (Node == FFocusedNode && Column == FFocusedColumn) return true;
    const TQvAliveCheck Alive = AliveCheck();
    if (OnFocusChanging) {
        const TQvNodeRef New(this, Node);
        bool Allowed = true;
        QvRaise(OnFocusChanging, this, FFocusedNode, Node, FFocusedColumn, Column, Allowed);
        // Fails when the handler destroyed the tree, refused, or deleted the node that was to
        // receive focus.
        if (!Alive.Alive() || !Allowed || (Node != nullptr && New.Node() == nullptr)) return false;
    }
    PQvNode Old = FFocusedNode;
    FFocusedNode = Node;
    FFocusedColumn = Column;
    // Both the old and the new focused rows are repainted.
    InvalidateNode(Old);
    InvalidateNode(Node);
    if (Node != nullptr && !FOptions->AutoOptions().Contains(toDisableAutoscrollOnFocus))
        ScrollIntoView(Node, FOptions->SelectionOptions().Contains(toCenterScrollIntoView));
    QvRaise(OnFocusChanged, this, Node, Column);
    // False when OnFocusChanged destroyed the tree.
    return Alive.Alive();
}

void TQvTreeCore::ClearSelection() {
    const std::vector<PQvNode> Old = FSelection.Clear();
    // More than 64 rows repaint the whole control instead of row by row.
    if (Old.size() > 64) {
        Invalidate();
        return;
    }
    for (PQvNode N : Old) InvalidateNode(N);
}

void TQvTreeCore::SelectAll(bool VisibleOnly) {
    // Without multi-select nothing is selected.
    if (!FOptions->SelectionOptions().Contains(toMultiSelect)) return;
    for (PQvNode N = VisibleOnly ? GetFirstVisible() : GetFirst(); N != nullptr;
         N = VisibleOnly ? GetNextVisible(N) : GetNext(N))
        FSelection.Add(N);
    Invalidate();
}

PQvNode TQvTreeCore::GetFirstSelected() const { return FSelection.Empty() ? nullptr : FSelection.Nodes().front(); }

PQvNode TQvTreeCore::GetNextSelected(PQvNode Node) const { return FSelection.Next(Node); }

void TQvTreeCore::SelectRange(PQvNode Node, bool Add) {
    PQvNode Anchor = FSelection.Anchor();
    // With no anchor, the range runs from Node to itself.
    if (Anchor == nullptr) Anchor = Node;
    const std::vector<PQvNode> Rows = TQvTreeSelection::RowsBetween(FNodes, Anchor, Node);
    if (!Add) ClearSelection();
    for (PQvNode N : Rows)
        if (FSelection.Add(N)) InvalidateNode(N);
    // The anchor stays, so the next range extends from the same start.
    FSelection.SetAnchor(Anchor);
}

void TQvTreeCore::SetHot(PQvNode Node, int Column) {
    if (Node == FHotNode && Column == FHotColumn) return;
    PQvNode Old = FHotNode;
    FHotNode = Node;
    FHotColumn = Column;
    const TQvAliveCheck Alive = AliveCheck();
    // References are taken before the handler, so only nodes still present are repainted.
    const TQvNodeRef OldRef(this, Old), NewRef(this, Node);
    if (OnHotChange) {
        QvRaise(OnHotChange, this, Old, Node);
        if (!Alive.Alive()) return;
    }
    // The hot row is drawn differently only with hot tracking or check support, so only then is it
    // repainted.
    if (FOptions->PaintOptions().Contains(toHotTrack) || FOptions->MiscOptions().Contains(toCheckSupport)) {
        InvalidateNode(OldRef.Node());
        InvalidateNode(NewRef.Node());
    }
}

bool TQvTreeCore::ScrollIntoView(PQvNode, bool, bool) { return false; }

void TQvTreeCore::OptionsChanged() {
    if (!FOptions->SelectionOptions().Contains(toMultiSelect) && FSelection.Count() > 1) {
        // Keep the focused node's selection, drop the rest.
        const bool Keep = Selected(FFocusedNode);
        ClearSelection();
        if (Keep) FSelection.Add(FFocusedNode);
    }
    Invalidate();
}

void TQvTreeCore::DoChecked(PQvNode Node) {
    QvRaise(OnChecked, this, Node);
}

bool TQvTreeCore::DoChecking(PQvNode Node, TCheckState& NewState) {
    // Allowed stays true unless the handler refuses; the handler may also change NewState.
    bool Allowed = true;
    QvRaise(OnChecking, this, Node, NewState, Allowed);
    return Allowed;
}
