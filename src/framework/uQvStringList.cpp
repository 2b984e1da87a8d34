/*
 * Decodes file bytes into text, splits text into lines, and builds two layers of string list on
 * top. TStrings writes all its shared work (adding, moving, name=value lookup, text, streaming,
 * assignment) only against the virtual Get, Put, Insert, Delete, GetObject and PutObject.
 * TStringList stores string/object pairs in a vector and overrides those primitives. BeginUpdate
 * and EndUpdate batch changes: only the outermost pair reaches SetUpdateState, which TStringList
 * turns into one OnChanging and one OnChange, while the Changing and Changed calls made in between
 * stay silent because UpdateCount is nonzero. Loading runs bytes through TextFromBytes, SetText,
 * SplitLines and Add; saving runs Text, then UTF-8, then the stream.
 */
#include "framework/uQvStringList.h"

#include <algorithm>

#include "framework/uQvFormReader.h"
#include "framework/uQvFormWriter.h"
#include "framework/uQvStreams.h"
#include "platform/uQvScopeExit.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvUnicodeCase.h"

String TextFromBytes(std::string_view Bytes) {
    auto Starts = [&](std::string_view Mark) { return Bytes.substr(0, Mark.size()) == Mark; };
    // The UTF-8 mark is tested first and only stripped; the rest still goes through the UTF-8
    // decoder.
    if (Starts("\xEF\xBB\xBF")) return Utf8ToString(Bytes.substr(3));
    const bool LE = Starts("\xFF\xFE"), BE = Starts("\xFE\xFF");
    // With neither UTF-16 mark the whole input is UTF-8, so a file without any mark never reaches
    // the UTF-16 path.
    if (!LE && !BE) return Utf8ToString(Bytes);
    String R;
    R.reserve(Bytes.size() / 2);
    // Starts at 2 to skip the mark and stops before a lone last byte. For example, FF FE 41 00
    // gives LE, and A=0x41, B=0 forms u'A'.
    for (size_t I = 2; I + 1 < Bytes.size(); I += 2) {
        const auto A = static_cast<uint8_t>(Bytes[I]), B = static_cast<uint8_t>(Bytes[I + 1]);
        R.push_back(static_cast<char16_t>(LE ? (A | B << 8) : (A << 8 | B)));
    }
    // With an odd size, for example 5 bytes FF FE 41 00 42, the loop reads only bytes 2 and 3, so
    // the unread 42 becomes U+FFFD.
    if (Bytes.size() % 2 != 0) R.push_back(u'\uFFFD');  // a cut-off last unit
    // A surrogate without its partner is no character: it becomes U+FFFD as a bad UTF-8
    // sequence does, so the text saves as UTF-8 and reads back the same.
    for (size_t I = 0; I < R.size(); ++I) {
        const bool High = R[I] >= 0xD800 && R[I] <= 0xDBFF, Low = R[I] >= 0xDC00 && R[I] <= 0xDFFF;
        // A proper pair is stepped over as a whole so its low half is not treated as unpaired.
        // D83D DE00 stays as it is, while a DE00 on its own becomes U+FFFD.
        if (High && I + 1 < R.size() && R[I + 1] >= 0xDC00 && R[I + 1] <= 0xDFFF)
            ++I;
        else if (High || Low)
            R[I] = u'\uFFFD';
    }
    return R;
}

// Each CR, LF or CR LF ends one line. "a\r\nb\n" gives "a","b"; "a\n\nb" gives "a","","b"; empty
// text gives no lines.
std::vector<String> SplitLines(std::u16string_view Text) {
    std::vector<String> Lines;
    size_t Start = 0, I = 0;
    while (I < Text.size()) {
        if (Text[I] == u'\r' || Text[I] == u'\n') {
            Lines.emplace_back(Text.substr(Start, I - Start));
            // Swallows the LF of a CR LF so the pair counts as one break and not two.
            if (Text[I] == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
            Start = ++I;
        } else {
            ++I;
        }
    }
    // Only a trailing piece with no break after it is added here, which is why a final break adds
    // no empty line.
    if (Start < Text.size()) Lines.emplace_back(Text.substr(Start));
    return Lines;
}

// ---- TStrings -------------------------------------------------------------------------

void TStrings::Error(const char16_t* Message, int Index) { throw EListError(Format(Message, {Index})); }

// The object is read before Delete removes the pair, so InsertObject puts it back beside the new
// string. The update bracket makes delete plus insert one change, and the scope exit ends it even
// if InsertObject throws.
void TStrings::Put(int Index, const String& S) {
    TObject* Object = GetObject(Index);
    BeginUpdate();
    const TQvScopeExit OnExit([&] { EndUpdate(); });
    Delete(Index);
    InsertObject(Index, S, Object);
}

// A list without object storage returns null and ignores PutObject, so AddObject and InsertObject
// keep only the strings there.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const String& S) {
    // Appends at the current count and returns that index; TStringList overrides this for sorted
    // insertion.
    const int Index = GetCount();
    Insert(Index, S);
    return Index;
}

int TStrings::AddObject(const String& S, TObject* Object) {
    // Uses the index Add returns, which in a sorted TStringList is where the string landed, not
    // the end.
    const int Index = Add(S);
    PutObject(Index, Object);
    return Index;
}

void TStrings::InsertObject(int Index, const String& S, TObject* Object) {
    Insert(Index, S);
    PutObject(Index, Object);
}

void TStrings::AddStrings(const TStrings& Strings) {
    BeginUpdate();
    const TQvScopeExit OnExit([&] { EndUpdate(); });
    // Copies each source string together with its object pointer, all inside one update bracket.
    for (int I = 0; I < Strings.Count(); ++I) AddObject(Strings.Get(I), Strings.GetObject(I));
}

void TStrings::AddStrings(std::initializer_list<String> Strings) {
    BeginUpdate();
    for (const String& S : Strings) Add(S);
    EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    // Both strings and objects are read before any write, because the first Put already replaces
    // the item at Index1.
    const String S1 = Get(Index1), S2 = Get(Index2);
    TObject* O1 = GetObject(Index1);
    TObject* O2 = GetObject(Index2);
    Put(Index1, S2);
    PutObject(Index1, O2);
    Put(Index2, S1);
    PutObject(Index2, O1);
    EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    // Only NewIndex is checked here; CurIndex is checked by whichever Get is used. Moving item 0
    // to 2 in a list of 3 deletes first, leaving 2 items, so the insert at 2 appends.
    if (NewIndex < 0 || NewIndex >= GetCount()) Error(u"List index out of bounds (%d)", NewIndex);
    BeginUpdate();
    const String S = Get(CurIndex);
    TObject* Object = GetObject(CurIndex);
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    InsertObject(NewIndex, S, Object);
    EndUpdate();
}

// The base comparison ignores case; TStringList can switch it to case-sensitive.
int TStrings::CompareStrings(std::u16string_view A, std::u16string_view B) const { return AnsiCompareText(A, B); }

int TStrings::IndexOf(std::u16string_view S) const {
    // Linear search that returns the first match, or -1; it works on unsorted lists.
    for (int I = 0; I < GetCount(); ++I)
        if (CompareStrings(Get(I), S) == 0) return I;
    return -1;
}

int TStrings::IndexOfObject(const TObject* Object) const {
    // Compares pointers only; a null Object finds the first item that has no object.
    for (int I = 0; I < GetCount(); ++I)
        if (GetObject(I) == Object) return I;
    return -1;
}

String TStrings::Names(int Index) const {
    const String S = Get(Index);
    // Splits at the first '=': "a=b=c" gives the name "a" and, in ValueFromIndex, the value "b=c".
    // A line without '=' has an empty name and an empty value.
    const size_t Eq = S.find(u'=');
    return Eq == String::npos ? String() : S.substr(0, Eq);
}

String TStrings::ValueFromIndex(int Index) const {
    const String S = Get(Index);
    const size_t Eq = S.find(u'=');
    return Eq == String::npos ? String() : S.substr(Eq + 1);
}

int TStrings::IndexOfName(std::u16string_view Name) const {
    for (int I = 0; I < GetCount(); ++I) {
        const String S = Get(I);
        const size_t Eq = S.find(u'=');
        // Lines without '=' never match, and the name comparison follows the list's own case rule.
        if (Eq != String::npos && CompareStrings(std::u16string_view(S).substr(0, Eq), Name) == 0) return I;
    }
    return -1;
}

String TStrings::Values(std::u16string_view Name) const {
    const int I = IndexOfName(Name);
    return I < 0 ? String() : ValueFromIndex(I);
}

void TStrings::SetValues(std::u16string_view Name, const String& Value) {
    const int I = IndexOfName(Name);
    // An empty value deletes the pair. An absent name is appended, and a present one is rewritten
    // using the Name as passed, so its spelling may change.
    if (Value.empty()) {
        if (I >= 0) Delete(I);
    } else if (I < 0) {
        Add(String(Name) + u"=" + Value);
    } else {
        Put(I, String(Name) + u"=" + Value);
    }
}

String TStrings::Text() const {
    String R;
    // Every line gets a break, including the last one: {"a","b"} gives "a\r\nb\r\n", and an empty
    // list gives an empty string.
    for (int I = 0; I < GetCount(); ++I) R += Get(I) + FLineBreak;
    return R;
}

void TStrings::SetText(std::u16string_view Value) {
    BeginUpdate();
    const TQvScopeExit OnExit([&] { EndUpdate(); });
    Clear();
    // Adding line by line lets a sorted TStringList place each line in order.
    for (const String& Line : SplitLines(Value)) Add(Line);
}

void TStrings::BeginUpdate() {
    // Only the first BeginUpdate of a nest reaches SetUpdateState.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    // An unmatched EndUpdate at zero does nothing rather than going negative.
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

bool TStrings::Equals(const TStrings& Other) const {
    // Compares strings exactly and in order; objects and case settings play no part.
    if (GetCount() != Other.GetCount()) return false;
    for (int I = 0; I < GetCount(); ++I)
        if (Get(I) != Other.Get(I)) return false;
    return true;
}

void TStrings::Assign(const TPersistent* Source) {
    if (const auto* Other = dynamic_cast<const TStrings*>(Source)) {
        // Without this return, Clear would empty the source before AddStrings copied it.
        if (Other == this) return;
        BeginUpdate();
        {
            const TQvScopeExit OnExit([&] { EndUpdate(); });
            Clear();
            AddStrings(*Other);
        }
        return;
    }
    // A source that is not a string list goes to TPersistent::Assign.
    TPersistent::Assign(Source);
}

void TStrings::DefineProperties(TFiler& Filer) {
    // The "Strings" property reads a list of strings, replacing the current items in one update,
    // and writes them back as a list. The last argument is true only for a nonempty list, so an
    // empty list has nothing to write.
    Filer.DefineProperty(
        u"Strings",
        [this](TReader& Reader) {
            BeginUpdate();
            {
                const TQvScopeExit OnExit([&] { EndUpdate(); });
                Clear();
                Reader.ReadListBegin();
                while (!Reader.EndOfList()) Add(Reader.ReadString());
                Reader.ReadListEnd();
            }
        },
        [this](TWriter& Writer) {
            Writer.WriteListBegin();
            for (int I = 0; I < GetCount(); ++I) Writer.WriteString(Get(I));
            Writer.WriteListEnd();
        },
        GetCount() > 0);
}

void TStrings::LoadFromFile(const String& FileName) {
    TMemoryStream Stream;
    Stream.LoadFromFile(FileName);
    LoadFromStream(Stream);
}

void TStrings::LoadFromStream(TStream& Stream) {
    // Reads from the current position to the end; a position past the end clamps to zero bytes.
    const int64_t Size = Stream.Size() - Stream.Position();
    std::string Bytes(static_cast<size_t>(std::max<int64_t>(Size, 0)), '\0');
    Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    SetText(TextFromBytes(Bytes));
}

void TStrings::SaveToFile(const String& FileName) const {
    TMemoryStream Stream;
    SaveToStream(Stream);
    Stream.SaveToFile(FileName);
}

void TStrings::SaveToStream(TStream& Stream) const {
    const String T = Text();
    // A text that starts with U+FEFF would read back as a byte order mark and lose it: a
    // mark of its own comes first then.
    const std::string Bytes = (!T.empty() && T[0] == u'\uFEFF' ? "\xEF\xBB\xBF" : "") + StringToUtf8(T);
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

// ---- TStringList ----------------------------------------------------------------------

TStringList::~TStringList() {
    // Handlers are dropped before owned objects are freed, so the list raises no events during
    // destruction.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects)
        for (auto& Item : FList) delete Item.second;
}

void TStringList::CheckIndex(int Index) const {
    // Valid indexes are 0 to Count-1; anything else raises EListError with the index.
    if (Index < 0 || Index >= GetCount()) Error(u"List index out of bounds (%d)", Index);
}

String TStringList::Get(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].first;
}

void TStringList::Put(int Index, const String& S) {
    // A sorted list refuses a write by position, which could break its order.
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].first = S;
    Changed();
}

TObject* TStringList::GetObject(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].second;
}

void TStringList::PutObject(int Index, TObject* Object) {
    CheckIndex(Index);
    Changing();
    TObject*& Slot = FList[static_cast<size_t>(Index)].second;
    // Storing the same pointer again must not free it, so an owned object is deleted only when it
    // is replaced by a different one.
    if (FOwnsObjects && Slot != Object) delete Slot;
    Slot = Object;
    Changed();
}

void TStringList::InsertItem(int Index, const String& S, TObject* Object) {
    Changing();
    // Does no checks of its own: callers make sure Index lies in 0..Count.
    FList.insert(FList.begin() + Index, {S, Object});
    Changed();
}

void TStringList::Insert(int Index, const String& S) {
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    // Index may equal Count, which appends.
    if (Index < 0 || Index > GetCount()) Error(u"List index out of bounds (%d)", Index);
    InsertItem(Index, S, nullptr);
}

int TStringList::Add(const String& S) {
    if (!FSorted) {
        InsertItem(GetCount(), S, nullptr);
        return GetCount() - 1;
    }
    int Index;
    // Find gives the slot where S belongs. With dupAccept a match falls through and S is inserted
    // at that slot, beside its equals.
    if (Find(S, Index)) {
        if (FDuplicates == dupIgnore) return Index;
        if (FDuplicates == dupError) throw EListError("String list does not allow duplicates");
    }
    InsertItem(Index, S, nullptr);
    return Index;
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    Changing();
    TObject* Object = FList[static_cast<size_t>(Index)].second;
    // The object is erased from the list before it is deleted, so the list no longer holds it when
    // its destructor runs.
    FList.erase(FList.begin() + Index);
    if (FOwnsObjects) delete Object;
    Changed();
}

void TStringList::Clear() {
    // An empty list returns without raising change events.
    if (FList.empty()) return;
    Changing();
    std::vector<std::pair<String, TObject*>> Old;
    // Swapping empties the list first, so it is already empty while the old objects are freed.
    Old.swap(FList);
    if (FOwnsObjects)
        for (auto& Item : Old) delete Item.second;
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    // Whole pairs are swapped, so objects travel with their strings.
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

int TStringList::CompareStrings(std::u16string_view A, std::u16string_view B) const {
    return FCaseSensitive ? AnsiCompareStr(A, B) : AnsiCompareText(A, B);
}

bool TStringList::Find(std::u16string_view S, int& Index) const {
    int Lo = 0, Hi = GetCount() - 1;
    bool Found = false;
    while (Lo <= Hi) {
        // Lower-bound binary search over items that must already be in CompareStrings order. With
        // dupAccept it keeps going left and ends at the first equal item. Otherwise it stops at
        // the first equal item it meets (Lo=Mid, Hi=Mid-1 ends the loop). For ["a","b","c"], "b"
        // gives Index 1 and true, while "bb" gives Index 2 and false.
        const int Mid = (Lo + Hi) / 2;
        const int C = CompareStrings(FList[static_cast<size_t>(Mid)].first, S);
        if (C < 0) {
            Lo = Mid + 1;
        } else {
            Hi = Mid - 1;
            if (C == 0) {
                Found = true;
                if (FDuplicates != dupAccept) Lo = Mid;
            }
        }
    }
    Index = Lo;
    return Found;
}

int TStringList::IndexOf(std::u16string_view S) const {
    // An unsorted list falls back to the linear search.
    if (!FSorted) return TStrings::IndexOf(S);
    int Index;
    return Find(S, Index) ? Index : -1;
}

void TStringList::Sort() {
    Changing();
    // The stable sort keeps equal strings in their earlier relative order, and objects move with
    // their strings.
    std::stable_sort(FList.begin(), FList.end(),
                     [this](const auto& A, const auto& B) { return CompareStrings(A.first, B.first) < 0; });
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // The list is sorted before the flag is set; clearing the flag keeps the current order.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (Value == FCaseSensitive) return;
    FCaseSensitive = Value;
    // Order depends on the comparison, so a sorted list is sorted again under the new rule.
    if (FSorted) Sort();
}

void TStringList::SetUpdateState(bool Updating) {
    // The base calls this only for the outermost BeginUpdate and EndUpdate, while UpdateCount is
    // 0, so these calls do fire the events.
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed() {
    // Suppressed while an update is open; the closing EndUpdate reports the batch once.
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
