/*
 * Keeps selected nodes in selection order, with each node's vsSelected flag as the membership
 * test. A removal leaves a nullptr hole, found through a place map that Index builds on demand.
 * Compact squeezes the holes out and drops the map, which the next lookup rebuilds.
 */
#include "treeview/uQvTreeSelection.h"

#include <algorithm>

bool TQvTreeSelection::Add(PQvNode Node) {
    if (Node == nullptr || Contains(Node)) return false;
    Node->States.Include(vsSelected);
    // The map is kept current only while it exists; otherwise Index builds it from the list when
    // it is next needed.
    if (FIndexed) FIndex[Node] = FNodes.size();
    FNodes.push_back(Node);
    return true;
}

bool TQvTreeSelection::Remove(PQvNode Node) {
    if (!Contains(Node)) return false;
    Node->States.Exclude(vsSelected);
    Index();
    if (const auto It = FIndex.find(Node); It != FIndex.end()) {
        FNodes[It->second] = nullptr;
        FIndex.erase(It);
        // FNodes.size() still counts holes, so with 10 entries the sixth hole (6 > 5) compacts the
        // list.
        if (++FHoles > FNodes.size() / 2) Compact();
    }
    return true;
}

PQvNode TQvTreeSelection::Next(PQvNode Node) const {
    Index();
    const auto It = FIndex.find(Node);
    if (It == FIndex.end()) return nullptr;
    // Holes are skipped here; a removal never leaves more than half the list as holes.
    for (size_t I = It->second + 1; I < FNodes.size(); ++I)
        if (FNodes[I] != nullptr) return FNodes[I];
    return nullptr;
}

void TQvTreeSelection::Index() const {
    if (FIndexed) return;
    FIndex.reserve(FNodes.size());
    for (size_t I = 0; I < FNodes.size(); ++I)
        if (FNodes[I] != nullptr) FIndex[FNodes[I]] = I;
    FIndexed = true;
}

void TQvTreeSelection::Compact() const {
    if (FHoles == 0) return;
    std::erase(FNodes, nullptr);
    FHoles = 0;
    FIndex.clear();
    FIndexed = false;
}

std::vector<PQvNode> TQvTreeSelection::Clear() {
    // Squeezing the holes out first keeps nullptr out of the loop below, which dereferences every
    // entry.
    Compact();
    std::vector<PQvNode> Old;
    Old.swap(FNodes);
    FIndex.clear();
    FIndexed = false;
    for (PQvNode N : Old) N->States.Exclude(vsSelected);
    return Old;
}

std::vector<PQvNode> TQvTreeSelection::RowsBetween(TQvTreeNodes& Nodes, PQvNode From, PQvNode To) {
    std::vector<PQvNode> Rows;
    if (From == nullptr || To == nullptr) return Rows;
    auto RowOf = [&](PQvNode N) { return Nodes.IsRow(N) ? N : Nodes.GetNextVisible(N); };
    PQvNode A = RowOf(From), B = RowOf(To);
    if (A == nullptr || B == nullptr) return Rows;
    // Ordering by NodeTop makes the walk below run downward from A to B, whichever end was given
    // first.
    if (Nodes.NodeTop(A) > Nodes.NodeTop(B)) std::swap(A, B);
    for (PQvNode N = A; N != nullptr; N = Nodes.GetNextVisible(N)) {
        Rows.push_back(N);
        if (N == B) break;
    }
    return Rows;
}

void TQvTreeSelection::SubtreeDetached(PQvNode Node) {
    // The anchor is cleared when it is Node itself or lies anywhere beneath it, found by climbing
    // its parents.
    if (FAnchor != nullptr && (FAnchor == Node || [&] {
            for (PQvNode P = FAnchor->Parent; P != nullptr; P = P->Parent)
                if (P == Node) return true;
            return false;
        }()))
        FAnchor = nullptr;
    if (FNodes.empty()) return;
    // Unmark the subtree's nodes (a walk bounded by the subtree), then drop them in one pass.
    bool Any = false;
    for (PQvNode N = Node; N != nullptr;) {
        if (N->States.Contains(vsSelected)) {
            N->States.Exclude(vsSelected);
            Any = true;
        }
        if (N->FirstChild != nullptr) {
            N = N->FirstChild;
            continue;
        }
        while (N != nullptr && N != Node && N->NextSibling == nullptr) N = N->Parent;
        // The walk climbs to the nearest ancestor with a next sibling, but reaching Node ends it,
        // so Node's own siblings are never visited.
        N = (N == nullptr || N == Node) ? nullptr : N->NextSibling;
    }
    if (!Any) return;
    // One pass drops both the old holes and every entry just unmarked, so the hole count and the
    // place map start over.
    std::erase_if(FNodes, [](PQvNode N) { return N == nullptr || !N->States.Contains(vsSelected); });
    FHoles = 0;
    FIndex.clear();
    FIndexed = false;
}
