#include "treeview/uQvChildIndex.h"

#include <algorithm>

TQvChildIndex::TQvChildIndex(PQvNode Parent) {
    FChildren.reserve(Parent->ChildCount);
    FLevels.emplace_back().reserve(Parent->ChildCount);
    uint32_t I = 0;
    for (PQvNode C = Parent->FirstChild; C != nullptr; C = C->NextSibling) {
        C->Index = I++;
        FChildren.push_back(C);
        FLevels[0].push_back(Contribution(C));
    }
    Grow();
}

void TQvChildIndex::Grow() {
    while (FLevels.back().size() > Fan) {
        const std::vector<int64_t>& Below = FLevels.back();
        std::vector<int64_t> Level((Below.size() + Fan - 1) / Fan, 0);
        for (size_t K = 0; K < Below.size(); ++K) Level[K >> FanBits] += Below[K];
        FLevels.push_back(std::move(Level));
    }
}

void TQvChildIndex::Append(PQvNode Child, int64_t Height) {
    FChildren.push_back(Child);
    FLevels[0].push_back(Height);
    size_t K = FChildren.size() - 1;
    for (size_t L = 1; L < FLevels.size(); ++L) {
        K >>= FanBits;
        if (K == FLevels[L].size())
            FLevels[L].push_back(Height);
        else
            FLevels[L][K] += Height;
    }
    Grow();
}

void TQvChildIndex::Add(uint32_t Index, int64_t Delta) {
    size_t K = Index;
    for (std::vector<int64_t>& Level : FLevels) {
        Level[K] += Delta;
        K >>= FanBits;
    }
}

int64_t TQvChildIndex::Prefix(uint32_t Count) const {
    // [0, Count) as the whole runs before it on every level.
    int64_t Sum = 0;
    size_t End = Count;
    for (const std::vector<int64_t>& Level : FLevels) {
        for (size_t K = End & ~size_t{Fan - 1}; K < End; ++K) Sum += Level[K];
        End >>= FanBits;
    }
    return Sum;
}

uint32_t TQvChildIndex::Find(int64_t Y, int64_t& Before) const {
    // From the top down, the entry whose span holds Y; the entries passed add to Before.
    // Entries of 0 (hidden children) are passed, so the child found covers Y.
    int64_t Sum = 0;
    size_t Start = 0;
    for (size_t L = FLevels.size(); L-- > 0;) {
        const std::vector<int64_t>& Level = FLevels[L];
        const size_t End = std::min(Start + Fan, Level.size());
        size_t K = Start;
        while (K < End && Sum + Level[K] <= Y) Sum += Level[K++];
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
