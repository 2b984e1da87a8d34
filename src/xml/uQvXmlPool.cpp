#include "xml/uQvXmlPool.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QV_XML_PLAIN_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_XML_PLAIN_NODES 1
#endif
#endif

#ifdef QV_XML_PLAIN_NODES

void* XmlNodeAlloc(size_t Size) { return ::operator new(Size); }
void XmlNodeFree(void* Node, size_t) noexcept { ::operator delete(Node); }

bool TXmlNodeArena::Used() { return false; }
void TXmlNodeArena::Reset() noexcept {}
void TXmlNodeArena::Release() noexcept {}
void* TXmlNodeArena::Allocate(size_t Size) { return ::operator new(Size); }

TXmlArenaScope::TXmlArenaScope(TXmlNodeArena*) : FPrevious(nullptr), FSet(false) {}
TXmlArenaScope::~TXmlArenaScope() = default;

#else

namespace {

constexpr size_t Grain = 16;           // sizes are rounded up to this
constexpr size_t Largest = 128;        // larger nodes are ordinary allocations
constexpr size_t BlockSize = 64 * 1024;
constexpr size_t Ahead = 4;  // how many allocations ahead a freed node is fetched

// Every block starts with its owner, found from any address in it: blocks are aligned to
// their size. A larger allocation has the same header just before it.
struct THead {
    TXmlNodeArena* Owner;  // nullptr: the thread's pool
};
static_assert(sizeof(THead) <= Grain);

THead* BlockOf(void* Node) {
    return reinterpret_cast<THead*>(reinterpret_cast<uintptr_t>(Node) & ~uintptr_t(BlockSize - 1));
}
THead* HeadOfLarge(void* Node) { return reinterpret_cast<THead*>(static_cast<char*>(Node) - Grain); }

char* NewBlock(TXmlNodeArena* Owner) {
    void* Block = ::operator new(BlockSize, std::align_val_t(BlockSize));
    static_cast<THead*>(Block)->Owner = Owner;
    return static_cast<char*>(Block);
}
void FreeBlock(void* Block) noexcept { ::operator delete(Block, std::align_val_t(BlockSize)); }

void* NewLarge(size_t Size, TXmlNodeArena* Owner) {
    auto* Head = static_cast<THead*>(::operator new(Size + Grain));
    Head->Owner = Owner;
    return reinterpret_cast<char*>(Head) + Grain;
}

struct TFreeNode {
    TFreeNode* Next;
};

// Freed nodes of one size. They are kept as an array of addresses, not linked through
// themselves: a freed node is mostly out of the cache by the time it is reused, and a list
// would have to read each one to find the next, a miss per node a parse waits on.
struct TSizeClass {
    std::vector<void*> Free;
    TFreeNode* Spilled = nullptr;  // freed while the array could not grow
};

struct TPool {
    TSizeClass Classes[Largest / Grain + 1];
    char* Block = nullptr;
    size_t Left = 0;
};

// Never freed: a node may outlive its thread's other objects (a document in a static),
// and freed nodes only ever go back to a list.
TPool& Pool() {
    thread_local TPool* P = new TPool;
    return *P;
}

thread_local TXmlNodeArena* ActiveArena = nullptr;

// Room for one more entry, so adding it cannot fail once the memory it names is taken.
void RoomForOne(std::vector<void*>& List) {
    if (List.size() == List.capacity()) List.reserve(List.size() * 2 + 8);
}

}  // namespace

void* XmlNodeAlloc(size_t Size) {
    if (TXmlNodeArena* Arena = ActiveArena) return Arena->Allocate(Size);
    if (Size > Largest) return NewLarge(Size, nullptr);
    const size_t Class = (Size + Grain - 1) / Grain;
    TPool& P = Pool();
    TSizeClass& C = P.Classes[Class];
    if (!C.Free.empty()) {
        void* Node = C.Free.back();
        C.Free.pop_back();
        // One a few allocations on is asked for now, so it is at hand when it is made.
        if (C.Free.size() > Ahead) __builtin_prefetch(C.Free[C.Free.size() - Ahead], 1);
        return Node;
    }
    if (TFreeNode* F = C.Spilled) {
        C.Spilled = F->Next;
        return F;
    }
    const size_t Bytes = Class * Grain;
    if (P.Left < Bytes) {
        P.Block = NewBlock(nullptr) + Grain;
        P.Left = BlockSize - Grain;
    }
    void* Node = P.Block;
    P.Block += Bytes;
    P.Left -= Bytes;
    return Node;
}

void XmlNodeFree(void* Node, size_t Size) noexcept {
    if (Node == nullptr) return;
    if (Size > Largest) {
        THead* Head = HeadOfLarge(Node);
        if (Head->Owner == nullptr) ::operator delete(Head);
        return;
    }
    // An arena's memory comes back all at once.
    if (BlockOf(Node)->Owner != nullptr) return;
    TSizeClass& C = Pool().Classes[(Size + Grain - 1) / Grain];
    try {
        C.Free.push_back(Node);
    } catch (const std::bad_alloc&) {
        auto* F = static_cast<TFreeNode*>(Node);
        F->Next = C.Spilled;
        C.Spilled = F;
    }
}

// ---- TXmlNodeArena --------------------------------------------------------------------

bool TXmlNodeArena::Used() { return true; }

void* TXmlNodeArena::Allocate(size_t Size) {
    if (Size > Largest) {
        RoomForOne(FLarge);
        void* Node = NewLarge(Size, this);
        FLarge.push_back(HeadOfLarge(Node));
        return Node;
    }
    const size_t Bytes = (Size + Grain - 1) / Grain * Grain;
    if (FLeft < Bytes) {
        if (FBlocksUsed == FBlocks.size()) {
            RoomForOne(FBlocks);
            FBlocks.push_back(NewBlock(this));
        }
        FAt = static_cast<char*>(FBlocks[FBlocksUsed++]) + Grain;
        FLeft = BlockSize - Grain;
    }
    void* Node = FAt;
    FAt += Bytes;
    FLeft -= Bytes;
    return Node;
}

void TXmlNodeArena::Reset() noexcept {
    for (void* Large : FLarge) ::operator delete(Large);
    FLarge.clear();
    FBlocksUsed = 0;
    FAt = nullptr;
    FLeft = 0;
}

void TXmlNodeArena::Release() noexcept {
    Reset();
    for (void* Block : FBlocks) FreeBlock(Block);
    FBlocks.clear();
    FBlocks.shrink_to_fit();
}

TXmlArenaScope::TXmlArenaScope(TXmlNodeArena* Arena) : FPrevious(ActiveArena), FSet(Arena != nullptr) {
    if (FSet) ActiveArena = Arena;
}

TXmlArenaScope::~TXmlArenaScope() {
    if (FSet) ActiveArena = FPrevious;
}

#endif
