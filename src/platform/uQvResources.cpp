#include "platform/uQvResources.h"

#include "platform/uQvBase.h"

namespace {

// Blocks register while modules load, before main and without allocating: a list threaded
// through the blocks themselves, constant-initialized, kept in registration order.
TQvResourceBlock* FirstBlock = nullptr;
TQvResourceBlock** LastLink = &FirstBlock;

template <typename F>
void ForEachResource(F&& Visit) {
    for (const TQvResourceBlock* B = FirstBlock; B != nullptr; B = B->Next)
        for (const TQvResource* R = B->First; R != B->Last; ++R)
            if (!Visit(R)) return;
}

}  // namespace

void QvAddResourceBlock(TQvResourceBlock* Block) {
    Block->Next = nullptr;
    *LastLink = Block;
    LastLink = &Block->Next;
}

const TQvResource* FindQvResource(std::string_view Name) {
    const TQvResource* Found = nullptr;
    ForEachResource([&](const TQvResource* R) {
        if (SameText(R->Name, Name)) Found = R;
        return Found == nullptr;
    });
    return Found;
}

std::vector<const TQvResource*> AllQvResources() {
    std::vector<const TQvResource*> Out;
    ForEachResource([&](const TQvResource* R) {
        Out.push_back(R);
        return true;
    });
    return Out;
}
