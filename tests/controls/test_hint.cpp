// The skinned hint: the side it takes (flipped at the screen's edges, or the handler's),
// its size and place with truncating halves, the pointer's corners, a picture instead of
// text, the program's hint timings, and the defaults when no hint component is placed.

#include <memory>

#include "controls/uPelluxButton.h"
#include "controls/uPelluxHint.h"
#include "draw/uQvColor32.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "platform/uQvWindows.h"
#include "controls/pellux_fixture.h"

namespace {

TEST(HintLayout, SidesSizesPlacesAndThePointer) {
    const TSize Screen{1920, 1080}, Hint{100, 40};
    EXPECT_EQ(AutoHintDirection(Rect(100, 100, 180, 130), Hint, Screen), hdDown);
    // 40 + 1010 + 30 + 5 > 1080: above.
    EXPECT_EQ(AutoHintDirection(Rect(100, 1010, 180, 1040), Hint, Screen), hdUp);
    // Near the right edge: left, even near the bottom too.
    EXPECT_EQ(AutoHintDirection(Rect(1800, 1010, 1880, 1040), Hint, Screen), hdLeft);
    EXPECT_EQ(AutoHintDirection(Rect(1800, 100, 1880, 130), Hint, Screen), hdLeft);

    EXPECT_EQ(HintWindowSize(hdDown, TSize{50, 15}), (TSize{68, 35}));
    EXPECT_EQ(HintWindowSize(hdRight, TSize{50, 15}), (TSize{72, 27}));
    // Halves truncate: a control 81 wide and 31 high, a hint 68 x 35.
    const TRect C = Rect(100, 200, 181, 231);
    EXPECT_EQ(HintWindowPlace(hdDown, C, TSize{68, 35}), (TPoint{106, 232}));
    EXPECT_EQ(HintWindowPlace(hdUp, C, TSize{68, 35}), (TPoint{106, 164}));
    EXPECT_EQ(HintWindowPlace(hdLeft, C, TSize{68, 35}), (TPoint{31, 198}));
    EXPECT_EQ(HintWindowPlace(hdRight, C, TSize{68, 35}), (TPoint{182, 198}));

    THintShape S = HintShape(hdDown, TSize{69, 35});
    EXPECT_EQ(S.Tip, (TPoint{34, 0}));
    EXPECT_EQ(S.Base1, (TPoint{30, 8}));
    EXPECT_EQ(S.Box, Rect(0, 8, 69, 35));
    EXPECT_EQ(S.Text, Rect(9, 13, 69, 35));
    S = HintShape(hdUp, TSize{69, 35});
    EXPECT_EQ(S.Tip, (TPoint{34, 35}));
    EXPECT_EQ(S.Base2, (TPoint{38, 27}));
    EXPECT_EQ(S.Text, Rect(9, 5, 69, 28));
    S = HintShape(hdLeft, TSize{72, 27});
    EXPECT_EQ(S.Tip, (TPoint{72, 13}));
    EXPECT_EQ(S.Box, Rect(0, 0, 65, 27));
    S = HintShape(hdRight, TSize{72, 27});
    EXPECT_EQ(S.Base1, (TPoint{8, 9}));
    EXPECT_EQ(S.Text, Rect(17, 5, 72, 27));
}

class HintTest : public PelluxTest {
protected:
    TPelluxHintWindow* Window() { return dynamic_cast<TPelluxHintWindow*>(Application->HintWindow()); }
    // The window's hint for Control, as the hint cycle shows it with the pointer on it.
    TPelluxHintWindow* Show(TControl* Control, const String& Text) {
        const TPoint P = QvControlCenter(Control);
        Headless->MouseMove(P.X, P.Y);
        RunScript();
        TPelluxHintWindow* W = Window();
        TRect R = W->CalcHintRect(1920, Text, nullptr);
        OffsetRect(R, P.X, P.Y + 20);
        W->ActivateHint(R, Text);
        ProcessMessages();
        return W;
    }
};

TEST_F(HintTest, BesideItsControlFlippedAtTheEdgesOrWhereTheHandlerSays) {
    auto* Hint = new TPelluxHint(Form);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Application->HintPause(), 600);
    EXPECT_EQ(Application->HintHidePause(), 2000);
    auto* B = Place<TPelluxButton>(Rect(100, 100, 181, 131));
    TPelluxHintWindow* W = Show(B, u"提示");
    EXPECT_EQ(W->Direction(), hdDown);
    EXPECT_EQ(W->HintControl(), B);
    const TRect Box = W->BoundsRect();
    const TPoint Org = B->ClientToScreen(TPoint{0, 0});
    const TRect Btn = Rect(Org.X, Org.Y, Org.X + 81, Org.Y + 31);
    EXPECT_EQ(Box.Top, Btn.Bottom + 1);
    EXPECT_EQ(Box.Left, Btn.Left + (81 - Box.Width()) / 2);
    // The box in the hint colour, its frame and the pointer's tip in the frame colour,
    // beside the pointer the form as it was.
    const int HW = Box.Width() / 2;
    EXPECT_EQ(At(W, HW, 20), ToColor32(DefaultHintColor));
    EXPECT_EQ(At(W, 0, 20), ToColor32(DefaultHintFrameColor));
    EXPECT_EQ(At(W, 2, 2), ToColor32(RGB(30, 60, 90)));
    EXPECT_NE(At(W, HW, 1), ToColor32(RGB(30, 60, 90)));
    // A repaint shows the same picture again.
    const uint32_t Tip = At(W, HW, 2);
    W->Invalidate();
    ProcessMessages();
    EXPECT_EQ(At(W, HW, 2), Tip);
    EXPECT_EQ(At(W, HW, 20), ToColor32(DefaultHintColor));

    // Near the bottom of the screen: above it.
    Form->SetTop(Form->Top() + 1040 - B->ClientToScreen(TPoint{0, 0}).Y);
    W = Show(B, u"提示");
    EXPECT_EQ(W->Direction(), hdUp);
    EXPECT_EQ(W->BoundsRect().Bottom, B->ClientToScreen(TPoint{0, 0}).Y - 1);
    Form->SetTop(0);

    // A handler choosing another side places that hint; the unchanged side keeps the
    // automatic choice.
    Hint->OnSelectHintDirection = [](TControl*, TPoint&, THintDirection& D) { D = hdRight; };
    W = Show(B, u"提示");
    EXPECT_EQ(W->Direction(), hdRight);
    EXPECT_EQ(W->BoundsRect().Left, B->ClientToScreen(TPoint{82, 0}).X);
    // Placed by the program: the left-top at the handler's point, pointer on the left.
    Hint->SetAutoPosition(false);
    Hint->OnSelectHintDirection = [](TControl*, TPoint& P, THintDirection& D) {
        P = TPoint{700, 500};
        D = hdRight;
    };
    W = Show(B, u"提示");
    EXPECT_EQ(W->BoundsRect().TopLeft(), (TPoint{700, 500}));
    EXPECT_EQ(At(W, W->Width() - 1, 2), ToColor32(DefaultHintFrameColor));
    EXPECT_EQ(At(W, 2, 2), 0xFF808080u);  // the desktop beside the pointer
}

TEST_F(HintTest, TextSizesPicturesTimingsAndDefaults) {
    // No hint component: the defaults, and no control under the point puts the hint there.
    Application->SetHintWindowClass(&CreateHintWindow<TPelluxHintWindow>);
    TPelluxHintWindow* W = Window();
    Headless->MouseMove(1000, 700);
    RunScript();
    W->ActivateHint(Rect(1000, 720, 1040, 740), u"x");
    EXPECT_EQ(W->HintControl(), nullptr);
    EXPECT_EQ(W->BoundsRect().TopLeft(), (TPoint{1000, 700}));
    auto* B = Place<TPelluxButton>(Rect(100, 100, 181, 131));
    W->ActivateHintFor(B, u"一行提示");
    ProcessMessages();
    const TRect Text = W->CalcHintRect(1920, u"一行提示", nullptr);
    // One line below: 18 wider and 20 higher than the text's own 6 and 2 of margin less.
    EXPECT_EQ(W->Width(), Text.Width() - 6 + 18);
    EXPECT_EQ(W->Height(), Text.Height() - 2 + 20);
    EXPECT_EQ(At(W, 3, 20), ToColor32(DefaultHintColor));

    auto* Hint = new TPelluxHint(Form);
    // A picture instead of text: the window is the picture, no pointer, frame or margin.
    Hint->OnCustomHint = [](TControl*, std::unique_ptr<TSurface32>& Image) {
        Image = std::make_unique<TSurface32>();
        Image->SetSize(100, 40);
        Image->Clear(Color32(200, 10, 10));
    };
    W = Window();
    W->ActivateHintFor(B, u"图片");
    ProcessMessages();
    EXPECT_EQ(W->Width(), 100);
    EXPECT_EQ(W->Height(), 40);
    const uint32_t Corner = At(W, 0, 0);
    EXPECT_NEAR(static_cast<int>((Corner >> 16) & 0xFF), 200, 1);
    EXPECT_NEAR(static_cast<int>(Corner & 0xFF), 10, 1);
    Hint->OnCustomHint = nullptr;

    // Timings are copied only when they change.
    Application->SetHintPause(123);
    Hint->SetHintPauseTime(600);
    EXPECT_EQ(Application->HintPause(), 123);
    Hint->SetHintPauseTime(700);
    EXPECT_EQ(Application->HintPause(), 700);
    Hint->SetHintHidePauseTime(2000);
    EXPECT_EQ(Application->HintHidePause(), 2000);

    // The form that owned the last hint component is forgotten when it goes.
    auto* Other = Create<TForm>(Application);
    TPelluxHint* Second = new TPelluxHint(Other);
    delete Hint;
    EXPECT_EQ(FindPelluxHint(), Second);
    delete Other;
    EXPECT_EQ(FindPelluxHint(), nullptr);
}

}  // namespace
