/*
 * Holds the single-line edit's text, caret and two selection ends, and funnels every change
 * through a few paths. Typed units go TypeUnit, then SetSelText, then ReplaceSelection, which runs
 * FilterInput (case first, then the kind's filter) and cuts the result to the free room before
 * splicing it in. Key handles deletions and moves, and SetText replaces the whole text. Positions
 * are snapped so that none lands between surrogate halves. Each edit updates FText and the
 * positions first, then raises OnCaretMoved before OnChange, so handlers see the finished state.
 */
#include "controls/uQvEditModel.h"

#include <algorithm>

#include "platform/uQvUnicodeCase.h"

namespace {

bool IsDigit(Char C) {
    return C >= u'0' && C <= u'9';
}

bool IsLatin(Char C) {
    return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

}  // namespace

// ---- positions ---------------------------------------------------------------------------

int TQvEditModel::PrevCharPos(int Pos) const {
    Pos = std::clamp(Pos, 0, Length());
    if (Pos == 0) return 0;
    --Pos;
    // Example: for text "a" followed by a pair at 1..2, Pos 3 steps to 2, finds a low half after a
    // high half, and returns 1, the pair's start.
    if (Pos > 0 && QvIsLowSurrogate(FText[Pos]) && QvIsHighSurrogate(FText[Pos - 1])) --Pos;
    return Pos;
}

int TQvEditModel::NextCharPos(int Pos) const {
    Pos = std::clamp(Pos, 0, Length());
    if (Pos >= Length()) return Length();
    // Only a complete pair is skipped whole; a lone high half counts as one unit.
    if (QvIsHighSurrogate(FText[Pos]) && Pos + 1 < Length() && QvIsLowSurrogate(FText[Pos + 1]))
        return Pos + 2;
    return Pos + 1;
}

// Example: with a pair at 1..2, Pos 2 gives 1 backward and 3 forward; any other position is only
// clamped.
int TQvEditModel::Snap(int Pos, bool Forward) const {
    Pos = std::clamp(Pos, 0, Length());
    // Inside a pair: after its high half, before its low half.
    if (Pos > 0 && Pos < Length() && QvIsHighSurrogate(FText[Pos - 1]) && QvIsLowSurrogate(FText[Pos]))
        return Forward ? Pos + 1 : Pos - 1;
    return Pos;
}

void TQvEditModel::Clamp() {
    // Each position is snapped backward, which also clamps it to the current length.
    FCaret = Snap(FCaret);
    FSel1 = Snap(FSel1);
    FSel2 = Snap(FSel2);
}

String TQvEditModel::CutTo(const String& Text, int Room) {
    if (Room <= 0) return String();
    if (static_cast<int>(Text.size()) <= Room) return Text;
    int N = Room;
    // Example: Room 3 with a pair at 2..3 leaves N at 2, so the pair is dropped rather than split.
    if (QvIsHighSurrogate(Text[N - 1]) && QvIsLowSurrogate(Text[N])) --N;
    return Text.substr(0, N);
}

// ---- text --------------------------------------------------------------------------------

void TQvEditModel::SetText(const String& Value) {
    if (Value == FText) return;
    String NewText = FMaxLength > 0 ? CutTo(Value, FMaxLength) : Value;
    // The whole text is judged as new input into an empty edit.
    const String Old = std::move(FText);
    // Clearing first makes FilterInput judge a numeric kind against an empty text with the caret
    // at 0, so the whole Value must be a partial number or the text becomes empty.
    FText.clear();
    FCaret = FSel1 = FSel2 = 0;
    NewText = FilterInput(NewText, true);
    FText = std::move(NewText);
    FPendingHigh = 0;
    const bool Changed = FText != Old;
    // OnCaretMoved is raised even when the text is unchanged; OnChange comes last.
    Raise(OnCaretMoved);
    if (Changed) Raise(OnChange);
}

void TQvEditModel::ReplaceTextSilently(const String& Value) {
    FText = Value;
    Clamp();
}

// ---- caret and selection -----------------------------------------------------------------

void TQvEditModel::SetCaretPos(int Value, bool Extend) {
    const int Old = FCaret;
    Value = std::clamp(Value, 0, Length());
    // Moving right snaps a position inside a pair to after it, and moving left to before it.
    Value = Snap(Value, Value > Old);
    if (Extend) {
        // The end the caret stood on follows it; the other is the anchor.
        int Anchor;
        // Example: for selection 2..5 with the caret at 0 and Value 3, end 2 is 1 away and end 5
        // is 2 away, so 5 stays as the anchor and the selection becomes 5..3.
        if (FSel2 == Old)
            Anchor = FSel1;
        else if (FSel1 == Old)
            Anchor = FSel2;
        else
            Anchor = std::abs(FSel1 - Value) >= std::abs(FSel2 - Value) ? FSel1 : FSel2;
        FSel1 = Anchor;
        FSel2 = Value;
    } else {
        FSel1 = FSel2 = Value;
    }
    FCaret = Value;
    Raise(OnCaretMoved);
}

void TQvEditModel::SetSelStart(int Value) {
    FSel1 = FSel2 = Snap(std::clamp(Value, 0, Length()));
    Raise(OnSelectionChanged);
}

void TQvEditModel::SetSelLength(int Value) {
    if (FReadOnly) return;
    const int Start = SelStart();
    // The end is clamped between Start and the text's end and then snapped forward, so a
    // half-covered pair is taken whole; a negative Value gives an empty selection.
    const int End = Snap(std::clamp(Start + std::max(Value, 0), Start, Length()), true);
    FSel1 = Start;
    FSel2 = End;
    Raise(OnSelectionChanged);
}

void TQvEditModel::Select(int Start, int Len) {
    Start = Snap(std::clamp(Start, 0, Length()));
    const int End = Snap(std::clamp(Start + std::max(Len, 0), Start, Length()), true);
    FSel1 = Start;
    FSel2 = End;
    FCaret = End;
    Raise(OnCaretMoved);
}

void TQvEditModel::SelectAll() {
    SetSelStart(0);
    SetSelLength(Length());
}

// ---- editing -----------------------------------------------------------------------------

bool TQvEditModel::SetSelText(const String& Value) {
    if (FReadOnly) return false;
    return ReplaceSelection(Value);
}

bool TQvEditModel::ReplaceSelection(const String& Value) {
    // This is the same point FilterInput uses for numeric kinds, so the text it judges matches the
    // text spliced here.
    const int Start = SelLength() > 0 ? SelStart() : FCaret;
    const int Removed = SelLength();
    String Insert = FilterInput(Value, true);
    // Example: with MaxLength 5, text "abcd" and one unit selected, the room is 5 - 3 = 2, so
    // "xyz" goes in as "xy"; a room of 0 or less inserts nothing.
    if (FMaxLength > 0) Insert = CutTo(Insert, FMaxLength - (Length() - Removed));
    // With nothing removed and nothing left to insert, nothing changes and no event is raised.
    if (Removed == 0 && Insert.empty()) return false;
    FText.replace(Start, Removed, Insert);
    FCaret = FSel1 = FSel2 = Start + static_cast<int>(Insert.size());
    Raise(OnCaretMoved);
    Raise(OnChange);
    return true;
}

bool TQvEditModel::AcceptsChar(Char C) const {
    if (C < 0x20 || FReadOnly) return false;
    // A low half completing a waiting pair is judged with it.
    if (QvIsLowSurrogate(C) && FPendingHigh == 0) return false;
    // At the limit, only a selection makes room, since the typed unit would replace it.
    return !(FMaxLength > 0 && Length() >= FMaxLength && SelLength() == 0);
}

bool TQvEditModel::TypeUnit(Char C) {
    if (!AcceptsChar(C)) {
        // A refused unit also drops a waiting high half.
        FPendingHigh = 0;
        return false;
    }
    if (QvIsHighSurrogate(C)) {
        FPendingHigh = C;
        // The high half waits in FPendingHigh for the next unit; the text does not change yet.
        return false;
    }
    String Unit;
    if (QvIsLowSurrogate(C)) {
        Unit = {FPendingHigh, C};
    } else {
        Unit = String(1, C);
    }
    // Cleared on every path that reaches here, so a high half followed by a plain character is
    // lost.
    FPendingHigh = 0;
    return SetSelText(Unit);
}

String TQvEditModel::ConvertCase(const String& Input) const {
    switch (FCharCase) {
        case ecUpperCase:
            return AnsiUpperCase(Input);
        case ecLowerCase:
            return AnsiLowerCase(Input);
        default:
            return Input;
    }
}

bool TQvEditModel::PartialNumber(const String& Text) const {
    // Kinds other than the two numeric ones accept any text.
    if (FTextKind != tkNumInt && FTextKind != tkNumReal) return true;
    bool Separator = false;
    for (size_t I = 0; I < Text.size(); ++I) {
        const Char C = Text[I];
        if (IsDigit(C)) continue;
        // Example: "", "-", "." and "-." pass for tkNumReal; "1-" fails at the minus and "1.2.3"
        // at the second separator.
        if (C == u'-' && I == 0) continue;
        if (FTextKind == tkNumReal && C == FDecimalSeparator && !Separator) {
            Separator = true;
            continue;
        }
        return false;
    }
    return true;
}

String TQvEditModel::FilterInput(const String& Input, bool ApplyKind) const {
    const String Converted = ConvertCase(Input);
    // Case conversion runs first, so the kind filters see converted characters; with ApplyKind
    // false, only the case changes.
    if (FTextKind == tkAll || !ApplyKind) return Converted;
    String Result;
    switch (FTextKind) {
        case tkEN:
            // tkEN keeps only ASCII letters, and tkENandNum also keeps digits, '-' and '.'; other
            // units are dropped one by one.
            for (Char C : Converted)
                if (IsLatin(C)) Result += C;
            return Result;
        case tkENandNum:
            for (Char C : Converted)
                if (IsLatin(C) || IsDigit(C) || C == u'-' || C == u'.') Result += C;
            return Result;
        case tkNumInt:
        case tkNumReal: {
            // Judged on the text the input would make.
            const int Start = SelLength() > 0 ? SelStart() : FCaret;
            String After = FText;
            After.replace(Start, SelLength(), Converted);
            return PartialNumber(After) ? Converted : String();
        }
        default:
            return Converted;
    }
}

// ---- keys --------------------------------------------------------------------------------

bool TQvEditModel::Key(TQvEditKey K, bool Shift, bool Ctrl) {
    switch (K) {
        case TQvEditKey::Back:
        case TQvEditKey::Delete: {
            // While read-only, the key counts as handled but changes nothing.
            if (FReadOnly) return true;
            if (SelLength() > 0) {
                SetSelText(String());
                return true;
            }
            // Backspace removes the character before the caret and Delete the one at it, a pair
            // counting as one; at the matching edge From equals To and nothing happens.
            const int From = K == TQvEditKey::Back ? PrevCharPos(FCaret) : FCaret;
            const int To = K == TQvEditKey::Back ? FCaret : NextCharPos(FCaret);
            if (From == To) return true;
            FText.erase(From, To - From);
            FCaret = FSel1 = FSel2 = From;
            Raise(OnCaretMoved);
            Raise(OnChange);
            return true;
        }
        case TQvEditKey::Home:
            SetCaretPos(0, Shift);
            return true;
        case TQvEditKey::End:
            SetCaretPos(Length(), Shift);
            return true;
        case TQvEditKey::Left:
        case TQvEditKey::Right: {
            const bool Left = K == TQvEditKey::Left;
            if (Left ? FCaret < 1 : FCaret >= Length()) return true;
            int P = FCaret;
            for (;;) {
                const int Next = Left ? PrevCharPos(P) : NextCharPos(P);
                if (Next == P) break;
                P = Next;
                // A word move stops where a space is just left of the caret.
                if (!Ctrl || (P > 0 && FText[P - 1] == u' ')) break;
            }
            SetCaretPos(P, Shift);
            return true;
        }
        case TQvEditKey::Copy:
            CopyToClipboard();
            return true;
        case TQvEditKey::Paste:
            PasteFromClipboard();
            return true;
        case TQvEditKey::Cut:
            CutToClipboard();
            return true;
        case TQvEditKey::SelectAll:
            SelectAll();
            return true;
    }
    // Reached only for a value outside the listed keys.
    return false;
}

// ---- clipboard ---------------------------------------------------------------------------

bool TQvEditModel::CanPaste() const {
    return !FReadOnly && FClipboard != nullptr && FClipboard->HasText();
}

void TQvEditModel::CopyToClipboard() {
    if (!CanCopy() || FClipboard == nullptr) return;
    FClipboard->SetText(SelText());
}

void TQvEditModel::CutToClipboard() {
    if (!CanCut() || FClipboard == nullptr) return;
    FClipboard->SetText(SelText());
    // CanCut already excludes read-only, so the clear goes through.
    SetSelText(String());
}

void TQvEditModel::PasteFromClipboard() {
    if (FReadOnly || FClipboard == nullptr) return;
    // Only the first line is pasted, and it is filtered and cut like typed input.
    SetSelText(FirstLine(FClipboard->Text()));
}

String TQvEditModel::FirstLine(const String& Text) {
    // The text splits at the first CR or LF, so CR LF, a lone CR and a lone LF all end the line;
    // text with neither is returned whole.
    const size_t End = Text.find_first_of(u"\r\n");
    return End == String::npos ? Text : Text.substr(0, End);
}

// ---- settings ----------------------------------------------------------------------------

void TQvEditModel::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    // The existing text is converted without OnChange, without the kind filter and without a
    // MaxLength cut.
    ReplaceTextSilently(ConvertCase(FText));
}

void TQvEditModel::SetMaxLength(int Value) {
    FMaxLength = std::max(Value, 0);
    // Cutting goes through SetText, which also refilters the text, puts the caret and selection at
    // 0 and raises OnChange.
    if (FMaxLength > 0 && Length() > FMaxLength) SetText(CutTo(FText, FMaxLength));
}
