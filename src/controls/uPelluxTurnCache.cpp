/*
 * Implements the turn cache. Each key holds the unturned pixels it last saw and its turned copies
 * keyed by angle. Turned compares pixels byte by byte and drops every angle when they differ.
 * NewRound erases keys that were neither used nor kept, then clears the flags for the next round.
 */
#include "controls/uPelluxTurnCache.h"

#include <cstring>

#include "draw/uPelluxScale.h"

namespace {

bool SamePixels(const TSurface32& A, const TSurface32& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    const size_t Bytes = static_cast<size_t>(A.Width()) * A.Height() * sizeof(TColor32);
    // Equal zero-sized surfaces count as equal without calling memcmp.
    return Bytes == 0 || std::memcmp(A.Bits(), B.Bits(), Bytes) == 0;
}

}  // namespace

TSurface32& TQvTurnCache::Turned(const void* Key, const TSurface32& Cell, int Angle) {
    TEntry& E = FEntries[Key];
    E.Used = true;
    if (!SamePixels(E.Plain, Cell)) {
        E.Plain.Assign(&Cell);
        E.Turned.clear();
    }
    std::unique_ptr<TSurface32>& T = E.Turned[Angle];
    if (!T) {
        T = std::make_unique<TSurface32>();
        T->Assign(&Cell);
        TurnImage(T.get(), Angle);
    }
    return *T;
}

void TQvTurnCache::Keep(const void* Key) {
    if (auto It = FEntries.find(Key); It != FEntries.end()) It->second.Used = true;
}

void TQvTurnCache::NewRound() {
    std::erase_if(FEntries, [](const auto& KV) { return !KV.second.Used; });
    for (auto& [Key, E] : FEntries) E.Used = false;
}
