/*
 * Interns texts so each distinct one gets a single integer ID, with its bytes copied once into
 * blocks that never move. An open-addressed array of (hash, ID) slots finds an existing copy. Add
 * probes from Hash & FMask and compares the stored hash before the bytes. On a miss it appends to
 * FTexts, stores the bytes and claims the free slot where the probe stopped. The slot array
 * doubles whenever more than half of it would be in use, and Clear restarts from the empty text at
 * ID 0 with 64 slots.
 */
#include "xml/uQvXmlSymbols.h"

#include <cstdlib>
#include <cstring>
#include <new>


namespace {

// Short texts are packed into blocks of this size. A text over a quarter of it (16384 bytes) gets
// a block of its own, so less than a quarter of a block is ever left unused when a new one starts.
constexpr size_t BlockSize = 64 * 1024;

// Most texts of a document are names, numbers and short runs of white space, so hashing
// and comparing read them a word at a time: two overlapping loads cover any length up to
// a word pair, with no library call.
template <class TWord>
TWord Load(const char* P) {
    TWord V;
    // memcpy reads an unaligned word without breaking aliasing rules; the bytes come out in
    // machine order.
    std::memcpy(&V, P, sizeof V);
    return V;
}

uint64_t Mix(uint64_t A, uint64_t B) {
    // Folding the full 128-bit product by XOR of its two halves lets high and low input bits both
    // reach the 64-bit result.
    const unsigned __int128 Product = static_cast<unsigned __int128>(A) * B;
    return static_cast<uint64_t>(Product) ^ static_cast<uint64_t>(Product >> 64);
}

// The first and the last word of two texts of N bytes are the same.
template <class TWord>
bool SameEnds(const char* P, const char* Q, size_t N) {
    // Every caller passes N of at least one word and at most two, so the two loads together cover
    // all N bytes. For example, N = 6 with 4-byte words compares bytes 0..3 and then 2..5.
    const size_t Last = N - sizeof(TWord);
    return Load<TWord>(P) == Load<TWord>(Q) && Load<TWord>(P + Last) == Load<TWord>(Q + Last);
}

bool SameText(std::string_view A, std::string_view B) {
    const size_t N = A.size();
    if (N != B.size()) return false;
    const char* P = A.data();
    const char* Q = B.data();
    // Above 16 bytes, two words can no longer cover the text, so the library compare takes over.
    if (N > 16) return std::memcmp(P, Q, N) == 0;
    if (N >= 8) return SameEnds<uint64_t>(P, Q, N);
    if (N >= 4) return SameEnds<uint32_t>(P, Q, N);
    for (size_t I = 0; I < N; ++I)
        if (P[I] != Q[I]) return false;
    return true;
}

}  // namespace

void TQvXmlSymbolTable::TFreeSlots::operator()(TSlot* Slots) const noexcept { std::free(Slots); }

uint32_t TQvXmlSymbolTable::HashOf(std::string_view Text) {
    constexpr uint64_t K0 = 0xA0761D6478BD642Full, K1 = 0xE7037ED1A0B428DBull;
    const char* P = Text.data();
    size_t N = Text.size();
    // The length is folded into the seed, so texts that load the same words at different lengths
    // still hash apart.
    uint64_t Seed = K0 ^ N;
    uint64_t A = 0, B = 0;
    if (N > 16) {
        // Each full 16-byte stride is mixed into Seed; the loop stops with 1..16 bytes left, which
        // A and B then read from the end.
        for (; N > 16; P += 16, N -= 16) Seed = Mix(Load<uint64_t>(P) ^ K1, Load<uint64_t>(P + 8) ^ Seed);
        A = Load<uint64_t>(P + N - 16);  // the last 16 bytes, some read again
        B = Load<uint64_t>(P + N - 8);
    } else if (N >= 8) {
        A = Load<uint64_t>(P);
        B = Load<uint64_t>(P + N - 8);
    } else if (N >= 4) {
        A = Load<uint32_t>(P);
        B = Load<uint32_t>(P + N - 4);
    } else if (N > 0) {
        const auto Byte = [P](size_t I) { return static_cast<uint64_t>(static_cast<unsigned char>(P[I])); };
        // One to three bytes are packed from the first, middle and last positions. For example,
        // "abc" packs a, b and c, while a single byte is packed three times.
        A = Byte(0) << 16 | Byte(N / 2) << 8 | Byte(N - 1);
    }
    const uint64_t Hash = Mix(A ^ K1, B ^ Seed);
    // Folds the 64-bit result into the 32 bits kept in a slot.
    return static_cast<uint32_t>(Hash ^ (Hash >> 32));
}

TQvXmlSymbolTable::TQvXmlSymbolTable() { Clear(); }

void TQvXmlSymbolTable::Clear() {
    // Index 0 holds the empty view, so real texts start at ID 1 and an ID of 0 can mark a free
    // slot.
    FTexts.assign(1, std::string_view());
    FBlocks.clear();
    FFree = nullptr;
    FFreeLeft = 0;
    FTextBytes = 0;
    // The old slots are released first, so Rehash finds no FSlots to copy; 64 is a power of two,
    // as FMask requires.
    FSlots.reset();
    Rehash(64);
}

std::string_view TQvXmlSymbolTable::Store(std::string_view Text) {
    if (Text.size() > BlockSize / 4) {
        // A large text gets a block of its own; the current block keeps filling.
        FBlocks.push_back(std::make_unique<char[]>(Text.size()));
        std::memcpy(FBlocks.back().get(), Text.data(), Text.size());
        return {FBlocks.back().get(), Text.size()};
    }
    // A text that does not fit in the rest of the current block starts a new block, and that rest
    // stays unused.
    if (Text.size() > FFreeLeft) {
        FBlocks.push_back(std::make_unique<char[]>(BlockSize));
        FFree = FBlocks.back().get();
        FFreeLeft = BlockSize;
    }
    std::memcpy(FFree, Text.data(), Text.size());
    const std::string_view Stored(FFree, Text.size());
    FFree += Text.size();
    FFreeLeft -= Text.size();
    return Stored;
}

void TQvXmlSymbolTable::Reserve(size_t Count) {
    // Doubles from the current slot count until it reaches twice Count, keeping Add's half-full
    // rule. For example, 64 slots with Count 100 become 256.
    size_t Slots = FMask + 1;
    while (Slots < Count * 2) Slots *= 2;
    if (Slots > FMask + 1) Rehash(Slots);
    FTexts.reserve(Count);
}

void TQvXmlSymbolTable::Rehash(size_t Count) {
    // calloc returns zeroed memory, and an ID of 0 marks a free slot, so the new array starts
    // empty.
    void* Memory = std::calloc(Count, sizeof(TSlot));
    if (Memory == nullptr) throw std::bad_alloc();
    std::unique_ptr<TSlot[], TFreeSlots> Slots(static_cast<TSlot*>(Memory));
    // Count must be a power of two for Mask to select the low bits of a hash.
    const size_t Mask = Count - 1;
    if (FSlots) {
        for (size_t I = 0; I <= FMask; ++I) {
            const TSlot S = FSlots[I];
            if (S.ID == 0) continue;
            // Each entry is re-placed by its stored hash alone. No text is read, since IDs in the
            // old table are already distinct.
            size_t J = S.Hash & Mask;
            while (Slots[J].ID != 0) J = (J + 1) & Mask;
            Slots[J] = S;
        }
    }
    FSlots = std::move(Slots);
    FMask = Mask;
}

int TQvXmlSymbolTable::Add(std::string_view Text, uint32_t Hash) {
    // The empty text is always ID 0 and never takes a slot.
    if (Text.empty()) return 0;
    size_t I = Hash & FMask;
    // Probing ends at the first free slot. The array is kept at most half full, so one always
    // exists.
    for (; FSlots[I].ID != 0; I = (I + 1) & FMask) {
        const TSlot S = FSlots[I];
        // The stored hash is compared first, so the bytes are read only on a full 32-bit match.
        if (S.Hash == Hash && SameText(FTexts[static_cast<size_t>(S.ID)], Text)) return S.ID;
    }
    // New IDs are the next index of FTexts, so they run 1, 2, 3… in the order texts are first
    // added.
    const int ID = static_cast<int>(FTexts.size());
    FTexts.push_back(Store(Text));
    FTextBytes += Text.size();
    FSlots[I] = TSlot{Hash, ID};
    // At most half full, so probes stay short.
    if (FTexts.size() * 2 > FMask + 1) Rehash((FMask + 1) * 2);
    return ID;
}
