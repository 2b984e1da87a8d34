#include "treeview/uQvChildIndex.h"

#include <algorithm>

TQvChildIndex::TQvChildIndex(PQvNode Parent) {
    FLeaves.reserve(Parent->ChildCount);
    uint32_t I = 0;
    for (PQvNode C = Parent->FirstChild; C != nullptr; C = C->NextSibling) {
        C->Index = I++;
        FLeaves.push_back({Contribution(C), C});
    }
    Grow();
}

void TQvChildIndex::Grow() {
    for (size_t Top = Levels() - 1; LevelSize(Top) > Fan; ++Top) {
        std::vector<int64_t> Level((LevelSize(Top) + Fan - 1) / Fan, 0);
        for (size_t K = 0; K < LevelSize(Top); ++K) Level[K >> FanBits] += Entry(Top, K);
        FSums.push_back(std::move(Level));
    }
}

void TQvChildIndex::Append(PQvNode Child, int64_t Height) {
    FLeaves.push_back({Height, Child});
    size_t K = FLeaves.size() - 1;
    for (std::vector<int64_t>& Level : FSums) {
        K >>= FanBits;
        if (K == Level.size())
            Level.push_back(Height);
        else
            Level[K] += Height;
    }
    Grow();
}

void TQvChildIndex::Add(uint32_t Index, int64_t Delta) {
    for (size_t L = 0, K = Index; L < Levels(); ++L, K >>= FanBits) Entry(L, K) += Delta;
}

int64_t TQvChildIndex::Prefix(uint32_t Count) const {
    // [0, Count) as the whole runs before it on every level.
    int64_t Sum = 0;
    for (size_t L = 0, End = Count; L < Levels(); ++L, End >>= FanBits)
        for (size_t K = End & ~size_t{Fan - 1}; K < End; ++K) Sum += Entry(L, K);
    return Sum;
}

uint32_t TQvChildIndex::Find(int64_t Y, int64_t& Before) const {
    // From the top down, the entry whose span holds Y; the entries passed add to Before.
    // Entries of 0 (hidden children) are passed, so the child found covers Y.
    int64_t Sum = 0;
    size_t Start = 0;
    for (size_t L = Levels(); L-- > 0;) {
        const size_t End = std::min(Start + Fan, LevelSize(L));
        size_t K = Start;
        while (K < End && Sum + Entry(L, K) <= Y) Sum += Entry(L, K++);
        if (K == End) break;  // Y lies beyond the last child
        if (L == 0) {
            Before = Sum;
            return static_cast<uint32_t>(K);
        }
        Start = K << FanBits;
    }
    Before = Sum;
    return Count();
}
