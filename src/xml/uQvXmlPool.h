#pragma once
// Memory for nodes. Documents make and drop nodes by the hundred thousand, so small nodes
// come from blocks carved into fixed sizes, with a free list per size, kept per thread for
// reuse. Under AddressSanitizer every node is an ordinary allocation, so misuse is caught.

#include <cstddef>

void* XmlNodeAlloc(size_t Size);
void XmlNodeFree(void* Node, size_t Size) noexcept;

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
