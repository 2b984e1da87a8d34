// The editing rules of the skinned edit, without pixels or windows.

#include <gtest/gtest.h>

#include "controls/uQvEditModel.h"

namespace {

// Keeps the clipboard text in Value and counts each SetText call in Sets, so a test can tell that
// nothing was written even when Value already holds the expected text.
class FakeClipboard : public TQvEditClipboard {
public:
    String Text() override { return Value; }
    void SetText(const String& T) override {
        Value = T;
        ++Sets;
    }
    String Value;
    int Sets = 0;
};

// A U+1F600 (a surrogate pair).
const String Smile = u"\U0001F600";

// Each test gets a fresh model wired to the fake clipboard before any operation runs, with
// OnChange counted in Changes; tests set Changes back to 0 to count the calls of a single step.
class EditModel : public ::testing::Test {
protected:
    void SetUp() override {
        M.SetClipboard(&Clip);
        M.OnChange = [this] { ++Changes; };
    }
    // Feeds the model one UTF-16 code unit per call, so Smile arrives as two calls, high half then
    // low half, and the model must join them itself.
    void Type(const String& S) {
        for (Char C : S) M.TypeUnit(C);
    }
    // Caret and both ends inside the text and on character starts.
    void ExpectSound() const {
        // Snap(P) == P fails for a position between the two halves of a pair, such as position 2
        // in "a" + Smile.
        for (int P : {M.CaretPos(), M.SelPoint1(), M.SelPoint2()}) {
            EXPECT_GE(P, 0);
            EXPECT_LE(P, M.Length());
            EXPECT_EQ(M.Snap(P), P) << "a position inside a surrogate pair";
        }
    }
    TQvEditModel M;
    FakeClipboard Clip;
    int Changes = 0;
};

}  // namespace

// Each typed unit fires its own change, so "abc" gives 3; with the caret moved to 1, "X" lands
// between 'a' and 'b'.
TEST_F(EditModel, TypingInsertsAtTheCaretAndFiresOnChange) {
    Type(u"abc");
    EXPECT_EQ(M.Text(), u"abc");
    EXPECT_EQ(M.CaretPos(), 3);
    EXPECT_EQ(Changes, 3);
    M.SetCaretPos(1);
    Type(u"X");
    EXPECT_EQ(M.Text(), u"aXbc");
    EXPECT_EQ(M.CaretPos(), 2);
}

// Backspace (8) and carriage return (13) arrive as typed units here but insert nothing, and a
// read-only model takes no typing and fires no change.
TEST_F(EditModel, ControlCharactersAndReadOnlyTypeNothing) {
    M.TypeUnit(8);
    M.TypeUnit(13);
    EXPECT_EQ(M.Text(), u"");
    M.SetReadOnly(true);
    Type(u"a");
    EXPECT_EQ(M.Text(), u"");
    EXPECT_EQ(Changes, 0);
}

TEST_F(EditModel, TypingReplacesTheSelection) {
    M.SetText(u"hello world");
    M.SetCaretPos(0);
    // Setting the caret with the extend flag keeps the anchor at 0, so the selection runs 0..5.
    M.SetCaretPos(5, true);
    EXPECT_EQ(M.SelText(), u"hello");
    Type(u"J");
    EXPECT_EQ(M.Text(), u"J world");
    EXPECT_EQ(M.CaretPos(), 1);
    EXPECT_EQ(M.SelLength(), 0);
}

// Trace: after SetSelStart(2) the selection is empty, so "X" goes in at the caret (5), giving
// "abcdeXf" with the caret at 6. Then "bc" at 1..3 is replaced by "YZW", leaving the caret at 1 +
// 3 = 4.
TEST_F(EditModel, OneInsertionPointTheSelectionStartElseTheCaret) {
    M.SetText(u"abcdef");
    M.SetCaretPos(5);
    // The selection start moves both ends; the caret stays at 5.
    M.SetSelStart(2);
    EXPECT_EQ(M.CaretPos(), 5);
    // Nothing selected: the caret is the insertion point.
    M.SetSelText(u"X");
    EXPECT_EQ(M.Text(), u"abcdeXf");
    EXPECT_EQ(M.CaretPos(), 6);
    // Something selected: its start, whatever the caret.
    M.SetSelStart(1);
    M.SetSelLength(2);
    M.SetSelText(u"YZW");
    EXPECT_EQ(M.Text(), u"aYZWdeXf");
    EXPECT_EQ(M.CaretPos(), 4);
    ExpectSound();
}

// Trace: End puts the caret at 6, and two Shift+Left presses leave the anchor at 6 with the caret
// at 4. Shift+Right moves the caret to 5 ("f"). Shift+Home moves it to 0 with the anchor still at
// 6. A plain Right then drops the selection and steps from 0 to 1.
TEST_F(EditModel, HomeEndAndArrowsExtendWithShift) {
    M.SetText(u"abcdef");
    M.Key(TQvEditKey::End, false, false);
    EXPECT_EQ(M.CaretPos(), 6);
    M.Key(TQvEditKey::Left, true, false);
    M.Key(TQvEditKey::Left, true, false);
    EXPECT_EQ(M.SelStart(), 4);
    EXPECT_EQ(M.SelLength(), 2);
    M.Key(TQvEditKey::Right, true, false);
    EXPECT_EQ(M.SelText(), u"f");
    M.Key(TQvEditKey::Home, true, false);
    EXPECT_EQ(M.SelText(), u"abcdef") << "the anchor stays where the selection began";
    M.Key(TQvEditKey::Right, false, false);
    EXPECT_EQ(M.SelLength(), 0);
    EXPECT_EQ(M.CaretPos(), 1);
}

// In "one two" the space is unit 3 and "two" starts at 4, so a word move to the right from 0 stops
// at 4, and Shift+Ctrl+Right from 4 selects up to 7.
TEST_F(EditModel, WordMoves) {
    M.SetText(u"one two");
    M.Key(TQvEditKey::End, false, false);
    // Ctrl+Left from the end stops after the space, before the second word.
    M.Key(TQvEditKey::Left, false, true);
    EXPECT_EQ(M.CaretPos(), 4);
    M.Key(TQvEditKey::Left, false, true);
    EXPECT_EQ(M.CaretPos(), 0);
    M.Key(TQvEditKey::Right, false, true);
    EXPECT_EQ(M.CaretPos(), 4);
    M.Key(TQvEditKey::Right, true, true);
    EXPECT_EQ(M.CaretPos(), 7);
    EXPECT_EQ(M.SelText(), u"two");
}

// After "abcX" the caret is at 4, so two Shift+Left presses select units 2..4.
TEST_F(EditModel, ShiftExtensionWhileTyping) {
    M.SetText(u"abcd");
    M.Key(TQvEditKey::End, false, false);
    M.Key(TQvEditKey::Left, true, false);
    Type(u"X");
    EXPECT_EQ(M.Text(), u"abcX");
    // Shift held while typing extends nothing: typing collapses the selection.
    EXPECT_EQ(M.SelLength(), 0);
    M.Key(TQvEditKey::Left, true, false);
    M.Key(TQvEditKey::Left, true, false);
    EXPECT_EQ(M.SelText(), u"cX");
}

// Units are a(0), high(1), low(2), b(3). From 1, Right goes to 3, and Backspace from 3 removes
// units 1..2. SetText puts the caret at 0, so SetCaretPos(2) moves forward to 3, and from 3 it
// moves back to 1.
TEST_F(EditModel, SurrogatePairIsOneCharacter) {
    M.SetText(u"a" + Smile + u"b");
    M.Key(TQvEditKey::Home, false, false);
    M.Key(TQvEditKey::Right, false, false);
    EXPECT_EQ(M.CaretPos(), 1);
    M.Key(TQvEditKey::Right, false, false);
    EXPECT_EQ(M.CaretPos(), 3) << "one arrow press skips the pair";
    M.Key(TQvEditKey::Back, false, false);
    EXPECT_EQ(M.Text(), u"ab") << "one Backspace deletes the pair";
    EXPECT_EQ(M.CaretPos(), 1);
    M.SetText(Smile + u"x");
    M.Key(TQvEditKey::Delete, false, false);
    EXPECT_EQ(M.Text(), u"x");
    // A caret set inside a pair moves off it in the direction of the move.
    M.SetText(u"a" + Smile);
    M.SetCaretPos(2);
    EXPECT_EQ(M.CaretPos(), 3);
    M.SetCaretPos(2);
    EXPECT_EQ(M.CaretPos(), 1);
    M.SetSelStart(2);
    ExpectSound();
}

// The caret at 4 sits just after the pair at 2..3, so Shift+Backspace removes both units and
// leaves the caret at 2; Shift+Delete then removes the 'c' at 2.
TEST_F(EditModel, ShiftBackspaceAndShiftDeleteCollapseTheSelection) {
    M.SetText(u"ab" + Smile + u"cd");
    M.SetCaretPos(4);
    M.Key(TQvEditKey::Back, true, false);
    EXPECT_EQ(M.Text(), u"abcd");
    EXPECT_EQ(M.SelLength(), 0);
    EXPECT_EQ(M.CaretPos(), 2);
    ExpectSound();
    M.Key(TQvEditKey::Delete, true, false);
    EXPECT_EQ(M.Text(), u"abd");
    EXPECT_EQ(M.SelLength(), 0);
    ExpectSound();
}

// With the caret at the end (4), Select All anchors at 0, and Shift+Left skips the whole pair to
// 2. With the caret at 0, the anchor becomes 4, so Shift+Right gives 1..4.
TEST_F(EditModel, SelectAllThenShiftLeftStaysSound) {
    M.SetText(u"ab" + Smile);
    M.Key(TQvEditKey::End, false, false);
    M.SelectAll();
    M.Key(TQvEditKey::Left, true, false);
    EXPECT_EQ(M.SelText(), u"ab");
    ExpectSound();
    // Caret at 0 under a Select All: the anchor is the far end.
    M.Key(TQvEditKey::Home, false, false);
    M.SelectAll();
    M.Key(TQvEditKey::Right, true, false);
    EXPECT_EQ(M.SelStart(), 1);
    EXPECT_EQ(M.SelEnd(), 4);
    ExpectSound();
}

// The complete pair fires one change, not two. A low half with no high half before it is dropped,
// and so is a high half followed by 'x' instead of its low half.
TEST_F(EditModel, SupplementaryCharacterTypedAsTwoUnits) {
    Type(Smile);
    EXPECT_EQ(M.Text(), Smile);
    EXPECT_EQ(Changes, 1);
    // An unpaired half is dropped, high or low.
    M.TypeUnit(Smile[1]);
    M.TypeUnit(Smile[0]);
    M.TypeUnit(u'x');
    EXPECT_EQ(M.Text(), Smile + u"x");
    ExpectSound();
}

// Trace: the limit is 3, so 'd' is dropped. Replacing a selected unit still fits in 3. SetText
// cuts "uvwxyz" to "uvw". A limit of 0 leaves the text as it is, and a negative limit is stored as
// 0.
TEST_F(EditModel, MaxLengthDropsTypingUnlessSelected) {
    M.SetMaxLength(3);
    Type(u"abcd");
    EXPECT_EQ(M.Text(), u"abc");
    M.SetSelStart(1);
    M.SetSelLength(1);
    Type(u"X");
    EXPECT_EQ(M.Text(), u"aXc");
    M.SetText(u"uvwxyz");
    EXPECT_EQ(M.Text(), u"uvw");
    M.SetMaxLength(0);
    EXPECT_EQ(M.Text(), u"uvw");
    M.SetMaxLength(-5);
    EXPECT_EQ(M.MaxLength(), 0);
}

// There is room for 5 - 3 = 2 units, so only "12" goes in at the caret, which ends at 2.
TEST_F(EditModel, PasteIsCutToTheFreeRoomNeverDeletingExistingText) {
    M.SetMaxLength(5);
    M.SetText(u"abc");
    M.Key(TQvEditKey::Home, false, false);
    Clip.Value = u"12345";
    M.PasteFromClipboard();
    EXPECT_EQ(M.Text(), u"12abc");
    EXPECT_EQ(M.CaretPos(), 2);
}

// Trace: cutting "a" + Smile to 2 units would end inside the pair, so only "a" is kept. Lowering
// the limit from 4 to 3 drops the whole pair from "ab" + Smile. With one unit of room, a pair
// cannot go in whether pasted or typed, but 'c' can.
TEST_F(EditModel, NoCutSplitsASurrogatePair) {
    M.SetMaxLength(2);
    M.SetText(u"a" + Smile);
    EXPECT_EQ(M.Text(), u"a");
    M.SetMaxLength(4);
    M.SetText(u"ab" + Smile);
    M.SetMaxLength(3);
    EXPECT_EQ(M.Text(), u"ab");
    M.Key(TQvEditKey::End, false, false);
    Clip.Value = Smile;
    M.PasteFromClipboard();
    EXPECT_EQ(M.Text(), u"ab") << "one unit of room takes no pair";
    Type(Smile);
    EXPECT_EQ(M.Text(), u"ab");
    Type(u"c");
    EXPECT_EQ(M.Text(), u"abc");
    ExpectSound();
}

// A paste keeps only the text before the first CR or LF, whether the break is "\r\n", "\n" or
// "\r".
TEST_F(EditModel, PasteTakesTheFirstLine) {
    Clip.Value = u"first\r\nsecond";
    M.PasteFromClipboard();
    EXPECT_EQ(M.Text(), u"first");
    Clip.Value = u"x\ny";
    M.PasteFromClipboard();
    EXPECT_EQ(M.Text(), u"firstx");
    Clip.Value = u"z\rw";
    M.PasteFromClipboard();
    EXPECT_EQ(M.Text(), u"firstxz");
}

// Cut and ClearSelection with nothing selected, and a paste of empty text, must neither fire
// OnChange nor write the clipboard.
TEST_F(EditModel, CutClearAndPasteWithNothingToDoFireNoChange) {
    M.SetText(u"abc");
    Changes = 0;
    M.CutToClipboard();
    M.ClearSelection();
    Clip.Value.clear();
    M.PasteFromClipboard();
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Clip.Sets, 0);
    M.SelectAll();
    M.CutToClipboard();
    EXPECT_EQ(Clip.Value, u"abc");
    EXPECT_EQ(M.Text(), u"");
    EXPECT_EQ(Changes, 1);
}

// The Copy and Cut keys are sent with Ctrl held, yet nothing reaches the clipboard and the text
// stays.
TEST_F(EditModel, CopyDisabledNeitherCopiesNorCuts) {
    M.SetText(u"secret");
    M.SetDisableCopy(true);
    M.SelectAll();
    M.Key(TQvEditKey::Copy, false, true);
    M.Key(TQvEditKey::Cut, false, true);
    EXPECT_EQ(Clip.Sets, 0);
    EXPECT_EQ(M.Text(), u"secret");
    EXPECT_FALSE(M.CanCopy());
    EXPECT_FALSE(M.CanCut());
}

// CanPaste follows whether the clipboard holds text. Read-only leaves only copying possible.
TEST_F(EditModel, CommandStates) {
    EXPECT_FALSE(M.CanCopy());
    EXPECT_FALSE(M.CanCut());
    EXPECT_FALSE(M.CanPaste());
    EXPECT_FALSE(M.CanDelete());
    Clip.Value = u"x";
    EXPECT_TRUE(M.CanPaste());
    M.SetText(u"ab");
    M.SelectAll();
    EXPECT_TRUE(M.CanCopy());
    EXPECT_TRUE(M.CanCut());
    EXPECT_TRUE(M.CanDelete());
    M.SetReadOnly(true);
    EXPECT_TRUE(M.CanCopy());
    EXPECT_FALSE(M.CanCut());
    EXPECT_FALSE(M.CanPaste());
    EXPECT_FALSE(M.CanDelete());
}

// Read-only Select All selects nothing, but an extending SetCaretPos still selects, and Backspace
// and paste change nothing.
TEST_F(EditModel, ReadOnlySelectsAllNothingButCopiesADraggedSelection) {
    M.SetText(u"abc");
    M.SetReadOnly(true);
    M.SelectAll();
    EXPECT_EQ(M.SelLength(), 0);
    // A drag extends through the caret, which read-only allows.
    M.SetCaretPos(0);
    M.SetCaretPos(2, true);
    EXPECT_EQ(M.SelText(), u"ab");
    M.CopyToClipboard();
    EXPECT_EQ(Clip.Value, u"ab");
    M.Key(TQvEditKey::Back, false, false);
    M.PasteFromClipboard();
    EXPECT_EQ(M.Text(), u"abc");
}

// A minus is accepted only at position 0 and only once. A paste is taken whole or not at all:
// "12ab" is refused outright rather than cut down to "12", while "345" passes.
TEST_F(EditModel, IntegerKind) {
    M.SetTextKind(tkNumInt);
    Type(u"-");
    EXPECT_EQ(M.Text(), u"-");
    Type(u"-");
    EXPECT_EQ(M.Text(), u"-") << "a second minus";
    Type(u"12");
    M.SetCaretPos(2);
    Type(u"-");
    EXPECT_EQ(M.Text(), u"-12") << "a minus past position 0";
    Type(u"a");
    EXPECT_EQ(M.Text(), u"-12");
    M.Key(TQvEditKey::End, false, false);
    for (const String P : {u"ab", u"12ab", u"12345-6789", u"1.5", u"1e5"}) {
        Clip.Value = P;
        M.PasteFromClipboard();
        EXPECT_EQ(M.Text(), u"-12") << StringToUtf8(P);
    }
    Clip.Value = u"345";
    M.PasteFromClipboard();
    EXPECT_EQ(M.Text(), u"-12345");
}

// At most one separator is allowed. At the end of "1.2", ".5" and "1.2.3" add a second one, "1e5"
// has a letter, and "-3" puts a minus past 0, so all are refused.
TEST_F(EditModel, RealKind) {
    M.SetTextKind(tkNumReal);
    Type(u"1.5");
    EXPECT_EQ(M.Text(), u"1.5");
    M.SetCaretPos(0);
    Type(u".");
    EXPECT_EQ(M.Text(), u"1.5") << "a second separator anywhere";
    M.SetText(u"1.2");
    M.Key(TQvEditKey::End, false, false);
    for (const String P : {u".5", u"1.2.3", u"1e5", u"-3"}) {
        Clip.Value = P;
        M.PasteFromClipboard();
        EXPECT_EQ(M.Text(), u"1.2") << StringToUtf8(P);
    }
    // A lone minus and a lone separator stay allowed.
    M.SetText(u"");
    Type(u".");
    EXPECT_EQ(M.Text(), u".");
    M.SetText(u"");
    Type(u"-.5");
    EXPECT_EQ(M.Text(), u"-.5");
    // Replacing the separator with another is fine.
    M.SetText(u"1.5");
    M.SetSelStart(1);
    M.SetSelLength(1);
    // The selected '.' is removed as the new one goes in, so the text still holds only one
    // separator and the typing is accepted.
    Type(u".");
    EXPECT_EQ(M.Text(), u"1.5");
}

// tkEN keeps only letters. tkENandNum also keeps digits, '-' and '.', but drops '_' and '!'.
TEST_F(EditModel, LetterKinds) {
    M.SetTextKind(tkEN);
    Type(u"a1-b.C");
    EXPECT_EQ(M.Text(), u"abC");
    M.SetText(u"");
    M.SetTextKind(tkENandNum);
    Type(u"a1-b.C_!");
    EXPECT_EQ(M.Text(), u"a1-b.C");
}

// A text that fails the kind is refused as a whole, giving empty text rather than "12".
TEST_F(EditModel, TextSetterFiltersTheWholeText) {
    M.SetTextKind(tkNumInt);
    M.SetText(u"12x");
    EXPECT_EQ(M.Text(), u"");
    M.SetText(u"-42");
    EXPECT_EQ(M.Text(), u"-42");
    EXPECT_EQ(M.CaretPos(), 0);
}

// Changing the case setting converts the text already there; ecNormal leaves it as it is and takes
// new typing unchanged.
TEST_F(EditModel, CharCase) {
    M.SetCharCase(ecUpperCase);
    Type(u"abc");
    EXPECT_EQ(M.Text(), u"ABC");
    M.SetCharCase(ecLowerCase);
    EXPECT_EQ(M.Text(), u"abc");
    Changes = 0;
    M.SetCharCase(ecNormal);
    Type(u"D");
    EXPECT_EQ(M.Text(), u"abcD");
}

// SetText puts the caret at 0, drops the selection and fires one change; setting the same text
// again fires none.
TEST_F(EditModel, TextSetterResetsCaretAndSelection) {
    M.SetText(u"abc");
    M.Key(TQvEditKey::End, false, false);
    M.SelectAll();
    Changes = 0;
    M.SetText(u"xyz1");
    EXPECT_EQ(M.CaretPos(), 0);
    EXPECT_EQ(M.SelLength(), 0);
    EXPECT_EQ(Changes, 1);
    M.SetText(u"xyz1");
    EXPECT_EQ(Changes, 1) << "an equal text changes nothing";
}

// Trace: from start 2 in "abcd", a length of 10 clamps to 2, -3 clamps to 0, and a start of 99
// clamps to 4. A length of 2 from 0 in "a" + Smile would end inside the pair, so it grows to 3.
TEST_F(EditModel, SelLengthClampsToTheText) {
    M.SetText(u"abcd");
    M.SetSelStart(2);
    M.SetSelLength(10);
    EXPECT_EQ(M.SelLength(), 2);
    M.SetSelLength(-3);
    EXPECT_EQ(M.SelLength(), 0);
    M.SetSelStart(99);
    EXPECT_EQ(M.SelStart(), 4);
    M.SetText(u"a" + Smile);
    M.SetSelStart(0);
    M.SetSelLength(2);
    EXPECT_EQ(M.SelText(), u"a" + Smile) << "a half selected pair is taken whole";
}

TEST_F(EditModel, EveryOperationKeepsThePositionsSound) {
    // A fixed pseudo-random walk over keys, characters and setters.
    const String Units[] = {u"a", u" ", Smile, u"-", u"1", u"."};
    // The fixed seed makes the walk the same on every run; each step yields a 15-bit value.
    uint32_t S = 12345;
    auto Next = [&S] {
        S = S * 1103515245u + 12345u;
        return (S >> 16) & 0x7FFF;
    };
    M.SetMaxLength(12);
    for (int I = 0; I < 4000; ++I) {
        const uint32_t R = Next();
        // Bits 0 and 1 pick Shift and Ctrl, bits 2 and up pick one of nine operations, and bits 6
        // and up pick its argument.
        const bool Shift = R & 1, Ctrl = (R >> 1) & 1;
        switch ((R >> 2) % 9) {
            case 0:
                Type(Units[(R >> 6) % 6]);
                break;
            case 1:
                // Picks from the first six TQvEditKey values.
                M.Key(static_cast<TQvEditKey>((R >> 6) % 6), Shift, Ctrl);
                break;
            case 2:
                // Positions run from -2 to 13, so they can fall before the text, past the limit of
                // 12, and inside pairs.
                M.SetCaretPos(static_cast<int>((R >> 6) % 16) - 2, Shift);
                break;
            case 3:
                M.SetSelStart(static_cast<int>((R >> 6) % 16) - 2);
                break;
            case 4:
                M.SetSelLength(static_cast<int>((R >> 6) % 16) - 2);
                break;
            case 5:
                Clip.Value = Units[(R >> 6) % 6] + Units[(R >> 9) % 6] + Smile;
                M.PasteFromClipboard();
                break;
            case 6:
                // Limits run from 0 to 13, and 0 lifts the limit.
                M.SetMaxLength(static_cast<int>((R >> 6) % 14));
                break;
            case 7:
                M.SelectAll();
                break;
            default:
                // Picks from the first five TQvTextKind values.
                M.SetTextKind(static_cast<TQvTextKind>((R >> 6) % 5));
                break;
        }
        ExpectSound();
        // The length check runs only while a limit is set, since 0 means no limit.
        if (M.MaxLength() > 0) {
            EXPECT_LE(M.Length(), M.MaxLength());
        }
        // Stops at the first failure, so one fault is not reported once for every remaining step.
        if (HasFailure()) return;
    }
}
