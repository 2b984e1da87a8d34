#pragma once
// The position index of the children of one node with many children: the children in
// order and a tree of partial sums over the heights they add to their parent, so that the
// row at a height, and the height above a child, are found in O(log n) among millions of
// siblings, and a child's height change costs O(log n) too. Appending keeps the index;
// other structural changes drop it and it is rebuilt when next needed.
//
// The sums are kept level by level, each entry the sum of 16 entries of the level below
// (the lowest holds each child's own height, beside the child). A search reads one run
// of 16 entries per level, so among ten million children it touches a few cache lines
// where a binary layout would miss the cache at every one of two dozen steps.

#include <cstdint>
#include <vector>

#include "treeview/uQvTreeTypes.h"

class TQvChildIndex {
public:
    // Indexes the children of Parent, numbering their Index from 0.
    explicit TQvChildIndex(PQvNode Parent);

    uint32_t Count() const { return static_cast<uint32_t>(FLeaves.size()); }
    PQvNode Child(uint32_t Index) const { return FLeaves[Index].Child; }
    // The child added as the new last one, adding Height.
    void Append(PQvNode Child, int64_t Height);
    // The child at Index now adds Delta more.
    void Add(uint32_t Index, int64_t Delta);
    // What the first Count children add together.
    int64_t Prefix(uint32_t Count) const;
    // The first child whose span covers Y (0 <= Y < the sum of all): its index, with
    // what the children before it add in Before. Count() when Y lies beyond.
    uint32_t Find(int64_t Y, int64_t& Before) const;

    // What a child adds to its parent's height: nothing while it is hidden.
    static int64_t Contribution(PQvNode Child) {
        return Child->States.Contains(vsVisible) ? static_cast<int64_t>(Child->TotalHeight) : 0;
    }

private:
    static constexpr uint32_t FanBits = 4;
    static constexpr uint32_t Fan = 1u << FanBits;

    struct TLeaf {
        int64_t Height;
        PQvNode Child;
    };

    // Levels: 0 is the leaves, L > 0 is FSums[L - 1].
    size_t Levels() const { return FSums.size() + 1; }
    size_t LevelSize(size_t L) const { return L == 0 ? FLeaves.size() : FSums[L - 1].size(); }
    int64_t Entry(size_t L, size_t K) const { return L == 0 ? FLeaves[K].Height : FSums[L - 1][K]; }
    int64_t& Entry(size_t L, size_t K) { return L == 0 ? FLeaves[K].Height : FSums[L - 1][K]; }
    // Adds levels on top until the highest has at most Fan entries.
    void Grow();

    std::vector<TLeaf> FLeaves;  // each child, with the height it adds
    std::vector<std::vector<int64_t>> FSums;
};
