#pragma once
// The document's string table: every node name and text is kept once, in UTF-8, and
// nodes refer to it by an integer ID. ID 0 is the empty text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TQvXmlSymbolTable {
public:
    TQvXmlSymbolTable();
    TQvXmlSymbolTable(const TQvXmlSymbolTable&) = delete;
    TQvXmlSymbolTable& operator=(const TQvXmlSymbolTable&) = delete;

    // The ID of Text, added when it is new.
    int Add(std::string_view Text) { return Add(Text, HashOf(Text)); }
    // The same, with Text's hash already worked out.
    int Add(std::string_view Text, uint32_t Hash);
    static uint32_t HashOf(std::string_view Text);
    // Asks for the slot a text of this hash probes first, ahead of adding it.
    void Prefetch(uint32_t Hash) const { __builtin_prefetch(&FSlots[Hash & FMask]); }
    // The text of an ID; empty for an ID the table does not hold.
    std::string_view Text(int ID) const {
        return ID > 0 && static_cast<size_t>(ID) < FTexts.size() ? FTexts[static_cast<size_t>(ID)] : std::string_view();
    }
    int Count() const { return static_cast<int>(FTexts.size()); }
    // The bytes of all texts held.
    size_t TextBytes() const { return FTextBytes; }
    // Room for Count texts without growing.
    void Reserve(size_t Count);
    // Back to the empty text alone.
    void Clear();

private:
    struct TSlot {
        uint32_t Hash;
        int ID;  // 0: a free slot
    };
    struct TFreeSlots {
        void operator()(TSlot* Slots) const noexcept;
    };

    std::string_view Store(std::string_view Text);
    void Rehash(size_t Slots);

    std::vector<std::string_view> FTexts;  // by ID
    // Open addressing, with the hash beside the ID; a power of two of slots.
    std::unique_ptr<TSlot[], TFreeSlots> FSlots;
    size_t FMask = 0;
    // Text bytes live in blocks that never move, so the views above stay valid.
    std::vector<std::unique_ptr<char[]>> FBlocks;
    char* FFree = nullptr;
    size_t FFreeLeft = 0;
    size_t FTextBytes = 0;
};

// Adds texts to a table a few calls after they are given. Each text's first slot is asked
// for from memory when it is given, so a run of new texts, each a cache miss in a large
// table, waits for memory once rather than every time. IDs are given in the order of the
// texts, as Add gives them, and written to the target given with each; a text and its
// target must stay valid until Flush (or until Depth more texts came).
class TQvXmlSymbolQueue {
public:
    // Immediate: every text is added at once, for callers that must see the IDs at once.
    TQvXmlSymbolQueue(TQvXmlSymbolTable& Table, bool Immediate) : FTable(Table), FImmediate(Immediate) {}
    TQvXmlSymbolQueue(const TQvXmlSymbolQueue&) = delete;
    TQvXmlSymbolQueue& operator=(const TQvXmlSymbolQueue&) = delete;

    void Add(std::string_view Text, int* Target) {
        const uint32_t Hash = TQvXmlSymbolTable::HashOf(Text);
        if (FImmediate) {
            *Target = FTable.Add(Text, Hash);
            return;
        }
        FTable.Prefetch(Hash);
        if (FCount == Depth) AddFirst();
        FEntries[(FFirst + FCount++) % Depth] = {Text, Hash, Target};
    }
    bool Immediate() const { return FImmediate; }
    // The ID of Text after the texts given before it.
    int AddNow(std::string_view Text) {
        Flush();
        return FTable.Add(Text);
    }
    void Flush() {
        while (FCount > 0) AddFirst();
    }

private:
    static constexpr size_t Depth = 16;
    struct TEntry {
        std::string_view Text;
        uint32_t Hash;
        int* Target;
    };
    void AddFirst() {
        const TEntry& E = FEntries[FFirst];
        *E.Target = FTable.Add(E.Text, E.Hash);
        FFirst = (FFirst + 1) % Depth;
        --FCount;
    }

    TQvXmlSymbolTable& FTable;
    const bool FImmediate;
    TEntry FEntries[Depth];
    size_t FFirst = 0;
    size_t FCount = 0;
};
