/*
 * Stores tree nodes from a pool in which each node record is followed by the user's data block.
 * Siblings are doubly linked with parent pointers and a cached sibling Index, and each node keeps
 * subtree totals: TotalCount counts itself and all descendants, and TotalHeight is its own row
 * plus, when expanded, its children's contributions. Changes push deltas up the ancestors at once,
 * or, while deferred or already stale, only mark ancestors stale for ValidateTotals to recount.
 * Parents with many children get a TQvChildIndex of height prefixes, built lazily and dropped by
 * most structural changes. Traversal helpers walk document order and visible rows, and NodeTop and
 * NodeAt map between rows and vertical pixel offsets.
 */
#include "treeview/uQvTreeNodes.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

namespace {
// Parents with at least this many children get a position index.
constexpr uint32_t IndexThreshold = 32;
// Every node counts in 32 bits; one less than the most keeps the root's count in range.
constexpr size_t MaxNodes = std::numeric_limits<uint32_t>::max() - 1;
// Large enough for any record plus data, small enough that the size stays an int.
constexpr int MaxNodeDataSize = 1 << 24;

bool IsVisibleNode(const TQvNode* N) { return N->States.Contains(vsVisible); }
bool IsExpandedNode(const TQvNode* N) { return N->States.Contains(vsExpanded); }
}  // namespace

TQvTreeNodes::TQvTreeNodes(IQvTreeNodesHost* Host) : FHost(Host) {
    // The root is a sentinel that is always expanded and visible and counts only itself; it is
    // never a row.
    FRoot.States = {vsInitialized, vsExpanded, vsHasChildren, vsVisible};
    FRoot.TotalCount = 1;
    FRoot.Align = 50;
}

TQvTreeNodes::~TQvTreeNodes() {
    // When the pool can drop every record at once, no walk is needed; otherwise nodes go back one
    // by one, leaves first.
    if (FPool.ReleaseAll()) return;
    // Children before parents, without events, as FreeChain walks.
    PQvNode N = FRoot.FirstChild;
    if (N == nullptr) return;
    while (N->FirstChild != nullptr) N = N->FirstChild;
    while (N != nullptr) {
        PQvNode Next;
        if (N->NextSibling != nullptr) {
            Next = N->NextSibling;
            while (Next->FirstChild != nullptr) Next = Next->FirstChild;
        } else {
            Next = N->Parent == &FRoot ? nullptr : N->Parent;
        }
        FPool.Release(N);
        N = Next;
    }
}

// ---- Settings -------------------------------------------------------------------------

void TQvTreeNodes::SetNodeDataSize(int Value) {
    // -1 means not yet decided, in which case MakeNode asks the host. Values are clamped to [-1, 1
    // << 24], and the pool's record size changes, so nodes must not exist yet.
    if (Value < -1) Value = -1;
    Value = std::min(Value, MaxNodeDataSize);
    if (FRoot.FirstChild != nullptr) throw EQvError("The node data size cannot change while the tree holds nodes.");
    FNodeDataSize = Value;
    if (Value >= 0) FPool.Reset(sizeof(TQvNode) + static_cast<size_t>(Value));
}

void TQvTreeNodes::SetDefaultNodeHeight(int Value) { FDefaultNodeHeight = std::clamp(Value, 0, 65535); }

// ---- Structure ------------------------------------------------------------------------

void TQvTreeNodes::CheckNotIterating() const {
    if (FIterating > 0) throw EQvError("Deleting nodes during tree iteration leads to invalid pointers.");
}

PQvNode TQvTreeNodes::MakeNode() {
    if (FNodeDataSize < 0) {
        // A negative answer from the host is treated as no data.
        int Size = FHost->NodeDataSizeNeeded(static_cast<int>(sizeof(void*)));
        // The handler may have made nodes itself; the size is settled then.
        if (FNodeDataSize < 0) SetNodeDataSize(std::max(Size, 0));
    }
    if (FPool.LiveCount() >= MaxNodes) throw EQvError("The tree cannot hold more nodes.");
    auto* N = static_cast<PQvNode>(FPool.Allocate());
    // A new node is visible, collapsed and alone: it counts 1 and its total height is its own row.
    N->NodeHeight = static_cast<uint16_t>(FDefaultNodeHeight);
    N->States = {vsVisible};
    N->Align = 50;
    N->TotalCount = 1;
    N->TotalHeight = N->NodeHeight;
    return N;
}

PQvNode TQvTreeNodes::InsertNode(PQvNode Node, TQvAttachMode Mode) {
    // A null target means the root, so nodes are added at the top level; inserting beside the
    // root, or an unknown mode, makes no node and returns null.
    if (Node == nullptr) Node = &FRoot;
    switch (Mode) {
        case amInsertBefore:
        case amInsertAfter:
            if (Node == &FRoot) return nullptr;
            break;
        case amAddChildFirst:
        case amAddChildLast:
            break;
        default:
            return nullptr;
    }
    PQvNode N = MakeNode();
    Link(N, Node, Mode);
    return N;
}

// Links N under Target's parent (insert modes) or under Target (child modes), in front of Before,
// or at the end when Before is null. Example: amInsertAfter on the last child leaves Before null,
// so N becomes the new LastChild with Index one past the old last.
void TQvTreeNodes::Link(PQvNode N, PQvNode Target, TQvAttachMode Mode) {
    PQvNode P = (Mode == amInsertBefore || Mode == amInsertAfter) ? Target->Parent : Target;
    PQvNode Before = nullptr;  // the sibling N goes in front of (nullptr: at the end)
    switch (Mode) {
        case amInsertBefore: Before = Target; break;
        case amInsertAfter: Before = Target->NextSibling; break;
        case amAddChildFirst: Before = P->FirstChild; break;
        default: break;
    }
    N->Parent = P;
    N->NextSibling = Before;
    N->PrevSibling = Before != nullptr ? Before->PrevSibling : P->LastChild;
    if (N->PrevSibling != nullptr)
        N->PrevSibling->NextSibling = N;
    else
        P->FirstChild = N;
    if (Before != nullptr)
        Before->PrevSibling = N;
    else
        P->LastChild = N;
    N->Index = N->PrevSibling != nullptr ? N->PrevSibling->Index + 1 : 0;
    // Every later sibling moves up one place.
    for (PQvNode S = Before; S != nullptr; S = S->NextSibling) ++S->Index;
    ++P->ChildCount;
    P->States.Include(vsHasChildren);
    P->SortStamp = 0;

    // Appending just extends the prefix index; inserting in the middle would shift every later
    // prefix, so the index is dropped.
    if (P->TreeFlags & tfIndexed) {
        if (Before == nullptr)
            Index(P)->Append(N, 0);
        else
            DropIndex(P);
    }
    // While deferred, only the stale marks are set, and ValidateTotals recounts later.
    if (FDefer > 0) {
        MarkStale(P);
        return;
    }
    // Counts rise by N's whole subtree on every ancestor; heights rise only as far as N's
    // contribution reaches.
    CountChanged(P, N->TotalCount);
    ContributionChanged(N, TQvChildIndex::Contribution(N));
}

// Unlinks N from its parent and leaves it as a detached subtree root; its own totals stay intact.
// When ReIndex is false, the later siblings keep their old Index values.
void TQvTreeNodes::Unlink(PQvNode N, bool ReIndex) {
    PQvNode P = N->Parent;
    if (N->PrevSibling != nullptr)
        N->PrevSibling->NextSibling = N->NextSibling;
    else
        P->FirstChild = N->NextSibling;
    if (N->NextSibling != nullptr)
        N->NextSibling->PrevSibling = N->PrevSibling;
    else
        P->LastChild = N->PrevSibling;
    if (ReIndex)
        for (PQvNode S = N->NextSibling; S != nullptr; S = S->NextSibling) --S->Index;
    --P->ChildCount;
    // The root keeps vsHasChildren even when empty.
    if (P->ChildCount == 0 && P != &FRoot) P->States.Exclude(vsHasChildren);
    DropIndex(P);
    if (FDefer > 0) {
        MarkStale(P);
    } else {
        CountChanged(P, -static_cast<int64_t>(N->TotalCount));
        ChildSumChanged(P, -TQvChildIndex::Contribution(N));
    }
    N->Parent = N->PrevSibling = N->NextSibling = nullptr;
}

void TQvTreeNodes::DeleteNode(PQvNode Node, bool ReIndex) {
    // vsDeleting stops a handler from deleting the same node again while it is being removed.
    if (Node == nullptr || Node == &FRoot || Node->States.Contains(vsDeleting)) return;
    CheckNotIterating();
    Node->States.Include(vsDeleting);
    Unlink(Node, ReIndex);
    // The host hears of the detached subtree before any of its nodes is freed.
    FHost->SubtreeDetached(Node);
    FreeChain(Node);
}

// Removes all children of Node, or of the root when Node is null, with a single correction of the
// totals.
void TQvTreeNodes::DeleteChildren(PQvNode Node) {
    if (Node == nullptr) Node = &FRoot;
    if (Node->States.Contains(vsDeleting) || Node->FirstChild == nullptr) return;
    CheckNotIterating();
    // The children leave together: one correction of the totals, one walk.
    PQvNode First = Node->FirstChild;
    // TotalCount includes Node itself, so a node with two children that each have one child gives
    // 5 - 1 = 4 removed nodes.
    const int64_t Count = static_cast<int64_t>(Node->TotalCount) - 1;
    // Current totals hold the children's heights as what the node's total adds to its own
    // row (nothing while it is collapsed), so no walk over the children, nor an index
    // built for them, is needed; stale totals are recounted later anyway.
    const int64_t Height = static_cast<int64_t>(Node->TotalHeight) - Node->NodeHeight;
    Node->FirstChild = Node->LastChild = nullptr;
    Node->ChildCount = 0;
    if (Node != &FRoot) Node->States.Exclude(vsHasChildren);
    DropIndex(Node);
    if (FDefer > 0 || (Node->TreeFlags & tfStale)) {
        MarkStale(Node);
    } else {
        CountChanged(Node, -Count);
        ChildSumChanged(Node, -Height);
    }
    // The children stay linked to each other with Node as parent, so FreeChain can walk them and
    // stops when it climbs back to Node.
    for (PQvNode C = First; C != nullptr; C = C->NextSibling) {
        C->States.Include(vsDeleting);
        FHost->SubtreeDetached(C);
    }
    // Emptying the whole tree takes a quick path when the host wants no per-node free events and
    // the pool can drop everything: indexes and root totals are reset directly.
    if (Node == &FRoot && !FHost->WantsFreeNode() && FPool.ReleaseAll()) {
        FIndexes.clear();
        FRoot.TreeFlags = 0;
        FRoot.TotalCount = 1;
        FRoot.TotalHeight = 0;
        FHost->AllNodesGone();
        return;
    }
    FreeChain(First);
}

void TQvTreeNodes::FreeChain(PQvNode First) {
    // Post-order without recursion: from the leftmost leaf, a node's next is the leftmost
    // leaf of its next sibling, or its parent after its last child. Each freed node is
    // unlinked first, so a handler looking at its parent finds no freed children.
    PQvNode Top = First->Parent;  // the chain's parent (nullptr for one detached subtree)
    PQvNode N = First;
    while (N->FirstChild != nullptr) N = N->FirstChild;
    std::exception_ptr Error;
    // Marking the walk as an iteration makes any deletion started by a FreeNode handler throw.
    BeginIteration();
    while (N != nullptr) {
        PQvNode Next;
        if (N->NextSibling != nullptr) {
            Next = N->NextSibling;
            while (Next->FirstChild != nullptr) Next = Next->FirstChild;
        } else {
            Next = N->Parent == Top ? nullptr : N->Parent;
        }
        if (N->TreeFlags & tfIndexed) DropIndex(N);
        // Only nodes that were initialized, or that ask for it, get a FreeNode event, and after
        // the first failure no node gets one.
        if (!Error && (N->States.Contains(vsInitialized) || N->States.Contains(vsOnFreeNodeCallRequired))) {
            try {
                FHost->FreeNode(N);
            } catch (...) {
                // The rest goes without events; the caller hears of the failure.
                Error = std::current_exception();
            }
        }
        if (PQvNode P = N->Parent; P != nullptr && P != Top) {
            P->FirstChild = N->NextSibling;
            if (P->FirstChild == nullptr) P->LastChild = nullptr;
            --P->ChildCount;
        }
        // The next sibling loses its back link to the node being freed.
        if (N->NextSibling != nullptr) N->NextSibling->PrevSibling = nullptr;
        FHost->NodeGone(N);
        FPool.Release(N);
        N = Next;
    }
    EndIteration();
    // The error is rethrown only after every node is freed and the iteration count is balanced.
    if (Error) std::rethrow_exception(Error);
}

// Order must hold exactly the parent's current children; they are relinked in that order and
// numbered from 0. The totals stay unchanged because the set of children is the same, but the
// prefix index no longer fits and is dropped.
void TQvTreeNodes::ReorderChildren(PQvNode Parent, const std::vector<PQvNode>& Order) {
    if (Parent == nullptr) Parent = &FRoot;
    PQvNode Prev = nullptr;
    uint32_t Index = 0;
    for (PQvNode N : Order) {
        N->PrevSibling = Prev;
        N->Index = Index++;
        if (Prev != nullptr)
            Prev->NextSibling = N;
        else
            Parent->FirstChild = N;
        Prev = N;
    }
    if (Prev != nullptr) Prev->NextSibling = nullptr;
    Parent->LastChild = Prev;
    DropIndex(Parent);
}

void TQvTreeNodes::MoveBefore(PQvNode Node, PQvNode Before) {
    // Before must be a sibling of Node or null for the end; a move to the place Node already holds
    // does nothing.
    if (Node == nullptr || Node == Before || Node->NextSibling == Before) return;
    PQvNode P = Node->Parent;
    // Unlink, then link in front of Before; only the span between the two places renumbers.
    if (Node->PrevSibling != nullptr)
        Node->PrevSibling->NextSibling = Node->NextSibling;
    else
        P->FirstChild = Node->NextSibling;
    if (Node->NextSibling != nullptr)
        Node->NextSibling->PrevSibling = Node->PrevSibling;
    else
        P->LastChild = Node->PrevSibling;
    Node->NextSibling = Before;
    Node->PrevSibling = Before != nullptr ? Before->PrevSibling : P->LastChild;
    if (Node->PrevSibling != nullptr)
        Node->PrevSibling->NextSibling = Node;
    else
        P->FirstChild = Node;
    if (Before != nullptr)
        Before->PrevSibling = Node;
    else
        P->LastChild = Node;
    uint32_t Index = Node->PrevSibling != nullptr ? Node->PrevSibling->Index + 1 : 0;
    for (PQvNode S = Node; S != nullptr; S = S->NextSibling) S->Index = Index++;
    DropIndex(P);
}

// Uses the prefix index when the parent has one or qualifies for one; otherwise walks the
// siblings. Out-of-range positions give null.
PQvNode TQvTreeNodes::ChildAt(PQvNode Parent, uint32_t Index) {
    if (Parent == nullptr) Parent = &FRoot;
    if (Index >= Parent->ChildCount) return nullptr;
    if (TQvChildIndex* I = this->Index(Parent)) return I->Child(Index);
    PQvNode N = Parent->FirstChild;
    for (uint32_t K = 0; K < Index && N != nullptr; ++K) N = N->NextSibling;
    return N;
}

void* TQvTreeNodes::NodeData(const TQvNode* Node) const {
    // The data block follows the node record in the same pool allocation; the root and trees
    // without data have none.
    if (Node == nullptr || Node == &FRoot || FNodeDataSize <= 0) return nullptr;
    return reinterpret_cast<std::byte*>(const_cast<TQvNode*>(Node)) + sizeof(TQvNode);
}

// ---- Iteration ------------------------------------------------------------------------

PQvNode TQvTreeNodes::GetLast() const {
    PQvNode N = FRoot.LastChild;
    while (N != nullptr && N->LastChild != nullptr) N = N->LastChild;
    return N;
}

// Pre-order: first child, else the next sibling of the nearest ancestor that has one. These walks
// ignore visibility and expansion.
PQvNode TQvTreeNodes::GetNext(PQvNode Node) const {
    if (Node == nullptr) return nullptr;
    if (Node->FirstChild != nullptr) return Node->FirstChild;
    return GetNextNoChild(Node);
}

PQvNode TQvTreeNodes::GetNextNoChild(PQvNode Node) const {
    for (PQvNode N = Node; N != nullptr && N != &FRoot; N = N->Parent)
        if (N->NextSibling != nullptr) return N->NextSibling;
    return nullptr;
}

PQvNode TQvTreeNodes::GetPrevious(PQvNode Node) const {
    if (Node == nullptr || Node == &FRoot) return nullptr;
    // Going back, a first child's predecessor is its parent, and any other node's predecessor is
    // the deepest last descendant of its previous sibling.
    if (Node->PrevSibling == nullptr) return Node->Parent == &FRoot ? nullptr : Node->Parent;
    PQvNode N = Node->PrevSibling;
    while (N->LastChild != nullptr) N = N->LastChild;
    return N;
}

// Top-level nodes are at level 0.
int TQvTreeNodes::GetNodeLevel(const TQvNode* Node) const {
    int Level = 0;
    if (Node == nullptr || Node == &FRoot) return 0;
    for (const TQvNode* P = Node->Parent; P != nullptr && P != &FRoot; P = P->Parent) ++Level;
    return Level;
}

bool TQvTreeNodes::IsAncestor(const TQvNode* Ancestor, const TQvNode* Node) const {
    if (Ancestor == nullptr || Node == nullptr) return false;
    for (const TQvNode* P = Node->Parent; P != nullptr; P = P->Parent)
        if (P == Ancestor) return true;
    return false;
}

// A row is a node that is visible and whose ancestors below the root are all visible and expanded,
// i.e. a line the tree actually shows.
bool TQvTreeNodes::IsRow(const TQvNode* Node) const {
    if (Node == nullptr || Node == &FRoot || Node->Parent == nullptr) return false;
    for (const TQvNode* N = Node; N != &FRoot; N = N->Parent) {
        if (N == nullptr || !IsVisibleNode(N)) return false;
        if (N->Parent != &FRoot && N->Parent != nullptr && !IsExpandedNode(N->Parent)) return false;
    }
    return true;
}

PQvNode TQvTreeNodes::GetFirstVisible() const {
    for (PQvNode N = FRoot.FirstChild; N != nullptr; N = N->NextSibling)
        if (IsVisibleNode(N)) return N;
    return nullptr;
}

PQvNode TQvTreeNodes::GetLastVisible() const {
    PQvNode N = GetLastVisibleChild(const_cast<PQvNode>(&FRoot));
    return N != nullptr ? GetLastVisibleDescendant(N) : nullptr;
}

PQvNode TQvTreeNodes::GetLastVisibleDescendant(PQvNode Node) const {
    PQvNode N = Node;
    while (N != nullptr && IsExpandedNode(N)) {
        PQvNode C = GetLastVisibleChild(N);
        if (C == nullptr) break;
        N = C;
    }
    return N;
}

PQvNode TQvTreeNodes::FirstVisibleAlong(PQvNode From, PQvNode TQvNode::*Link) const {
    for (PQvNode N = From; N != nullptr; N = N->*Link)
        if (IsVisibleNode(N)) return N;
    return nullptr;
}

PQvNode TQvTreeNodes::GetNextVisibleSibling(PQvNode Node) const {
    return Node != nullptr ? FirstVisibleAlong(Node->NextSibling, &TQvNode::NextSibling) : nullptr;
}

PQvNode TQvTreeNodes::GetPreviousVisibleSibling(PQvNode Node) const {
    return Node != nullptr ? FirstVisibleAlong(Node->PrevSibling, &TQvNode::PrevSibling) : nullptr;
}

PQvNode TQvTreeNodes::GetFirstVisibleChild(PQvNode Node) const {
    return Node != nullptr ? FirstVisibleAlong(Node->FirstChild, &TQvNode::NextSibling) : nullptr;
}

PQvNode TQvTreeNodes::GetLastVisibleChild(PQvNode Node) const {
    return Node != nullptr ? FirstVisibleAlong(Node->LastChild, &TQvNode::PrevSibling) : nullptr;
}

namespace {
// For a node that is no row: the highest node on its path from the root that is no row
// either. That one is hidden (the rows go on beside it) or lies in a collapsed row (the
// rows go on after that row, which comes just before the node).
struct TBreak {
    PQvNode From;    // where the search for the next row climbs from
    bool InsideRow;  // From is the collapsed row that holds the node
};
// Example: in A (expanded) > B (collapsed) > C, C is no row; B is the highest break and holds C,
// so the result is {B, true}.
TBreak FindBreak(PQvNode Node, const TQvNode* Root) {
    TBreak B{Node, false};
    for (PQvNode N = Node; N != nullptr && N != Root; N = N->Parent) {
        if (!IsVisibleNode(N)) B = {N, false};
        if (N->Parent != Root && N->Parent != nullptr && !IsExpandedNode(N->Parent)) B = {N->Parent, true};
    }
    return B;
}
}  // namespace

// From a row, the next row is its first visible child if it is expanded, else the next visible
// sibling of it or of the nearest ancestor that has one. A node that is no row resumes after its
// break, so in the example above the row after C is the one after B.
PQvNode TQvTreeNodes::GetNextVisible(PQvNode Node) const {
    if (Node == nullptr || Node == &FRoot) return nullptr;
    PQvNode From = Node;
    if (IsRow(Node)) {
        if (IsExpandedNode(Node))
            if (PQvNode C = GetFirstVisibleChild(Node)) return C;
    } else {
        From = FindBreak(Node, &FRoot).From;
    }
    for (PQvNode N = From; N != nullptr && N != &FRoot; N = N->Parent)
        if (PQvNode S = GetNextVisibleSibling(N)) return S;
    return nullptr;
}

// The row before a visible sibling's subtree is that sibling's last visible descendant, else the
// parent. A node inside a collapsed row gets that row itself, as B for C in the example.
PQvNode TQvTreeNodes::GetPreviousVisible(PQvNode Node) const {
    if (Node == nullptr || Node == &FRoot) return nullptr;
    if (!IsRow(Node)) {
        const TBreak B = FindBreak(Node, &FRoot);
        if (B.InsideRow) return B.From;
        Node = B.From;
    }
    if (PQvNode S = GetPreviousVisibleSibling(Node)) return GetLastVisibleDescendant(S);
    PQvNode P = Node->Parent;
    return P == &FRoot ? nullptr : P;
}

// ---- State ----------------------------------------------------------------------------

void TQvTreeNodes::SetExpanded(PQvNode Node, bool Value) {
    if (Node == nullptr || Node == &FRoot || IsExpandedNode(Node) == Value) return;
    if (Value)
        Node->States.Include(vsExpanded);
    else
        Node->States.Exclude(vsExpanded);
    if (FDefer > 0 || (Node->TreeFlags & tfStale)) {
        MarkStale(Node);
        return;
    }
    int64_t Delta;
    if (Value) {
        Delta = ChildSum(Node);
        Node->TotalHeight += static_cast<uint64_t>(Delta);
    } else {
        Delta = -static_cast<int64_t>(Node->TotalHeight - Node->NodeHeight);
        Node->TotalHeight = Node->NodeHeight;
    }
    // A hidden node contributes nothing upward, so only its own total changes.
    if (IsVisibleNode(Node)) ContributionChanged(Node, Delta);
}

// A node's contribution to its parent is its whole TotalHeight while it is visible and nothing
// while it is hidden. The node's own totals do not change, so while deferred only its parent is
// marked stale.
void TQvTreeNodes::SetVisible(PQvNode Node, bool Value) {
    if (Node == nullptr || Node == &FRoot || IsVisibleNode(Node) == Value) return;
    if (Value)
        Node->States.Include(vsVisible);
    else
        Node->States.Exclude(vsVisible);
    if (FDefer > 0 || (Node->TreeFlags & tfStale)) {
        MarkStale(Node->Parent);
        return;
    }
    const int64_t H = static_cast<int64_t>(Node->TotalHeight);
    ContributionChanged(Node, Value ? H : -H);
}

void TQvTreeNodes::SetNodeHeight(PQvNode Node, int Value) {
    if (Node == nullptr || Node == &FRoot) return;
    // Node heights are stored in 16 bits.
    Value = std::clamp(Value, 0, 65535);
    if (Node->NodeHeight == Value) return;
    const int64_t Delta = Value - static_cast<int64_t>(Node->NodeHeight);
    Node->NodeHeight = static_cast<uint16_t>(Value);
    if (FDefer > 0 || (Node->TreeFlags & tfStale)) {
        MarkStale(Node);
        return;
    }
    Node->TotalHeight = static_cast<uint64_t>(static_cast<int64_t>(Node->TotalHeight) + Delta);
    if (IsVisibleNode(Node)) ContributionChanged(Node, Delta);
}

// vsHasChildren can be set without children, for children created later, but it cannot be cleared
// while children exist.
void TQvTreeNodes::SetHasChildren(PQvNode Node, bool Value) {
    if (Node == nullptr || Node == &FRoot) return;
    if (Value)
        Node->States.Include(vsHasChildren);
    else if (Node->ChildCount == 0)
        Node->States.Exclude(vsHasChildren);
}

// ---- Totals ---------------------------------------------------------------------------

void TQvTreeNodes::CountChanged(PQvNode From, int64_t Delta) {
    for (PQvNode A = From; A != nullptr; A = A->Parent)
        A->TotalCount = static_cast<uint32_t>(static_cast<int64_t>(A->TotalCount) + Delta);
}

// Pushes a change in Child's contribution upward: each parent's index entry is updated first,
// because the index records the contribution even when collapsed. Then the climb stops at a
// collapsed parent, whose total excludes its children, or after updating a hidden one, which
// contributes nothing further up.
void TQvTreeNodes::ContributionChanged(PQvNode Child, int64_t Delta) {
    for (PQvNode C = Child; Delta != 0;) {
        PQvNode P = C->Parent;
        if (P == nullptr) return;
        if (P->TreeFlags & tfIndexed) Index(P)->Add(C->Index, Delta);
        if (!IsExpandedNode(P)) return;
        P->TotalHeight = static_cast<uint64_t>(static_cast<int64_t>(P->TotalHeight) + Delta);
        if (!IsVisibleNode(P)) return;
        C = P;
    }
}

// For changes to a parent's child sum as a whole, where no single child's index entry applies; a
// collapsed parent's total is unaffected.
void TQvTreeNodes::ChildSumChanged(PQvNode Parent, int64_t Delta) {
    if (Delta == 0 || !IsExpandedNode(Parent)) return;
    Parent->TotalHeight = static_cast<uint64_t>(static_cast<int64_t>(Parent->TotalHeight) + Delta);
    if (IsVisibleNode(Parent)) ContributionChanged(Parent, Delta);
}

// Marking stops at the first ancestor already stale, since everything above it was marked then.
// Stale nodes therefore always form a chain up to the root, and their prefix indexes are dropped
// because they would be wrong.
void TQvTreeNodes::MarkStale(PQvNode Node) {
    for (PQvNode A = Node; A != nullptr && !(A->TreeFlags & tfStale); A = A->Parent) {
        A->TreeFlags |= tfStale;
        DropIndex(A);
    }
}

// Defers nest; totals are recounted only when the outermost one ends.
void TQvTreeNodes::EndDefer() {
    if (FDefer > 0 && --FDefer == 0) ValidateTotals();
}

// Only stale nodes are descended into, since a subtree that is not stale already has correct
// totals. Reversing the collected order recounts children before their parents, from their direct
// children's totals.
void TQvTreeNodes::ValidateTotals() {
    if (!(FRoot.TreeFlags & tfStale)) return;
    // Stale nodes form a tree hanging from the root; recount them children first.
    std::vector<PQvNode> Order;
    std::vector<PQvNode> Stack{&FRoot};
    while (!Stack.empty()) {
        PQvNode N = Stack.back();
        Stack.pop_back();
        Order.push_back(N);
        for (PQvNode C = N->FirstChild; C != nullptr; C = C->NextSibling)
            if (C->TreeFlags & tfStale) Stack.push_back(C);
    }
    for (auto It = Order.rbegin(); It != Order.rend(); ++It) {
        PQvNode N = *It;
        uint64_t Count = 1;
        int64_t Height = 0;
        for (PQvNode C = N->FirstChild; C != nullptr; C = C->NextSibling) {
            Count += C->TotalCount;
            Height += TQvChildIndex::Contribution(C);
        }
        N->TotalCount = static_cast<uint32_t>(Count);
        N->TotalHeight = N->NodeHeight + static_cast<uint64_t>(IsExpandedNode(N) ? Height : 0);
        N->TreeFlags &= static_cast<uint8_t>(~tfStale);
    }
}

int64_t TQvTreeNodes::ChildSum(PQvNode Parent) {
    // The sum is only valid after stale totals are recounted.
    if (Parent->TreeFlags & tfStale) ValidateTotals();
    if (TQvChildIndex* I = Index(Parent)) return I->Prefix(I->Count());
    int64_t Sum = 0;
    for (PQvNode C = Parent->FirstChild; C != nullptr; C = C->NextSibling) Sum += TQvChildIndex::Contribution(C);
    return Sum;
}

// Returns the parent's prefix index, creating it when the parent has at least IndexThreshold
// children and is not stale; otherwise returns null.
TQvChildIndex* TQvTreeNodes::Index(PQvNode Parent) {
    if (Parent->TreeFlags & tfIndexed) return FIndexes.find(Parent)->second.get();
    if (Parent->ChildCount < IndexThreshold || (Parent->TreeFlags & tfStale)) return nullptr;
    auto& Slot = FIndexes[Parent];
    Slot = std::make_unique<TQvChildIndex>(Parent);
    Parent->TreeFlags |= tfIndexed;
    return Slot.get();
}

void TQvTreeNodes::DropIndex(PQvNode Parent) {
    if (!(Parent->TreeFlags & tfIndexed)) return;
    FIndexes.erase(Parent);
    Parent->TreeFlags &= static_cast<uint8_t>(~tfIndexed);
}

// Sum of the contributions of the siblings before Child, that is Child's offset below its parent's
// row.
int64_t TQvTreeNodes::HeightBefore(PQvNode Child) {
    PQvNode P = Child->Parent;
    if (TQvChildIndex* I = Index(P)) return I->Prefix(Child->Index);
    int64_t Sum = 0;
    for (PQvNode S = Child->PrevSibling; S != nullptr; S = S->PrevSibling) Sum += TQvChildIndex::Contribution(S);
    return Sum;
}

int64_t TQvTreeNodes::ContentHeight() {
    ValidateTotals();
    return static_cast<int64_t>(FRoot.TotalHeight);
}

// Returns the pixel offset of a row's top, or -1 for a node that is no row. Each level adds the
// earlier siblings' contributions plus the parent's own row. Example: A (20, expanded) with
// children B (20) and C (20) gives NodeTop(C) = 20 + 20 + 0 = 40.
int64_t TQvTreeNodes::NodeTop(PQvNode Node) {
    if (!IsRow(Node)) return -1;
    ValidateTotals();
    int64_t Y = 0;
    for (PQvNode C = Node; C != &FRoot; C = C->Parent) {
        Y += HeightBefore(C);
        if (C->Parent != &FRoot) Y += C->Parent->NodeHeight;
    }
    return Y;
}

// Finds the row covering Y and optionally its top; negative Y means 0, and Y past the content
// gives null. At each level the child whose contribution covers Rel is found; if Rel falls in its
// own row that child is the answer, otherwise its row is skipped and the search descends. Example
// with the tree above: Y 45 gives A with Rel 25, then B is passed with Rel 5, so C with top 40,
// matching NodeTop.
PQvNode TQvTreeNodes::NodeAt(int64_t Y, int64_t* RowTop) {
    ValidateTotals();
    if (Y < 0) Y = 0;
    if (Y >= static_cast<int64_t>(FRoot.TotalHeight)) return nullptr;
    PQvNode P = &FRoot;
    int64_t Rel = Y;  // y relative to the top of P's children
    for (;;) {
        PQvNode C = nullptr;
        if (TQvChildIndex* I = Index(P)) {
            int64_t Before;
            const uint32_t At = I->Find(Rel, Before);
            if (At >= I->Count()) return nullptr;
            C = I->Child(At);
            Rel -= Before;
        } else {
            for (C = P->FirstChild; C != nullptr; C = C->NextSibling) {
                const int64_t H = TQvChildIndex::Contribution(C);
                if (Rel < H) break;
                Rel -= H;
            }
            if (C == nullptr) return nullptr;
        }
        if (Rel < C->NodeHeight) {
            if (RowTop != nullptr) *RowTop = Y - Rel;
            return C;
        }
        Rel -= C->NodeHeight;
        P = C;
    }
}

// Counts rows one by one, so the cost grows with the number of visible rows.
uint32_t TQvTreeNodes::VisibleCount() const {
    uint32_t Count = 0;
    for (PQvNode N = GetFirstVisible(); N != nullptr; N = GetNextVisible(N)) ++Count;
    return Count;
}
