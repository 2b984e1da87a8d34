// The framework's image control: where a picture is drawn for every combination of its
// placement rules, and an animated GIF played on the virtual clock for as many rounds as
// it asks, then stopped on its last frame.

#include <gtest/gtest.h>

#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvForms.h"
#include "framework/uQvImage.h"
#include "platform/uQvScreen.h"
#include "support/qv_headless_fixture.h"
#include "support/qv_sample_gif.h"

TEST(ImageDestRect, EveryPlacementRule) {
    auto D = [](int W, int H, int CW, int CH, bool S, bool P, bool C) {
        return TImage::DestRect(W, H, CW, CH, S, P, C);
    };
    EXPECT_EQ(D(40, 20, 100, 50, false, false, false), Rect(0, 0, 40, 20));
    // Centred with an odd remainder: the extra pixel goes right and down.
    EXPECT_EQ(D(40, 21, 101, 50, false, false, true), Rect(30, 14, 70, 35));
    EXPECT_EQ(D(40, 20, 100, 50, true, false, false), Rect(0, 0, 100, 50));
    // A larger picture fitted by its wider side, then by its taller side.
    EXPECT_EQ(D(300, 100, 100, 50, false, true, false), Rect(0, 0, 100, 33));
    EXPECT_EQ(D(100, 300, 100, 50, false, true, true), Rect(42, 0, 58, 50));
    // A smaller one grows only when stretched.
    EXPECT_EQ(D(20, 10, 100, 80, false, true, false), Rect(0, 0, 20, 10));
    EXPECT_EQ(D(20, 10, 100, 80, true, true, true), Rect(0, 15, 100, 65));
    EXPECT_EQ(D(0, 0, 100, 80, true, true, false), Rect(0, 0, 100, 80));
}

namespace {

class ImageTest : public TQvHeadlessTest {
protected:
    void SetUp() override {
        TQvHeadlessTest::SetUp();
        AppInit();
        Application->CreateForm(Form);
        Form->SetBounds(0, 0, 200, 100);
        Form->SetColor(clWhite);
        Form->Show();
        ProcessMessages();
    }
    void TearDown() override {
        AppShutdown();
        TQvHeadlessTest::TearDown();
    }
    uint32_t At(const TControl* C, int X, int Y) {
        const TPoint S = C->ClientToScreen(TPoint{X, Y});
        const RECT B = QvScreenBounds();
        return QvComposedScreen().Pixel(S.X - B.Left, S.Y - B.Top) & 0xFFFFFF;
    }
    void Run(int Ms) {
        for (int I = 0; I < Ms; I += 10) {
            Headless->Advance(10);
            ProcessMessages();
        }
    }
    TForm* Form = nullptr;
};

}  // namespace

TEST_F(ImageTest, AnimatedGifPlaysItsRoundsThenStopsOnTheLastFrame) {
    auto* I = Make<TImage>(Form, Bounds(10, 10, 20, 20));
    I->SetStretch(true);
    const std::vector<uint8_t> Gif = MakeGif();
    I->Picture()->LoadFromBytes(Gif.data(), Gif.size());
    ProcessMessages();
    // First frame, stretched: red top-left, blue bottom-left; the transparent pixel shows
    // the form.
    EXPECT_EQ(At(I, 2, 2), 0xFF0000u);
    EXPECT_EQ(At(I, 2, 17), 0x0000FFu);
    EXPECT_EQ(At(I, 17, 17), 0xFFFFFFu);
    EXPECT_FALSE(I->Playing());

    I->SetAnimate(true);
    EXPECT_TRUE(I->Playing());
    Run(190);
    EXPECT_EQ(At(I, 2, 2), 0xFF0000u);
    Run(20);
    EXPECT_EQ(At(I, 2, 2), 0x0000FFu);
    Run(100);
    EXPECT_EQ(At(I, 2, 2), 0xFF0000u);
    // The second round ends on its last frame.
    Run(400);
    EXPECT_FALSE(I->Playing());
    EXPECT_EQ(At(I, 2, 2), 0x0000FFu);
    EXPECT_EQ(At(I, 17, 17), 0x0000FFu);

    // A new picture plays its rounds again; Animate off keeps the frame shown.
    I->Picture()->LoadFromBytes(Gif.data(), Gif.size());
    EXPECT_TRUE(I->Playing());
    Run(210);
    I->SetAnimate(false);
    Run(1000);
    EXPECT_EQ(At(I, 2, 2), 0x0000FFu);

    // AutoSize takes the picture's size.
    I->SetAutoSize(true);
    EXPECT_EQ(I->Width(), 2);
    EXPECT_EQ(I->Height(), 2);
}
