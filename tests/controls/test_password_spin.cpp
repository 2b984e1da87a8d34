// The password edit (pictures at a fixed advance, nothing given away) and the spin edit
// (clamped value, buttons that step and repeat, filtered typing, focus) on the headless
// backend.

#include <gtest/gtest.h>

#include <climits>

#include "controls/uPelluxPasswordEdit.h"
#include "controls/uPelluxSpinEdit.h"
#include "draw/uQvColor32.h"
#include "pellux_fixture.h"
#include "platform/uQvWindows.h"

namespace {

const String Smile = u"\U0001F600";

class PasswordSpinTest : public PelluxTest {
protected:
    template <class T>
    T* MakeEdit() {
        auto* E = Place<T>(Rect(20, 20, 220, 46));
        E->OnChange = [this](TObject*) { ++Changes; };
        return E;
    }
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
    void PressAt(TControl* C, int X, int Y) {
        MoveTo(C, X, Y);
        Headless->Press();
        RunScript();
    }
    void Release() {
        Headless->Release();
        RunScript();
    }
    // Lets Ms pass in 10 ms steps, so that every tick due on the way is delivered.
    void Run(int Ms) {
        for (int I = 0; I < Ms; I += 10) Wait(10);
    }
    static bool Dark(uint32_t P) {
        return ((P >> 16) & 0xFF) < 0x80 && ((P >> 8) & 0xFF) < 0x80 && (P & 0xFF) < 0x80;
    }
    static bool Light(uint32_t P) {
        return ((P >> 16) & 0xFF) > 0xE0 && ((P >> 8) & 0xFF) > 0xE0 && (P & 0xFF) > 0xE0;
    }
    int Changes = 0;
};

// The centre of the picture of hidden character I (0-based, counted from the first shown).
TPoint MarkCentre(TPelluxPasswordEdit* E, int I) {
    const int Image = E->Advance() - E->XSpace();
    return TPoint{E->TextLeft() + I * E->Advance() + E->XSpace() / 2 + Image / 2,
                  E->TextTop() + E->YSpace() + Image / 2};
}

}  // namespace

TEST_F(PasswordSpinTest, PasswordEditShowsPicturesAndGivesNothingAway) {
    auto* E = MakeEdit<TPelluxPasswordEdit>();
    EXPECT_EQ(E->Space()->Left(), 7);
    EXPECT_TRUE(E->DisableIME());
    EXPECT_EQ(E->KeyboardItem()->Image(), u"PelluxKeyboard");
    E->SetFocus();
    TypeText(u"ab中" + Smile);
    ASSERT_EQ(E->Text(), u"ab中" + Smile);
    ProcessMessages();
    // Four characters (the pair is one), each one picture at the same advance.
    EXPECT_EQ(E->Advance(), 8);
    EXPECT_EQ(E->CursorXPos(), E->TextLeft() + 4 * E->Advance());
    for (int I = 0; I < 4; ++I) {
        const TPoint C = MarkCentre(E, I);
        EXPECT_TRUE(Dark(At(E, C.X, C.Y))) << I;
        EXPECT_TRUE(Light(At(E, C.X, C.Y - 5))) << I;
    }
    EXPECT_FALSE(Dark(At(E, MarkCentre(E, 4).X, MarkCentre(E, 4).Y)));

    // No copy or cut; the window text is empty.
    Headless->SetClipboardText(u"before");
    Keys({VK_CONTROL}, 'A');
    Keys({VK_CONTROL}, 'C');
    Keys({VK_CONTROL}, 'X');
    EXPECT_EQ(Headless->ClipboardText(), u"before");
    EXPECT_EQ(E->Text(), u"ab中" + Smile);
    Char Buf[16] = {u'x', u'x'};
    EXPECT_EQ(SendMessage(E->Handle(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(Buf)), 0);
    EXPECT_EQ(Buf[0], 0);
    EXPECT_EQ(SendMessage(E->Handle(), WM_GETTEXTLENGTH, 0, 0), 0);
    // The input method is detached: a commit goes nowhere.
    Headless->ImeCommit(u"字");
    RunScript();
    EXPECT_EQ(E->Text(), u"ab中" + Smile);
}

TEST_F(PasswordSpinTest, PasswordClickSelectionAndScrollFollowTheAdvance) {
    auto* E = MakeEdit<TPelluxPasswordEdit>();
    E->SetText(u"secret");
    E->SetFocus();
    ProcessMessages();
    const int A = E->Advance();
    // A click goes to the nearer slot edge.
    const TPoint S = E->ClientToScreen(TPoint{E->TextLeft() + 2 * A + A / 2 - 1, 13});
    Headless->Click(S.X, S.Y);
    RunScript();
    EXPECT_EQ(E->CursorPos(), 2);
    Keys({VK_SHIFT}, VK_RIGHT);
    ProcessMessages();
    // The selected character: a highlight band with its picture in the highlight text colour
    // (white).
    const TPoint C = MarkCentre(E, 2);
    EXPECT_TRUE(Light(At(E, C.X, C.Y)));
    EXPECT_EQ(At(E, C.X, C.Y - 6) & 0xFFFFFF, ToColor32(clHighlight) & 0xFFFFFF);
    EXPECT_TRUE(Dark(At(E, MarkCentre(E, 1).X, MarkCentre(E, 1).Y)));

    // Shown, the text is measured and drawn with the font again.
    E->SetShowPassword(true);
    ProcessMessages();
    EXPECT_NE(E->CursorXPos(), E->TextLeft() + 3 * A);

    // A long password scrolls so that the caret stays inside the frame.
    E->SetShowPassword(false);
    E->SetText(String(40, u'x'));
    E->SetCursorPos(40);
    ProcessMessages();
    EXPECT_GT(E->FirstDisplayChar(), 1);
    EXPECT_LE(E->CursorXPos(), E->TextRight());
    EXPECT_EQ((E->CursorXPos() - E->TextLeft()) % A, 0);
}

TEST_F(PasswordSpinTest, SpinValueIsClampedAndFollowsItsRange) {
    auto* E = MakeEdit<TPelluxSpinEdit>();
    EXPECT_FALSE(E->AutoSelect());
    EXPECT_EQ(E->Text(), u"0");
    E->SetValue(150);
    EXPECT_EQ(E->Value(), 100);
    EXPECT_EQ(E->Text(), u"100");
    E->SetValue(50);
    E->SetMaxValue(30);
    EXPECT_EQ(E->Value(), 30);
    E->SetMinValue(40);
    EXPECT_EQ(E->Value(), 40);
    EXPECT_EQ(E->Text(), u"40");
    // Equal bounds are no bounds.
    E->SetMaxValue(0);
    E->SetMinValue(0);
    E->SetValue(-1234567);
    EXPECT_EQ(E->Value(), -1234567);
    // Text set from outside is read as the value, through the clamp.
    E->SetMaxValue(100);
    E->SetText(u"999");
    EXPECT_EQ(E->Value(), 100);
    E->SetText(u"abc");
    EXPECT_EQ(E->Value(), 0);
    EXPECT_EQ(TPelluxSpinEdit::ParseValue(u"99999999999"), INT_MAX);
    EXPECT_EQ(TPelluxSpinEdit::ParseValue(u"--5"), 0);
    // Steps saturate at the integer range.
    E->SetMinValue(0);
    E->SetMaxValue(0);
    E->SetStepSize(INT_MAX);
    E->SetValue(INT_MAX - 1);
    E->SetFocus();
    Keys({}, VK_UP);
    EXPECT_EQ(E->Value(), INT_MAX);
    E->SetValue(INT_MIN + 1);
    Keys({}, VK_DOWN);
    Keys({}, VK_DOWN);
    EXPECT_EQ(E->Value(), INT_MIN);
}

TEST_F(PasswordSpinTest, SpinButtonStepsOnPressAndRepeatsWhileHeld) {
    auto* E = MakeEdit<TPelluxSpinEdit>();
    int Ups = 0, Downs = 0;
    E->OnUpButtonClick = [&](TObject*) { ++Ups; };
    E->OnDownButtonClick = [&](TObject*) { ++Downs; };
    const int BX = E->Width() - 12;
    E->SetValue(98);
    PressAt(E, BX, 6);
    EXPECT_EQ(E->Value(), 99);
    EXPECT_EQ(Ups, 1);
    EXPECT_TRUE(E->Repeating());
    Run(140);
    EXPECT_EQ(E->Value(), 99);
    Run(20);
    EXPECT_EQ(E->Value(), 100);
    Run(600);
    EXPECT_EQ(E->Value(), 100);
    EXPECT_EQ(Ups, 1);
    Release();
    EXPECT_FALSE(E->Repeating());

    // Held down: a step per 150 ms, paused while the pointer is off the button.
    E->SetValue(50);
    PressAt(E, BX, 19);
    EXPECT_EQ(E->Value(), 49);
    Run(460);
    EXPECT_EQ(E->Value(), 46);
    MoveTo(E, 40, 13);
    Run(600);
    EXPECT_EQ(E->Value(), 46);
    MoveTo(E, BX, 19);
    Run(160);
    EXPECT_EQ(E->Value(), 45);
    Release();
    Run(600);
    EXPECT_EQ(E->Value(), 45);
    EXPECT_EQ(Downs, 1);

    // At the bound a press refuses to step; without bounds a press always steps.
    E->SetValue(0);
    PressAt(E, BX, 19);
    Release();
    EXPECT_EQ(E->Value(), 0);
    EXPECT_EQ(Downs, 1);
    E->SetMaxValue(0);
    PressAt(E, BX, 19);
    Release();
    EXPECT_EQ(E->Value(), -1);
    EXPECT_EQ(Downs, 2);
}

TEST_F(PasswordSpinTest, SpinTypingIsFilteredAndTakenOnEnterOrLeaving) {
    auto* E = MakeEdit<TPelluxSpinEdit>();
    auto* Other = MakeEdit<TPelluxEdit>();
    Other->SetTop(60);
    E->SetValue(7);
    E->SetFocus();
    ProcessMessages();
    E->SelectAll();
    TypeText(u"12a3");
    EXPECT_EQ(E->Text(), u"123");
    // Read through the clamp; the text stays as typed until Enter.
    EXPECT_EQ(E->Value(), 100);
    EXPECT_EQ(E->Text(), u"123");
    Keys({}, VK_RETURN);
    EXPECT_EQ(E->Text(), u"100");
    Keys({}, VK_DOWN);
    EXPECT_EQ(E->Text(), u"99");

    // Leaving takes the text; a value other than at entry is announced once more.
    E->SelectAll();
    TypeText(u"--5");
    EXPECT_EQ(E->Text(), u"--5");
    const int Before = Changes;
    Other->SetFocus();
    ProcessMessages();
    EXPECT_EQ(E->Text(), u"0");
    EXPECT_EQ(E->Value(), 0);
    EXPECT_EQ(Changes, Before + 2);
    // Entering and leaving with the value unchanged says nothing.
    E->SetFocus();
    Other->SetFocus();
    ProcessMessages();
    EXPECT_EQ(Changes, Before + 2);
}
