#include "xml/uQvXmlPool.h"

#include <new>
#include <vector>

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

#else

namespace {

constexpr size_t Grain = 16;           // sizes are rounded up to this
constexpr size_t Largest = 128;        // larger nodes are ordinary allocations
constexpr size_t BlockSize = 64 * 1024;
constexpr size_t Ahead = 4;  // how many allocations ahead a freed node is fetched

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

}  // namespace

void* XmlNodeAlloc(size_t Size) {
    if (Size > Largest) return ::operator new(Size);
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
        P.Block = static_cast<char*>(::operator new(BlockSize));
        P.Left = BlockSize;
    }
    void* Node = P.Block;
    P.Block += Bytes;
    P.Left -= Bytes;
    return Node;
}

void XmlNodeFree(void* Node, size_t Size) noexcept {
    if (Node == nullptr) return;
    if (Size > Largest) {
        ::operator delete(Node);
        return;
    }
    TSizeClass& C = Pool().Classes[(Size + Grain - 1) / Grain];
    try {
        C.Free.push_back(Node);
    } catch (const std::bad_alloc&) {
        auto* F = static_cast<TFreeNode*>(Node);
        F->Next = C.Spilled;
        C.Spilled = F;
    }
}

#endif
