#pragma once
// Memory for nodes. Documents make and drop nodes by the hundred thousand, so small nodes
// come from blocks carved into fixed sizes, with a free list per size, kept per thread for
// reuse. Under AddressSanitizer every node is an ordinary allocation, so misuse is caught.

#include <cstddef>
#include <vector>

void* XmlNodeAlloc(size_t Size);
void XmlNodeFree(void* Node, size_t Size) noexcept;

// A document's own node memory. While it is the thread's arena (TXmlArenaScope), every
// node and child list made on the thread is carved from its blocks one after another, and
// freeing one of them gives nothing back; Reset takes all of it back at once, so a tree
// made from it alone can be dropped without visiting its nodes. The arena must outlive
// every node made from it. Under AddressSanitizer nothing comes from it (Used() is false).
class TXmlNodeArena {
public:
    TXmlNodeArena() = default;
    ~TXmlNodeArena() { Release(); }
    TXmlNodeArena(const TXmlNodeArena&) = delete;
    TXmlNodeArena& operator=(const TXmlNodeArena&) = delete;

    static bool Used();
    // Carves from the first block again; no node made from the arena may be left.
    void Reset() noexcept;
    // Reset, and the blocks given back.
    void Release() noexcept;

private:
    friend void* XmlNodeAlloc(size_t Size);
    void* Allocate(size_t Size);

    std::vector<void*> FBlocks;
    size_t FBlocksUsed = 0;
    char* FAt = nullptr;
    size_t FLeft = 0;
    std::vector<void*> FLarge;  // allocations larger than a pooled node, freed by Reset
};

// Makes Arena the thread's node memory for the scope's life; nullptr changes nothing.
class TXmlArenaScope {
public:
    explicit TXmlArenaScope(TXmlNodeArena* Arena);
    ~TXmlArenaScope();
    TXmlArenaScope(const TXmlArenaScope&) = delete;
    TXmlArenaScope& operator=(const TXmlArenaScope&) = delete;

private:
    TXmlNodeArena* FPrevious;
    bool FSet;
};

// Child lists come from the same pool: most are a few entries long, and a document makes
// as many as it has elements.
template <class T>
struct TXmlPoolAllocator {
    using value_type = T;
    TXmlPoolAllocator() = default;
    template <class U>
    TXmlPoolAllocator(const TXmlPoolAllocator<U>&) noexcept {}
    T* allocate(size_t Count) { return static_cast<T*>(XmlNodeAlloc(Count * sizeof(T))); }
    void deallocate(T* Items, size_t Count) noexcept { XmlNodeFree(Items, Count * sizeof(T)); }
    friend bool operator==(TXmlPoolAllocator, TXmlPoolAllocator) noexcept { return true; }
};
