#pragma once
// The editing rules of the skinned single-line edit, apart from painting and
// windows: UTF-16 text, the caret, two selection ends, word moves, the input filters
// (TextKind, CharCase, MaxLength), insertion, deletion, the clipboard operations and the
// change notification. TPelluxPngEdit draws this model and feeds it keys, characters, the
// mouse and the input method; every text field of the program is built on it.
//
// Positions count UTF-16 units in front of them (0 .. Length). After every operation the
// caret and both selection ends lie within the text and never between the halves of a
// surrogate pair.
//
// Mended faults (see docs/decisions.md, "The edit model"):
// - one insertion point: the selection start when something is selected, else the caret;
//   the caret ends after what was inserted;
// - inserted text is cut to the free room before it goes in (MaxLength never deletes
//   existing characters) and no cut splits a surrogate pair;
// - the numeric kinds judge the text that would result: a partial number (digits, one
//   minus only in front, for tkNumReal at most one decimal separator; "-", "." and "-."
//   stay allowed), else nothing is inserted;
// - Backspace and Delete collapse the selection whatever Shift says;
// - an edit that removes and inserts nothing (cut, clear or paste with nothing to do, a
//   character the filter drops) fires no change;
// - with Shift, the selection end the caret stood on follows the caret; when the caret
//   stood on neither end, the end farther from the caret is kept as the anchor;
// - a supplementary character typed as two units is inserted whole; an unpaired half is
//   dropped.

#include <functional>

#include "platform/uQvBase.h"
#include "skin/uPelluxIntf.h"  // TQvTextKind

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// Where the model's clipboard operations read and write; the control gives the platform's,
// tests give their own.
class TQvEditClipboard {
public:
    virtual ~TQvEditClipboard() = default;
    virtual String Text() = 0;
    virtual void SetText(const String& Text) = 0;
    // Holds non-empty text (the Paste command is enabled by it).
    virtual bool HasText() { return !Text().empty(); }
};

// Keys the model acts on (virtual-key codes, as the platform's).
enum class TQvEditKey { Back, Delete, Home, End, Left, Right, Copy, Paste, Cut, SelectAll };

class TQvEditModel {
public:
    TQvEditModel() = default;

    // ---- text ----
    const String& Text() const { return FText; }
    int Length() const { return static_cast<int>(FText.size()); }
    // Rule 13: no effect when equal; else cut to MaxLength (never splitting a pair), passed
    // through the filter as a whole new text, caret and selection to 0, then Changed.
    void SetText(const String& Value);
    // Stores Value as it is (only clamping the caret and selection to it), without a
    // change: the case conversion after a CharCase change, a control's own display text.
    void ReplaceTextSilently(const String& Value);

    // ---- caret and selection ----
    int CaretPos() const { return FCaret; }
    // Rule 8: clamped, moved off the middle of a surrogate pair in the direction of the
    // move; with Extend the selection end the caret stood on follows it, else both ends
    // collapse onto it. CaretMoved follows (even when the position is the same).
    void SetCaretPos(int Value, bool Extend = false);
    int SelStart() const { return FSel1 < FSel2 ? FSel1 : FSel2; }
    int SelLength() const { return FSel1 < FSel2 ? FSel2 - FSel1 : FSel1 - FSel2; }
    int SelEnd() const { return SelStart() + SelLength(); }
    String SelText() const { return FText.substr(SelStart(), SelLength()); }
    // The two ends in the order they were made (the first is the anchor of a drag).
    int SelPoint1() const { return FSel1; }
    int SelPoint2() const { return FSel2; }
    // Both ends to Value (clamped, snapped to a character start); the caret stays.
    void SetSelStart(int Value);
    // Ignored while read-only; the end is SelStart + Value, within the text, never inside
    // a pair (a half selected pair is taken whole).
    void SetSelLength(int Value);
    // Selects the range [Start, Start + Len) and puts the caret at its end (a control's
    // own selection, the combo box's auto-completion): works while read-only too.
    void Select(int Start, int Len);
    void SelectAll();
    // The start of the character before Pos and the end of the one at Pos (a surrogate
    // pair is one character).
    int PrevCharPos(int Pos) const;
    int NextCharPos(int Pos) const;
    // Pos moved to the start of the character it falls in (Forward: to its end).
    int Snap(int Pos, bool Forward = false) const;

    // ---- editing ----
    // Rule 11 (SelText setter): ignored while read-only; the filtered Value replaces the
    // selection, or goes in at the caret; cut to the free room; caret after it; Changed
    // when something was removed or inserted. True when the text changed.
    bool SetSelText(const String& Value);
    // The same, whatever ReadOnly says (the control's own edits).
    bool ReplaceSelection(const String& Value);
    void ClearSelection() { SetSelText(String()); }
    // Rule 10 for one UTF-16 unit from a character message: a high half waits for its low
    // half, an unpaired half is dropped; below U+0020 or while read-only nothing happens.
    // A full text at MaxLength with nothing selected drops the character. True when the
    // text changed.
    bool TypeUnit(Char C);
    // Whether a character unit would be taken at all (not a control character, not
    // read-only, room or a selection): the control asks before its key-press event.
    bool AcceptsChar(Char C) const;
    // The high half waiting for its low half, 0 for none.
    Char PendingHigh() const { return FPendingHigh; }

    // Rule 12: the case conversion and, with ApplyKind, the kind's filter of Input when it
    // replaces the selection (Reference: the text it goes into, without the selection).
    // Numeric kinds give Input whole or nothing.
    String FilterInput(const String& Input, bool ApplyKind = true) const;
    // Whether Text is a partial number of the kind (tkNumInt, tkNumReal); true for others.
    bool PartialNumber(const String& Text) const;

    // ---- keys ----
    // Rule 9 (with the mends above): true when the key was one of the model's.
    bool Key(TQvEditKey K, bool Shift, bool Ctrl);

    // ---- clipboard ----
    TQvEditClipboard* Clipboard() const { return FClipboard; }
    void SetClipboard(TQvEditClipboard* Value) { FClipboard = Value; }
    // Copying is not disabled and something is selected.
    bool CanCopy() const { return !FDisableCopy && SelLength() > 0; }
    bool CanCut() const { return CanCopy() && !FReadOnly; }
    bool CanPaste() const;
    bool CanDelete() const { return !FReadOnly && SelLength() > 0; }
    void CopyToClipboard();
    void CutToClipboard();
    // The first line of the clipboard's text through SetSelText; nothing to insert and
    // nothing selected changes nothing.
    void PasteFromClipboard();
    // The first line of Text (split at CR, LF or CR LF).
    static String FirstLine(const String& Text);

    // ---- settings ----
    TQvTextKind TextKind() const { return FTextKind; }
    void SetTextKind(TQvTextKind Value) { FTextKind = Value; }
    TEditCharCase CharCase() const { return FCharCase; }
    // Converts the existing text at once (formerly at the next paint), silently.
    void SetCharCase(TEditCharCase Value);
    int MaxLength() const { return FMaxLength; }
    // Negative gives 0; a positive limit shorter than the text cuts it (never splitting a
    // pair) through SetText.
    void SetMaxLength(int Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool DisableCopy() const { return FDisableCopy; }
    void SetDisableCopy(bool Value) { FDisableCopy = Value; }
    Char DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(Char Value) { FDecimalSeparator = Value; }

    // ---- notification ----
    // After every edit of the text (last step of the operation: the handler may free the
    // model's owner).
    std::function<void()> OnChange;
    // After the caret was set (its blink phase restarts, the view scrolls to it).
    std::function<void()> OnCaretMoved;
    // After the selection changed without the caret moving.
    std::function<void()> OnSelectionChanged;

private:
    // Text cut to at most Room units, never ending on a high half.
    static String CutTo(const String& Text, int Room);
    String ConvertCase(const String& Input) const;
    void Clamp();
    static void Raise(const std::function<void()>& Event) {
        if (!Event) return;
        const std::function<void()> Copy = Event;
        Copy();
    }

    String FText;
    int FCaret = 0;
    int FSel1 = 0;
    int FSel2 = 0;
    Char FPendingHigh = 0;
    TQvTextKind FTextKind = tkAll;
    TEditCharCase FCharCase = ecNormal;
    int FMaxLength = 0;
    bool FReadOnly = false;
    bool FDisableCopy = false;
    Char FDecimalSeparator = u'.';
    TQvEditClipboard* FClipboard = nullptr;
};

inline bool QvIsHighSurrogate(Char C) {
    return C >= 0xD800 && C <= 0xDBFF;
}
inline bool QvIsLowSurrogate(Char C) {
    return C >= 0xDC00 && C <= 0xDFFF;
}
