// The skinned edit on the headless backend: typing, keys, the clipboard, the
// window-text messages, the context menu, the placeholder and caret pixels, the input
// method; its items and balloon tips.

#include <gtest/gtest.h>

#include "controls/uPelluxEdit.h"
#include "controls/uPelluxTree.h"
#include "draw/uQvColor32.h"
#include "framework/uQvFormReader.h"
#include "framework/uQvFormWriter.h"
#include "framework/uQvMenus.h"
#include "pellux_fixture.h"
#include "platform/uQvClipboard.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {

// One code point outside the Basic Multilingual Plane, so this UTF-16 String holds it as two
// units, a surrogate pair. Smile[0] is the high surrogate.
const String Smile = u"\U0001F600";

class EditTest : public PelluxTest {
protected:
    // The default edit is 200 x 26. Every OnChange it fires adds to Changes.
    TPelluxEdit* MakeEdit(TRect R = Rect(20, 20, 220, 46)) {
        auto* E = Place<TPelluxEdit>(R);
        E->OnChange = [this](TObject*) { ++Changes; };
        return E;
    }
    // Clicks a client point of the edit (which takes the focus).
    void ClickAt(TControl* C, int X, int Y) {
        const TPoint S = C->ClientToScreen(TPoint{X, Y});
        Headless->Click(S.X, S.Y);
        RunScript();
    }
    // The modifiers go down before the key and come up after it, so the key is seen with them
    // held.
    void Keys(std::initializer_list<int> Down, int Key) {
        for (int K : Down) Headless->KeyDown(K);
        Headless->Key(Key);
        for (int K : Down) Headless->KeyUp(K);
        RunScript();
    }
    void TypeText(const String& T) {
        Headless->Text(T);
        RunScript();
    }
    // Pixels of column X in rows [Y0, Y1) that are dark (the caret, text).
    int DarkIn(TControl* C, int X0, int X1, int Y0, int Y1) {
        // Counts the pixels in [X0, X1) x [Y0, Y1) whose red, green and blue are all below 0x90;
        // alpha is ignored. Disabled text in 0xCCCCCC therefore never counts.
        int N = 0;
        for (int Y = Y0; Y < Y1; ++Y)
            for (int X = X0; X < X1; ++X) {
                const uint32_t P = At(C, X, Y);
                if (((P >> 16) & 0xFF) < 0x90 && ((P >> 8) & 0xFF) < 0x90 && (P & 0xFF) < 0x90) ++N;
            }
        return N;
    }
    // Counts OnChange calls from edits made by MakeEdit. A test that replaces OnChange stops the
    // counting for that edit.
    int Changes = 0;
};

}  // namespace

TEST_F(EditTest, Defaults) {
    auto* E = MakeEdit();
    EXPECT_EQ(E->Text(), u"");
    EXPECT_TRUE(E->AutoSelect());
    EXPECT_TRUE(E->TabStop());
    // The space is the inset between the border and the text, 4 pixels on the left and 6 on top.
    EXPECT_EQ(E->Space()->Left(), 4);
    EXPECT_EQ(E->Space()->Top(), 6);
    EXPECT_EQ(E->Cursor(), crIBeam);
    // The edit asks for arrows and characters but not tabs, so Tab still moves the focus (as the
    // tabbing test relies on).
    EXPECT_EQ(E->Perform(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
    auto* Fresh = new TPelluxEdit(Form);
    // An edit created directly, without bounds, is 120 x 26.
    EXPECT_EQ(Fresh->Width(), 120);
    EXPECT_EQ(Fresh->Height(), 26);
    delete Fresh;
}

TEST_F(EditTest, HotBorderUnderThePointerAndWhileFocused) {
    auto* E = MakeEdit();
    auto Blue = [&] {
        // The pixel at (0, 13) is on the left border halfway down the 26-pixel height. The border
        // counts as blue when its blue channel exceeds its red by more than 40.
        const uint32_t P = At(E, 0, 13);
        return (P & 0xFF) > ((P >> 16) & 0xFF) + 40;
    };
    EXPECT_FALSE(Blue());
    MoveTo(E, 30, 10);
    EXPECT_TRUE(Blue());
    // Moving the pointer onto the form drops the hot border while the edit is not focused.
    MoveTo(Form, 390, 290);
    EXPECT_FALSE(Blue());
    E->SetFocus();
    ProcessMessages();
    EXPECT_TRUE(Blue());
}

TEST_F(EditTest, StoredLayoutsKeepTheEditAndItsItems) {
    auto* E = MakeEdit();
    E->SetText(u"42");
    E->SetTextKind(tkNumInt);
    E->SetMaxLength(6);
    E->SetTextHint(u"数量");
    E->SetReadOnly(true);
    E->Space()->SetLeft(9);
    TQvEditItem* I = E->EdItems()->Add();
    I->SetImage(u"PelluxSpin_normal_up");
    I->SetImageHot(u"PelluxSpin_highlight_up");
    I->Pos()->SetAlign(agRight);
    I->Pos()->SetX(24);
    I->SetHint(u"加一");
    // The whole edit, including its item collection, goes through the text layout and back into a
    // fresh edit with no owner.
    const String Text = WriteComponentText(E);
    TPelluxEdit Back(nullptr);
    ReadComponentText(&Back, Text);
    EXPECT_EQ(Back.Text(), u"42");
    EXPECT_EQ(Back.TextKind(), tkNumInt);
    EXPECT_EQ(Back.MaxLength(), 6);
    EXPECT_EQ(Back.TextHint(), u"数量");
    EXPECT_TRUE(Back.ReadOnly());
    EXPECT_EQ(Back.Space()->Left(), 9);
    ASSERT_EQ(Back.EdItems()->Count(), 1);
    EXPECT_EQ(Back.EdItems()->Items(0)->ImageHot(), u"PelluxSpin_highlight_up");
    EXPECT_EQ(Back.EdItems()->Items(0)->Pos()->Align(), agRight);
    EXPECT_EQ(Back.EdItems()->Items(0)->Pos()->X(), 24);
    EXPECT_EQ(Back.EdItems()->Items(0)->Hint(), u"加一");
}

TEST_F(EditTest, TypingReachesTheEditAndFiresOnChange) {
    auto* E = MakeEdit();
    ClickAt(E, 10, 10);
    EXPECT_TRUE(E->Focused());
    TypeText(u"hello");
    EXPECT_EQ(E->Text(), u"hello");
    // Each typed character fires one change: 5 for "hello".
    EXPECT_EQ(Changes, 5);
    Keys({VK_SHIFT}, VK_LEFT);
    Keys({VK_SHIFT}, VK_LEFT);
    // Two Shift+Left presses from the end select the last two characters.
    EXPECT_EQ(E->SelText(), u"lo");
    TypeText(u"p");
    // Typing replaces the selection: "hel" + "p".
    EXPECT_EQ(E->Text(), u"help");
    Keys({VK_CONTROL}, VK_LEFT);
    // "help" is one word, so Ctrl+Left goes to position 0.
    EXPECT_EQ(E->CursorPos(), 0);
    Keys({}, VK_END);
    Keys({}, VK_BACK);
    EXPECT_EQ(E->Text(), u"hel");
}

TEST_F(EditTest, TabbingInSelectsAllAndLeavingClearsTheSelection) {
    auto* A = MakeEdit();
    auto* B = MakeEdit(Rect(20, 60, 220, 86));
    B->SetText(u"second");
    A->SetFocus();
    ProcessMessages();
    Keys({}, VK_TAB);
    ASSERT_TRUE(B->Focused());
    // Tabbing in with AutoSelect on selects all 6 characters.
    EXPECT_EQ(B->SelLength(), 6);
    Keys({VK_SHIFT}, VK_TAB);
    EXPECT_TRUE(A->Focused());
    // Leaving the edit clears its selection.
    EXPECT_EQ(B->SelLength(), 0);
    // Without AutoSelect the selection is cleared on entry too.
    B->SetAutoSelect(false);
    Keys({}, VK_TAB);
    EXPECT_EQ(B->SelLength(), 0);
}

TEST_F(EditTest, SupplementaryCharacterTypedAsTwoMessages) {
    auto* E = MakeEdit();
    ClickAt(E, 10, 10);
    TypeText(u"a" + Smile + u"b");
    EXPECT_EQ(E->Text(), u"a" + Smile + u"b");
    Keys({}, VK_LEFT);
    Keys({}, VK_LEFT);
    // The text is 4 UTF-16 units: a, the pair, b. The first Left steps over b to 3. The second
    // steps over both halves of the pair to 1.
    EXPECT_EQ(E->CursorPos(), 1);
    // Half a pair alone is dropped.
    E->Perform(WM_CHAR, Smile[0]);
    E->Perform(WM_CHAR, u'x');
    // The lone high surrogate is dropped, and 'x' goes in at position 1.
    EXPECT_EQ(E->Text(), u"ax" + Smile + u"b");
}

TEST_F(EditTest, ClipboardKeys) {
    auto* E = MakeEdit();
    ClickAt(E, 10, 10);
    TypeText(u"copy me");
    Keys({VK_CONTROL}, 'A');
    Keys({VK_CONTROL}, 'C');
    EXPECT_EQ(Headless->ClipboardText(), u"copy me");
    Keys({}, VK_END);
    Headless->ExternalCopy(u" 中文\r\nsecond line");
    RunScript();
    Keys({VK_CONTROL}, 'V');
    // The pasted text stops at the line break, so only " 中文" is appended at the end.
    EXPECT_EQ(E->Text(), u"copy me 中文");
    Keys({VK_CONTROL}, 'A');
    Keys({VK_CONTROL}, 'X');
    EXPECT_EQ(E->Text(), u"");
    EXPECT_EQ(Headless->ClipboardText(), u"copy me 中文");
    // Cut and paste with nothing to do fire nothing.
    const int Before = Changes;
    Keys({VK_CONTROL}, 'X');
    Headless->ExternalCopy(u"");
    RunScript();
    Keys({VK_CONTROL}, 'V');
    // Cutting from an empty text and pasting an empty clipboard both leave Changes unchanged.
    EXPECT_EQ(Changes, Before);
}

TEST_F(EditTest, WindowTextMessages) {
    auto* E = MakeEdit();
    const HWND H = E->Handle();
    SendMessage(H, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"abcdef"));
    EXPECT_EQ(E->Text(), u"abcdef");
    EXPECT_EQ(SendMessage(H, WM_GETTEXTLENGTH, 0, 0), 6);
    Char Buf[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    // With room for 4 units, 3 characters and a terminator are written and 3 is returned.
    EXPECT_EQ(SendMessage(H, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(Buf)), 3);
    EXPECT_EQ(String(Buf), u"abc");
    // No room, a negative size or no buffer: nothing written, 0.
    Buf[0] = u'#';
    EXPECT_EQ(SendMessage(H, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(Buf)), 0);
    // -3 as a WPARAM is a very large unsigned size. The call still writes nothing and returns 0.
    EXPECT_EQ(SendMessage(H, WM_GETTEXT, static_cast<WPARAM>(-3), reinterpret_cast<LPARAM>(Buf)), 0);
    EXPECT_EQ(Buf[0], u'#');
    EXPECT_EQ(SendMessage(H, WM_GETTEXT, 10, 0), 0);
    // No text sets "".
    SendMessage(H, WM_SETTEXT, 0, 0);
    EXPECT_EQ(E->Text(), u"");
    // Blocked: nothing is set, the length is 0 and the text read is empty.
    E->SetText(u"secret");
    E->SetBlockWinMsg(true);
    SendMessage(H, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"other"));
    EXPECT_EQ(E->Text(), u"secret");
    EXPECT_EQ(SendMessage(H, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(SendMessage(H, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(Buf)), 0);
    // While blocked, WM_GETTEXT returns 0 but writes a terminator at Buf[0].
    EXPECT_EQ(Buf[0], 0);
}

TEST_F(EditTest, GetSelTextBufWritesSizeMinusOneAndATerminator) {
    auto* E = MakeEdit();
    E->SetText(u"abcdef");
    E->SetSelStart(1);
    E->SetSelLength(4);
    Char Buf[4];
    // The selection is "bcde" (start 1, length 4). With size 4 only 3 units fit before the
    // terminator, so "bcd" is written and 3 is returned.
    EXPECT_EQ(E->GetSelTextBuf(Buf, 4), 3);
    EXPECT_EQ(String(Buf), u"bcd");
    EXPECT_EQ(E->GetSelTextBuf(Buf, 0), 0);
    EXPECT_EQ(E->GetSelTextBuf(nullptr, 4), 0);
}

TEST_F(EditTest, ContextMenuFollowsTheLocaleAndTheState) {
    auto* E = MakeEdit();
    // 1033 is the Windows LCID for US English and 2052 for Simplified Chinese. The menu is rebuilt
    // in the current one at each PrepareContextMenu.
    Headless->SetSystemLCID(1033);
    E->PrepareContextMenu();
    TMenuItem* Items = E->DefaultPopupMenu()->Items();
    ASSERT_EQ(Items->Count(), 6);
    const char16_t* En[] = {u"Cut", u"Copy", u"Paste", u"Delete", u"-", u"Select All"};
    for (int I = 0; I < 6; ++I) EXPECT_EQ(Items->Items(I)->Caption(), En[I]);
    // With no text and no selection, every item is disabled, the separator included.
    for (int I = 0; I < 6; ++I) EXPECT_FALSE(Items->Items(I)->Enabled()) << I;
    E->SetText(u"text");
    E->SelectAll();
    Headless->SetClipboardText(u"clip");
    Headless->SetSystemLCID(2052);
    E->PrepareContextMenu();
    Items = E->DefaultPopupMenu()->Items();
    const char16_t* Zh[] = {u"剪切", u"复制", u"粘贴", u"删除", u"-", u"全选"};
    for (int I = 0; I < 6; ++I) EXPECT_EQ(Items->Items(I)->Caption(), Zh[I]);
    EXPECT_TRUE(Items->Items(0)->Enabled());
    EXPECT_TRUE(Items->Items(1)->Enabled());
    EXPECT_TRUE(Items->Items(2)->Enabled());
    EXPECT_TRUE(Items->Items(3)->Enabled());
    EXPECT_FALSE(Items->Items(4)->Enabled());
    // With all the text selected and text on the clipboard, every item but the separator is
    // enabled.
    EXPECT_TRUE(Items->Items(5)->Enabled());
    E->SetReadOnly(true);
    E->PrepareContextMenu();
    Items = E->DefaultPopupMenu()->Items();
    EXPECT_FALSE(Items->Items(0)->Enabled());
    // Read-only leaves Copy enabled and disables Cut, Paste and Delete.
    EXPECT_TRUE(Items->Items(1)->Enabled());
    EXPECT_FALSE(Items->Items(2)->Enabled());
    EXPECT_FALSE(Items->Items(3)->Enabled());
    // The items act through their tags.
    E->SetReadOnly(false);
    E->PrepareContextMenu();
    Items = E->DefaultPopupMenu()->Items();
    // Item 3 is Delete. With the whole text still selected, it empties the text.
    Items->Items(3)->Click();
    EXPECT_EQ(E->Text(), u"");
}

TEST_F(EditTest, PlaceholderShowsUntilFocusedOrFilled) {
    auto* E = MakeEdit();
    E->SetTextHint(u"Search here");
    ProcessMessages();
    const int Top = E->TextTop();
    // The placeholder is drawn while the edit has no focus and no text: more than 10 pixels in a
    // 60 x 14 box at the text origin are dark or not white.
    EXPECT_GT(
        DarkIn(E, E->TextLeft(), E->TextLeft() + 60, Top, Top + 14) +
            [&] {
                // The placeholder is light grey: count pixels that are not white.
                int N = 0;
                for (int Y = Top; Y < Top + 14; ++Y)
                    for (int X = E->TextLeft(); X < E->TextLeft() + 60; ++X)
                        if ((At(E, X, Y) & 0xFFFFFF) != 0xFFFFFF) ++N;
                return N;
            }(),
        10);
    auto NonWhite = [&] {
        int N = 0;
        // Starts 2 pixels in from the text origin.
        for (int Y = Top; Y < Top + 14; ++Y)
            for (int X = E->TextLeft() + 2; X < E->TextLeft() + 60; ++X)
                if ((At(E, X, Y) & 0xFFFFFF) != 0xFFFFFF) ++N;
        return N;
    };
    EXPECT_GT(NonWhite(), 10);
    ClickAt(E, 10, 10);
    // Past the first 500 ms blink, so the caret is hidden when the box is counted.
    Wait(600);  // the caret off
    EXPECT_EQ(NonWhite(), 0) << "the placeholder goes on focus";
    E->SetTextHintHideInKey(true);
    ProcessMessages();
    EXPECT_GT(NonWhite(), 10) << "TextHintHideInKey keeps it";
    E->SetText(u"x");
    ProcessMessages();
    // With text the placeholder is gone, and the single glyph leaves fewer than 40 non-white
    // pixels.
    EXPECT_LT(NonWhite(), 40);
}

TEST_F(EditTest, CaretBlinksEvery500ms) {
    auto* E = MakeEdit();
    ClickAt(E, 10, 10);
    TypeText(u"ab");
    ProcessMessages();
    const int X = E->CursorXPos();
    const int Top = E->TextTop();
    EXPECT_TRUE(E->CursorShowing());
    // The caret column, 12 pixels down from the text top, holds more than 6 dark pixels while
    // shown.
    EXPECT_GT(DarkIn(E, X, X + 1, Top, Top + 12), 6);
    Wait(500);
    EXPECT_FALSE(E->CursorShowing());
    // The blink leaves the buffer valid, so it repaints without invalidating the whole control.
    EXPECT_TRUE(E->BufferValid()) << "a blink redraws the caret's columns only";
    EXPECT_EQ(DarkIn(E, X, X + 1, Top, Top + 12), 0);
    Wait(500);
    EXPECT_TRUE(E->CursorShowing());
    EXPECT_GT(DarkIn(E, X, X + 1, Top, Top + 12), 6);
    // A key restarts the phase: shown at once.
    Wait(500);
    Keys({}, VK_LEFT);
    // A key shows the caret at once, even at a point in the cycle where it would be hidden.
    EXPECT_TRUE(E->CursorShowing());
    // Without the focus the caret stops.
    auto* Other = MakeEdit(Rect(20, 60, 220, 86));
    Other->SetFocus();
    Wait(1000);
    // Once the focus is on the other edit, the first edit's caret stays hidden through a whole
    // second.
    EXPECT_FALSE(E->CursorShowing());
}

TEST_F(EditTest, CaretStandsAtTheCaretAfterAShiftSelection) {
    auto* E = MakeEdit();
    ClickAt(E, 10, 10);
    TypeText(u"abcd");
    ProcessMessages();
    const int End = E->CursorXPos();
    Keys({VK_SHIFT}, VK_HOME);
    ProcessMessages();
    // After Shift+Home the caret stands at the start of the text, not at the selection's anchor at
    // the end.
    EXPECT_EQ(E->CursorXPos(), E->TextLeft());
    Keys({VK_SHIFT}, VK_END);
    ProcessMessages();
    EXPECT_EQ(E->CursorXPos(), End);
}

TEST_F(EditTest, AClickMapsToTheNearerEdgeOfTheCharacterUnderIt) {
    auto* E = MakeEdit();
    E->SetText(u"WWWW");
    ProcessMessages();
    const int L = E->TextLeft();
    // W1 below is the width of the first 'W', measured as the caret's move from position 0 to 1.
    const int W = E->CaretX();  // caret at 0
    EXPECT_EQ(W, L);
    E->SetCursorPos(1);
    const int W1 = E->CaretX() - L;
    ASSERT_GT(W1, 4);
    // A point is mapped to the nearer caret position. One pixel into the first W gives 0, one
    // pixel before its right edge gives 1, and just past the middle of the second W gives 2.
    EXPECT_EQ(E->CaretIndexAt(L + 1), 0);
    EXPECT_EQ(E->CaretIndexAt(L + W1 - 1), 1);
    EXPECT_EQ(E->CaretIndexAt(L + W1 + W1 / 2 + 1), 2);
    // A point past the end of the text gives the text length, 4.
    EXPECT_EQ(E->CaretIndexAt(L + 4 * W1 + 30), 4);
    ClickAt(E, L + W1 + 1, 10);
    EXPECT_EQ(E->CursorPos(), 1);
    // Focusing by click would select all under AutoSelect, but the click itself leaves the caret
    // at 1 with no selection.
    EXPECT_EQ(E->SelLength(), 0) << "a click clears the selection that focusing made";
}

TEST_F(EditTest, DragSelectsAndDoubleClickSelectsAll) {
    auto* E = MakeEdit();
    E->SetText(u"abcdefgh");
    ProcessMessages();
    const TPoint A = E->ClientToScreen(TPoint{E->TextLeft(), 10});
    const TPoint B = E->ClientToScreen(TPoint{E->TextLeft() + 200 / 2, 10});
    // The drag runs from the text origin 100 pixels to the right, which covers more than 3
    // characters from position 0.
    Headless->Drag(A.X, A.Y, B.X, B.Y);
    RunScript();
    EXPECT_EQ(E->SelStart(), 0);
    EXPECT_GT(E->SelLength(), 3);
    const TPoint C = E->ClientToScreen(TPoint{20, 10});
    Headless->DoubleClick(C.X, C.Y);
    RunScript();
    EXPECT_EQ(E->SelLength(), 8);
    // Double-click selects all 8 characters, and the caret is hidden while they are selected.
    EXPECT_FALSE(E->CursorShowing());
}

TEST_F(EditTest, HorizontalScrollFollowsTheCaret) {
    // An edit 80 pixels wide, too narrow for the sentence typed below.
    auto* E = MakeEdit(Rect(20, 20, 100, 46));
    ClickAt(E, 10, 10);
    TypeText(u"the quick brown fox jumps over the lazy dog");
    ProcessMessages();
    // FirstDisplayChar counts from 1. Typing past the right edge scrolls it forward so the caret
    // stays left of TextRight.
    EXPECT_GT(E->FirstDisplayChar(), 1);
    EXPECT_LT(E->CursorXPos(), E->TextRight());
    Keys({}, VK_HOME);
    // Home scrolls back to the first character.
    EXPECT_EQ(E->FirstDisplayChar(), 1);
}

TEST_F(EditTest, DisabledAndReadOnly) {
    auto* E = MakeEdit();
    E->SetText(u"WWWW");
    E->SetReadOnly(true);
    ClickAt(E, 10, 10);
    TypeText(u"x");
    Keys({}, VK_BACK);
    // Read-only refuses both typing and Backspace.
    EXPECT_EQ(E->Text(), u"WWWW");
    E->SetEnabled(false);
    ProcessMessages();
    // Disabled text is drawn in $CCCCCC: no dark pixel is left.
    EXPECT_EQ(DarkIn(E, E->TextLeft(), E->TextLeft() + 40, E->TextTop(), E->TextTop() + 14), 0);
    bool Grey = false;
    for (int X = E->TextLeft(); X < E->TextLeft() + 40; ++X)
        for (int Y = E->TextTop(); Y < E->TextTop() + 14; ++Y)
            if ((At(E, X, Y) & 0xFFFFFF) == 0xCCCCCC) Grey = true;
    EXPECT_TRUE(Grey);
}

TEST_F(EditTest, NumericFiltersThroughTheControl) {
    auto* E = MakeEdit();
    E->SetTextKind(tkNumReal);
    ClickAt(E, 10, 10);
    TypeText(u"1.5.");
    // tkNumReal takes "1.5" and drops the second dot.
    EXPECT_EQ(E->Text(), u"1.5");
    Headless->ExternalCopy(u"1e5");
    RunScript();
    Keys({VK_CONTROL}, 'V');
    // "1e5" is not pasted at all, so the text stays "1.5".
    EXPECT_EQ(E->Text(), u"1.5");
}

TEST_F(EditTest, InputMethodCompositionPlacedAndResultInserted) {
    auto* E = MakeEdit();
    ClickAt(E, 10, 10);
    TypeText(u"ab");
    Headless->ImeComposition(u"zhong");
    RunScript();
    ASSERT_TRUE(Headless->ImeRect().has_value());
    const RECT R = *Headless->ImeRect();
    const TPoint Caret = E->ClientToScreen(TPoint{E->CaretX(), E->TextTop()});
    // The composition window is placed at the caret's screen position, level with the text top.
    EXPECT_EQ(R.Left, Caret.X);
    EXPECT_EQ(R.Top, Caret.Y);
    Headless->ImeCommit(u"中文");
    RunScript();
    EXPECT_EQ(E->Text(), u"ab中文");
    // The committed text goes in at the caret (position 2), and the caret moves past it to 4.
    EXPECT_EQ(E->CursorPos(), 4);
    // Detached: commits are dropped.
    E->SetDisableIME(true);
    Headless->ImeCommit(u"字");
    RunScript();
    EXPECT_EQ(E->Text(), u"ab中文");
    E->SetDisableIME(false);
    Headless->ImeCommit(u"字");
    RunScript();
    EXPECT_EQ(E->Text(), u"ab中文字");
}

TEST_F(EditTest, CheckBoxItemToggles) {
    auto* E = MakeEdit();
    E->SetShowCheckBox(true);
    ProcessMessages();
    ASSERT_NE(E->CheckItem(), nullptr);
    // The shown check box takes room on the left, so the text starts further right.
    EXPECT_GT(E->LeftOffset(), 0);
    const TRect R = E->CheckItem()->Rect();
    ClickAt(E, R.Left + 3, R.Top + 3);
    EXPECT_TRUE(E->Checked());
    // The click toggles Checked and switches the item to the checked image.
    EXPECT_EQ(E->CheckItem()->Image(), u"PelluxCheckedCheckbox_18");
    E->SetShowCheckBox(false);
    ProcessMessages();
    EXPECT_EQ(E->LeftOffset(), 0);
}

TEST_F(EditTest, ItemsTakeTheirRoomInOnePaint) {
    auto* E = MakeEdit();
    TQvEditItem* L = E->EdItems()->Add();
    L->SetImage(u"PelluxSearch_icon");  // 20 x 20
    L->Pos()->SetX(4);
    ProcessMessages();
    // The image is 20 wide at X = 4, so the left room is 4 + 20 = 24.
    EXPECT_EQ(E->LeftOffset(), 24);
    // The text starts after that room plus the 4-pixel left space: 28.
    EXPECT_EQ(E->TextLeft(), 24 + 4);
    L->SetVisible(false);
    ProcessMessages();
    EXPECT_EQ(E->LeftOffset(), 0);
    TQvEditItem* R1 = E->EdItems()->Add();
    R1->SetImage(u"PelluxSearch_icon");
    R1->Pos()->SetAlign(agRight);
    R1->Pos()->SetX(24);
    TQvEditItem* R2 = E->EdItems()->Add();
    R2->SetImage(u"PelluxSearch_icon");
    R2->Pos()->SetAlign(agRight);
    R2->Pos()->SetX(48);
    ProcessMessages();
    // The right room equals the largest X among the visible right-aligned items: 48 with both
    // shown.
    EXPECT_EQ(E->RightOffset(), 48);
    R2->SetVisible(false);
    ProcessMessages();
    EXPECT_EQ(E->RightOffset(), 24) << "the room is right after one paint";
    // A missing image: an empty rectangle that takes no room and is never hit.
    TQvEditItem* M = E->EdItems()->Add();
    M->SetImage(u"NoSuchImage");
    // An item whose image cannot be found is not hit, not even at (0, 0).
    EXPECT_FALSE(M->Hits(0, 0));
}

TEST_F(EditTest, ButtonItemsLightUpAndClick) {
    auto* E = MakeEdit();
    TQvEditItem* A = E->EdItems()->Add();
    A->SetImage(u"PelluxSpin_normal_up");
    A->SetImageHot(u"PelluxSpin_highlight_up");
    A->Pos()->SetAlign(agRight);
    A->Pos()->SetX(24);
    A->Pos()->SetY(2);
    int Clicks = 0;
    A->OnClick = [&](TObject*) { ++Clicks; };
    TQvEditItem* B = E->EdItems()->Add();
    B->SetImage(u"PelluxSpin_normal_down");
    B->Pos()->SetAlign(agRight);
    B->Pos()->SetX(24);
    B->Pos()->SetY(14);
    B->SetEnabled(false);
    ProcessMessages();
    const TRect RA = A->Rect();
    MoveTo(E, RA.Left + 2, RA.Top + 2);
    // Under the pointer A is hot, index 0 in the item collection.
    EXPECT_EQ(E->EdItems()->HotIndex(), 0);
    ClickAt(E, RA.Left + 2, RA.Top + 2);
    EXPECT_EQ(Clicks, 1);
    const TRect RB = B->Rect();
    MoveTo(E, RB.Left + 2, RB.Bottom - 2);
    // B is disabled, so no item is hot over it.
    EXPECT_EQ(E->EdItems()->HotIndex(), -1) << "a disabled button is never hot";
}

TEST_F(EditTest, ItemNotificationsAndHints) {
    auto* E = MakeEdit();
    TQvEditItem* I = E->EdItems()->Add();
    int Changed = 0;
    I->OnChanged = [&](TObject*) { ++Changed; };
    I->SetKind(ikImage);
    // Changing the kind notifies once.
    EXPECT_EQ(Changed, 1);
    I->SetText(u"ignored while an image");
    // Text set while the item is an image changes nothing and sends no notice.
    EXPECT_EQ(Changed, 1);
    I->SetKind(ikText);
    I->SetText(u"元");
    // Back to text kind and then the text: two more notices, 3 in all.
    EXPECT_EQ(Changed, 3);
    I->Pos()->SetX(30);
    // Moving the position also notifies.
    EXPECT_EQ(Changed, 4);
    I->SetTag(7);
    I->SetHint(u"no notice");
    // Tag and hint changes send no notice.
    EXPECT_EQ(Changed, 4);
    // A hinted button shows its hint under the pointer and hides it when left.
    TQvEditItem* B = E->EdItems()->Add();
    B->SetImage(u"PelluxSearch_icon");
    B->Pos()->SetAlign(agRight);
    B->Pos()->SetX(24);
    B->SetHint(u"搜索");
    ProcessMessages();
    const TRect R = B->Rect();
    MoveTo(E, R.Left + 3, R.Top + 3);
    THintWindow* Hint = nullptr;
    // The hint window is searched for among the components the edit owns.
    for (int K = 0; K < E->ComponentCount(); ++K)
        if (auto* H = dynamic_cast<THintWindow*>(E->Components(K))) Hint = H;
    ASSERT_NE(Hint, nullptr);
    EXPECT_TRUE(Hint->Active());
    EXPECT_EQ(Hint->Caption(), u"搜索");
    MoveTo(E, 10, 10);
    EXPECT_FALSE(Hint->Active());
}

TEST_F(EditTest, EditTipsSitRightOfTheEditAndFade) {
    auto* E = MakeEdit();
    TPelluxEditTips* T = E->Tips();
    const int H2 = T->GetTipsHeight(u"one\ntwo");
    const int H1 = T->GetTipsHeight(u"one");
    EXPECT_GT(H2, H1);
    T->Show(u"one\ntwo");
    ProcessMessages();
    auto Open = T->OpenWindows();
    ASSERT_EQ(Open.size(), 1u);
    TPelluxTipsWindow* W = Open[0];
    RECT WR;
    GetWindowRect(W->Handle(), &WR);
    const TPoint EdgeTL = E->ClientToScreen(TPoint{0, 0});
    // The tip window starts 5 pixels right of the edit's right edge, in screen coordinates.
    EXPECT_EQ(WR.Left, EdgeTL.X + E->Width() + 5);
    // The window is 10 pixels taller than the measured text height; the width check below adds 10
    // the same way.
    EXPECT_EQ(WR.Height(), H2 + 10);
    // Centred on the edit (within the -5 of the rule and rounding).
    const int EdgeMid = EdgeTL.Y + E->Height() / 2;
    EXPECT_LE(std::abs((WR.Top + WR.Bottom) / 2 - EdgeMid), 6);
    EXPECT_EQ(WR.Width(), T->GetTipsWidth(u"one\ntwo") + 10);
    // A typed character hides it.
    ClickAt(E, 10, 10);
    EXPECT_TRUE(E->Focused());
    TypeText(u"x");
    EXPECT_EQ(E->Text(), u"x");
    // Typing a character closes the shown tip.
    EXPECT_EQ(T->WindowCount(), 0);
    // Shown again, it fades 3 s later and is freed.
    T->Show(u"again");
    ProcessMessages();
    EXPECT_EQ(T->OpenWindows().size(), 1u);
    Wait(2900);
    // Still open at 2.9 s.
    EXPECT_EQ(T->OpenWindows().size(), 1u);
    Wait(1000);
    // Freed as soon as the message loop is free again, not when the edit goes.
    Wait(10);
    // Gone by 3.91 s.
    EXPECT_EQ(T->WindowCount(), 0);
}

TEST_F(EditTest, TipsNeedAPlace) {
    TPelluxCustomTips Tips(nullptr);
    // With no control and no point, Show returns 0 and opens nothing.
    EXPECT_EQ(Tips.Show(u"t", u"x", nullptr, nullptr, hdTop), 0);
    auto* E = MakeEdit();
    // hdCustom without a point also returns 0.
    EXPECT_EQ(Tips.Show(u"t", u"x", E, nullptr, hdCustom), 0);
    EXPECT_EQ(Tips.WindowCount(), 0);
    // Over the top of a control; PauseTime 0 never fades; the close button closes.
    Tips.SetPauseTime(0);
    EXPECT_NE(Tips.Show(u"Title", u"text", E, nullptr, hdTop), 0);
    ProcessMessages();
    ASSERT_EQ(Tips.OpenWindows().size(), 1u);
    TPelluxTipsWindow* W = Tips.OpenWindows()[0];
    // hdTop aligns the window with the control's left client edge and makes it as wide as the
    // client area.
    EXPECT_EQ(W->Left(), E->ClientToScreen(TPoint{0, 0}).X);
    EXPECT_EQ(W->Width(), E->ClientWidth());
    Wait(10000);
    // PauseTime 0 keeps the tip open through 10 s.
    ASSERT_EQ(Tips.OpenWindows().size(), 1u);
    const TRect CB = W->CloseButtonRect();
    ASSERT_GT(CB.Width(), 0);
    const TPoint P = W->ClientToScreen(TPoint{CB.Left + 3, CB.Top + 3});
    Headless->Click(P.X, P.Y);
    RunScript();
    // This wait lets the closed window be freed before the count is checked.
    Wait(10);
    EXPECT_EQ(Tips.WindowCount(), 0);
}

TEST_F(EditTest, TipsFollowTheControlAndHideWithItsForm) {
    auto* E = MakeEdit();
    TPelluxEditTips* T = E->Tips();
    T->Show(u"message");
    ProcessMessages();
    ASSERT_EQ(T->OpenWindows().size(), 1u);
    TPelluxTipsWindow* W = T->OpenWindows()[0];
    const int X0 = W->Left();
    E->SetLeft(E->Left() + 30);
    // After this wait the tip has followed the edit's 30-pixel move.
    Wait(60);
    EXPECT_EQ(W->Left(), X0 + 30);
}

TEST_F(EditTest, FreedInItsOnChange) {
    auto* E = MakeEdit();
    ClickAt(E, 10, 10);
    // This replaces MakeEdit's handler with one that frees the edit while its own change is being
    // handled.
    E->OnChange = [](TObject* S) { delete S; };
    TypeText(u"a");
    // The test passes if the edit freeing itself in its own OnChange does not crash.
    SUCCEED();
}

TEST_F(EditTest, TheSkinnedStringTreeEditsWithTheSkinnedEdit) {
    auto* T = Place<TPelluxStringTree>(Rect(10, 10, 210, 110));
    T->SetDefaultNodeHeight(20);
    // toEditable is added to the tree's existing misc options rather than replacing them.
    T->TreeOptions()->SetMiscOptions(T->TreeOptions()->MiscOptions() + toEditable);
    PQvNode N = T->AddChild(nullptr);
    T->AddChild(nullptr);
    String Stored = u"cell";
    T->OnGetText = [&](TObject*, PQvNode Node, int, TQvTextType, String& Text) {
        Text = Node == N ? Stored : String(u"other");
    };
    T->OnNewText = [&](TObject*, PQvNode Node, int, const String& NewText) {
        if (Node == N) Stored = NewText;
    };
    ProcessMessages();
    // Editing the cell places a skinned edit among the tree's child controls.
    ASSERT_TRUE(T->EditNode(N, -1));
    ProcessMessages();
    TPelluxEdit* E = nullptr;
    for (int I = 0; I < T->ControlCount(); ++I)
        if (auto* C = dynamic_cast<TPelluxEdit*>(T->Controls(I))) E = C;
    ASSERT_NE(E, nullptr);
    EXPECT_TRUE(E->Focused());
    EXPECT_EQ(E->Text(), u"cell");
    // The editor opens focused with the whole cell text selected, so typing replaces it.
    EXPECT_EQ(E->SelLength(), 4);
    TypeText(u"新值");
    Keys({}, VK_RETURN);
    // Enter sends the text to OnNewText.
    EXPECT_EQ(Stored, u"新值");
    EXPECT_TRUE(T->Focused());
    for (int I = 0; I < T->ControlCount(); ++I)
        EXPECT_EQ(dynamic_cast<TPelluxEdit*>(T->Controls(I)), nullptr);
    // Esc abandons the edit.
    ASSERT_TRUE(T->EditNode(N, -1));
    TypeText(u"x");
    Keys({}, VK_ESCAPE);
    // Esc drops the typed "x" without calling OnNewText.
    EXPECT_EQ(Stored, u"新值");
}

TEST_F(EditTest, RightClickOpensTheBuiltInMenuAndItsItemsAct) {
    auto* E = MakeEdit();
    E->SetText(u"menu text");
    ClickAt(E, 10, 10);
    Keys({VK_CONTROL}, 'A');
    ASSERT_EQ(E->SelLength(), 9);
    const TPoint S = E->ClientToScreen(TPoint{20, 10});
    Headless->MouseMove(S.X, S.Y);
    Headless->Press(TQvButton::Right);
    Headless->Release(TQvButton::Right);
    // The delay gives the menu time to open before the keys reach it.
    Headless->Delay(50);
    Headless->Key(VK_DOWN);
    Headless->Key(VK_DOWN);
    // Two Down presses land on the second item, index 1, which is Copy; Enter runs it.
    Headless->Key(VK_RETURN);
    RunScript();
    ProcessMessages();
    // The machine is Chinese: the built-in menu was built in Chinese, and Copy ran.
    EXPECT_EQ(E->DefaultPopupMenu()->Items()->Items(1)->Caption(), u"复制");
    EXPECT_EQ(Headless->ClipboardText(), u"menu text");
    // Once closed, the built-in menu no longer appears as the edit's PopupMenu.
    EXPECT_EQ(E->PopupMenu(), nullptr) << "the built-in menu stands in only while it is shown";
    EXPECT_EQ(E->Text(), u"menu text");
}

TEST_F(EditTest, TipsHideWhileTheirFormIsInactive) {
    auto* E = MakeEdit();
    TPelluxEditTips* T = E->Tips();
    T->Show(u"message");
    ProcessMessages();
    ASSERT_EQ(T->OpenWindows().size(), 1u);
    const HWND W = T->OpenWindows()[0]->Handle();
    EXPECT_TRUE(IsWindowVisible(W));
    TForm* Other = nullptr;
    Application->CreateForm(Other);
    Other->SetBounds(600, 0, 200, 200);
    Other->Show();
    ProcessMessages();
    // Activating the other form takes the activation from Form, and the wait lets the tip hide.
    Wait(60);
    EXPECT_FALSE(Form->Active());
    EXPECT_FALSE(IsWindowVisible(W));
    SetActiveWindow(Form->Handle());
    ProcessMessages();
    Wait(60);
    EXPECT_TRUE(Form->Active());
    // With Form active again, the same tip window shows again.
    EXPECT_TRUE(IsWindowVisible(W));
}
