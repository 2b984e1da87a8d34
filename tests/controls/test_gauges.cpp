// Progress bar, slider and the two round gauges: fill widths at exact fractions, value
// rules, the thumb's place at both ends, paging and keys (also below zero), dragging;
// the speedometer's ticks, caps, arc and needle and the circle progress's ring, marker and
// caption, read off the screen.

#include <cmath>
#include <numbers>
#include <vector>

#include "controls/uPelluxCircleProgress.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxSpeedometer.h"
#include "draw/uQvColor32.h"
#include "framework/uQvFormReader.h"
#include "framework/uQvFormWriter.h"
#include "platform/uQvInput.h"
#include "controls/pellux_fixture.h"

namespace {

constexpr uint32_t Background = 0x1E3C5Au;  // the form's RGB(30, 60, 90)
constexpr uint32_t BackColor = 0x102030u, FillColor = 0x30C050u, ThumbColor = 0xE0E0E0u, HotColor = 0xF0A020u;

// Solid skin images, so that each part reads off the screen by its colour.
class GaugeTest : public PelluxTest {
protected:
    void SetUp() override {
        PelluxTest::SetUp();
        const auto Solid = [](TPelluxImage& I, int W, int H, uint32_t Color) {
            I.SetSize(W, H);
            I.Clear(Color | 0xFF000000u);
        };
        Solid(Back, 20, 13, BackColor);
        Solid(Fill, 20, 13, FillColor);
        Solid(Thumb, 10, 15, ThumbColor);
        Solid(Hot, 12, 15, HotColor);
        SkinResManager().OnGetImage = [this](TObject*, const String& Name, TPelluxImage*& Image) {
            if (Name == u"PelluxBar_base") Image = &Back;
            if (Name == u"PelluxBar_cur") Image = &Fill;
            if (Name == u"Thumb") Image = &Thumb;
            if (Name == u"ThumbHot") Image = &Hot;
        };
    }
    void TearDown() override {
        SkinResManager().OnGetImage = nullptr;
        PelluxTest::TearDown();
    }
    TPelluxProgressBar* NewBar(TRect R, bool Slider) {
        auto* B = Place<TPelluxProgressBar>(R);
        B->OnChanged = [this](TObject*) { ++Changes; };
        if (Slider) {
            B->TrackButton()->SetNormal(u"Thumb");
            B->TrackButton()->SetVisible(true);
        }
        ProcessMessages();
        return B;
    }
    // The pixel of a client point of C, without alpha.
    uint32_t Shown(const TControl* C, int X, int Y) {
        ProcessMessages();
        return At(C, X, Y) & 0xFFFFFF;
    }
    // The pixel at Radius from the point (Cx, Cy) of C in the screen direction Degrees.
    uint32_t Polar(const TControl* C, double Cx, double Cy, double Radius, double Degrees) {
        const double A = Degrees * std::numbers::pi / 180;
        return Shown(C, static_cast<int>(std::floor(Cx + Radius * std::cos(A))),
                     static_cast<int>(std::floor(Cy + Radius * std::sin(A))));
    }
    void Press(const TControl* C, int X, int Y) {
        MoveTo(C, X, Y);
        Headless->Press();
        RunScript();
    }
    void Release() {
        Headless->Release();
        RunScript();
    }
    void Keys(std::initializer_list<int> Codes) {
        for (const int K : Codes) Headless->Key(K);
        RunScript();
    }
    TPelluxImage Back, Fill, Thumb, Hot;
    int Changes = 0;
};

uint32_t Rgb(TColor C) {
    return ToColor32(C) & 0xFFFFFF;
}

// The figures are blended in: an opaque fill comes within one step of its colour.
::testing::AssertionResult Near(uint32_t Actual, uint32_t Expected) {
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const int D =
            static_cast<int>((Actual >> Shift) & 0xFF) - static_cast<int>((Expected >> Shift) & 0xFF);
        if (D < -1 || D > 1)
            return ::testing::AssertionFailure() << std::hex << Actual << " is not " << Expected;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(GaugeTest, FillWidthsAreExactFractionsOfTheBar) {
    auto* B = NewBar(Rect(10, 10, 110, 27), false);
    // 29 % of 100 pixels is 29 pixels.
    B->SetValue(29);
    EXPECT_EQ(Shown(B, 28, 8), FillColor);
    EXPECT_EQ(Shown(B, 29, 8), BackColor);
    // The background is the image's height, centred.
    EXPECT_EQ(Shown(B, 50, 1), Background);
    EXPECT_EQ(Shown(B, 50, 2), BackColor);
    B->SetWidth(200);
    B->SetValue(50);
    EXPECT_EQ(B->FillWidth(), 100);
    EXPECT_EQ(Shown(B, 99, 8), FillColor);
    EXPECT_EQ(Shown(B, 100, 8), BackColor);
    // A third is truncated; a range below zero works alike.
    B->SetMaxValue(3);
    B->SetValue(1);
    EXPECT_EQ(B->FillWidth(), 66);
    B->SetMinValue(-100);
    B->SetMaxValue(-10);
    B->SetValue(-55);
    EXPECT_EQ(B->FillWidth(), 100);
    // Equal bounds: range 1, nothing filled.
    B->SetMinValue(-10);
    EXPECT_EQ(B->Value(), -10);
    EXPECT_EQ(B->FillWidth(), 0);
    EXPECT_EQ(Shown(B, 0, 8), BackColor);
    // Below 30 pixels the bar draws nothing of its own.
    B->SetWidth(29);
    EXPECT_EQ(Shown(B, 10, 8), Background);
}

TEST_F(GaugeTest, ValueRulesAndUpdates) {
    auto* B = NewBar(Rect(10, 10, 110, 27), false);
    B->SetValue(150);
    EXPECT_EQ(B->Value(), 100);
    B->SetValue(100);
    EXPECT_EQ(Changes, 1);
    // New bounds pull the value in without an event.
    B->SetMaxValue(60);
    EXPECT_EQ(B->Value(), 60);
    B->SetMinValue(-20);
    B->SetMaxValue(-30);
    EXPECT_EQ(B->Value(), -30);
    EXPECT_EQ(Changes, 1);
    B->SetMaxValue(100);
    B->BeginUpdate();
    B->SetValue(10);
    B->BeginUpdate();
    B->EndUpdate();
    B->EndUpdate();
    B->EndUpdate();
    EXPECT_EQ(B->Value(), 10);
    EXPECT_EQ(Changes, 1);
    B->SetValue(20);
    EXPECT_EQ(Changes, 2);
}

TEST_F(GaugeTest, ThumbStaysInsideAtBothEnds) {
    auto* S = NewBar(Rect(10, 10, 210, 31), true);
    // The thumb's right edge is at the value's place: 50 of 0 .. 100 on 200 pixels.
    EXPECT_EQ(S->ThumbRect(), Rect(90, 3, 100, 18));
    EXPECT_EQ(Shown(S, 95, 10), ThumbColor);
    S->SetValue(0);
    EXPECT_EQ(S->ThumbRect(), Rect(0, 3, 10, 18));
    EXPECT_EQ(Shown(S, 0, 10), ThumbColor);
    S->SetValue(100);
    EXPECT_EQ(S->ThumbRect(), Rect(190, 3, 200, 18));
    EXPECT_EQ(Shown(S, 199, 10), ThumbColor);
    // Without AlwaysShow a thumb at the minimum is out of sight until the pointer comes
    // and a hot image shows.
    S->TrackButton()->SetAlwaysShow(false);
    S->TrackButton()->SetHot(u"ThumbHot");
    S->SetValue(0);
    EXPECT_EQ(S->ThumbRect(), Rect(-10, 3, 0, 18));
    MoveTo(S, 100, 10);
    EXPECT_EQ(S->ThumbRect(), Rect(0, 3, 12, 18));
    EXPECT_EQ(Shown(S, 11, 10), HotColor);
    MoveTo(Form, 300, 280);
    // Equal bounds and a track no wider than the thumb put it at the start.
    S->TrackButton()->SetAlwaysShow(true);
    S->SetMaxValue(0);
    EXPECT_EQ(S->ThumbRect(), Rect(0, 3, 10, 18));
    EXPECT_EQ(S->ValueAt(150, 0), 0);
    S->SetMaxValue(100);
    S->SetValue(100);
    S->SetWidth(8);
    EXPECT_EQ(S->ThumbRect(), Rect(0, 3, 10, 18));
}

TEST_F(GaugeTest, HeldTrackJumpsTowardThePointerAlsoBelowZero) {
    // A 202-pixel bar: the track is 200 pixels from x = 1.
    auto* S = NewBar(Rect(10, 10, 212, 31), true);
    Press(S, 151, 10);
    EXPECT_EQ(S->Value(), 75);
    EXPECT_TRUE(S->Paging());
    // Held, it repeats (after 200 ms, then every 100 ms), but the thumb has reached the pointer.
    Wait(1000);
    EXPECT_EQ(S->Value(), 75);
    EXPECT_EQ(Changes, 1);
    Release();
    EXPECT_FALSE(S->Paging());
    // Toward the start; the next tick finds the pointer beyond the thumb and stops.
    Press(S, 21, 10);
    EXPECT_EQ(S->Value(), 10);
    Wait(250);
    EXPECT_FALSE(S->Paging());
    Release();

    // Every value of a range below zero is a value found.
    S->SetMinValue(-100);
    S->SetMaxValue(-10);
    Press(S, 151, 10);
    // round(150 / 200 * 90 - 100) = round(-32.5), to even.
    EXPECT_EQ(S->Value(), -32);
    Release();
    S->SetFocus();
    Keys({VK_HOME, VK_LEFT, VK_NEXT, VK_SUBTRACT});
    EXPECT_EQ(S->Value(), -100);
    Keys({VK_RIGHT, VK_UP, VK_ADD});
    EXPECT_EQ(S->Value(), -97);
    Keys({VK_END, VK_RIGHT, VK_PRIOR});
    EXPECT_EQ(S->Value(), -10);
    Keys({VK_DOWN});
    EXPECT_EQ(S->Value(), -11);

    // A plain bar ignores presses and keys.
    S->TrackButton()->SetVisible(false);
    Press(S, 21, 10);
    Release();
    Keys({VK_HOME});
    EXPECT_EQ(S->Value(), -11);
}

TEST_F(GaugeTest, DraggedThumbFollowsThePointerWithinTheBounds) {
    auto* S = NewBar(Rect(10, 10, 212, 31), true);
    // Thumb (91 .. 101), grabbed at its centre.
    ASSERT_EQ(S->ThumbRect(), Rect(91, 3, 101, 18));
    Press(S, 96, 10);
    EXPECT_TRUE(S->Sliding());
    MoveTo(S, 400, 10);
    EXPECT_EQ(S->Value(), 100);
    MoveTo(S, 51, 40);
    EXPECT_EQ(S->Value(), 25);
    Release();
    EXPECT_FALSE(S->Sliding());
    EXPECT_EQ(Changes, 2);
    // A track press after an off-centre grab jumps the thumb's centre to the pointer.
    Press(S, S->ThumbRect().Left + 1, 10);
    Release();
    Press(S, 151, 10);
    EXPECT_EQ(S->Value(), 75);
    Release();
}

TEST_F(GaugeTest, StoredLayoutsComeBackWhole) {
    // The bounds are read before the values they limit; sub-objects are filled in place.
    auto* S = NewBar(Rect(10, 10, 212, 31), true);
    S->SetMinValue(-50);
    S->SetMaxValue(200);
    S->SetValue(150);
    S->TrackButton()->SetOffset(5);
    S->TrackButton()->SetAlwaysShow(false);
    S->Caption()->SetText(u"进度");
    TPelluxProgressBar Bar(nullptr);
    ReadComponentText(&Bar, WriteComponentText(S));
    EXPECT_EQ(Bar.MinValue(), -50);
    EXPECT_EQ(Bar.Value(), 150);
    EXPECT_TRUE(Bar.TrackButton()->Visible());
    EXPECT_EQ(Bar.TrackButton()->Normal(), u"Thumb");
    EXPECT_EQ(Bar.TrackButton()->Offset(), 5);
    EXPECT_FALSE(Bar.TrackButton()->AlwaysShow());
    EXPECT_EQ(Bar.Caption()->Text(), u"进度");

    auto* D = Place<TPelluxSpeedometer>(Rect(0, 0, 100, 100));
    D->SetMaxValue(240);
    D->SetValue(168);
    D->Colors()->SetArrowEndColor(clRed);
    D->FontTicks()->SetSize(9);
    TPelluxSpeedometer Dial(nullptr);
    ReadComponentText(&Dial, WriteComponentText(D));
    EXPECT_EQ(Dial.Value(), 168);
    EXPECT_EQ(Dial.StartAngle(), D->StartAngle());
    EXPECT_EQ(Dial.Colors()->ArrowEndColor(), clRed);
    EXPECT_EQ(Dial.FontTicks()->Size(), 9);

    auto* C = Place<TPelluxCircleProgress>(Rect(0, 0, 100, 100));
    C->SetMaxValue(400);
    C->SetValue(300);
    C->Colors()->SetPointColor(clBlack);
    TPelluxCircleProgress Ring(nullptr);
    ReadComponentText(&Ring, WriteComponentText(C));
    EXPECT_EQ(Ring.Percent(), 75);
    EXPECT_EQ(Ring.Caption()->Text(), u"%");
    EXPECT_EQ(Ring.Colors()->PointColor(), clBlack);
}

// ---- speedometer --------------------------------------------------------------------------

TEST_F(GaugeTest, SpeedometerTicksReadTheRangeInTenSteps) {
    auto* S = Place<TPelluxSpeedometer>(Rect(0, 0, 200, 200));
    EXPECT_EQ(S->TickText(0), u"0");
    EXPECT_EQ(S->TickText(3), u"30");
    EXPECT_EQ(S->TickText(10), u"100");
    // An odd range: the step is truncated and the last tick falls short of the maximum.
    S->SetMaxValue(95);
    EXPECT_EQ(S->TickText(10), u"90");
    S->SetMinValue(-50);
    S->SetMaxValue(53);
    EXPECT_EQ(S->TickText(1), u"-40");
    EXPECT_EQ(S->TickText(10), u"50");
    // Under ten the step is 0: every tick reads the minimum.
    S->SetMinValue(0);
    S->SetMaxValue(7);
    EXPECT_EQ(S->TickText(10), u"0");
}

TEST_F(GaugeTest, SpeedometerArcCapsAndNeedleFollowTheValue) {
    auto* S = Place<TPelluxSpeedometer>(Rect(0, 0, 200, 200));
    int Events = 0;
    S->OnChanged = [&Events](TObject*) { ++Events; };
    const uint32_t Normal = Rgb(S->Colors()->CircleNormalColor());
    const uint32_t Progress = Rgb(S->Colors()->CircleProgressColor());
    // Thickness 23: dial 200 - 23 - 18 = 159, its middle line at radius 79.5 about (100, 100).
    const double Track = 79.5, Cap = 64;
    // The middle value: the arc up to the top, the needle straight up, its gradient from
    // the start colour at the hub to the end colour at the tip.
    EXPECT_EQ(S->StartAngle(), 150);
    EXPECT_TRUE(Near(Polar(S, 100, 100, Track, 200), Progress));
    EXPECT_TRUE(Near(Polar(S, 100, 100, Track, 340), Normal));
    EXPECT_TRUE(Near(Shown(S, 100, 95), Rgb(S->Colors()->ArrowStartColor())));
    EXPECT_TRUE(Near(Shown(S, 100, 56), Rgb(S->Colors()->ArrowEndColor())));
    EXPECT_EQ(Shown(S, 100, 120), Background);
    EXPECT_TRUE(Near(Polar(S, 100, 100, Cap, 121.5), Progress));
    EXPECT_TRUE(Near(Polar(S, 100, 100, Cap, 58.5), Normal));

    // At the minimum: no arc, the needle at the lower left, both caps plain.
    S->SetValue(-5);
    EXPECT_EQ(S->Value(), 0);
    EXPECT_TRUE(Near(Polar(S, 100, 100, Track, 200), Normal));
    EXPECT_TRUE(Near(Polar(S, 100, 100, 44, 120), Rgb(S->Colors()->ArrowEndColor())));
    EXPECT_EQ(Shown(S, 100, 80), Background);
    EXPECT_TRUE(Near(Polar(S, 100, 100, Cap, 121.5), Normal));
    // At the maximum both caps light up.
    S->SetValue(1000);
    EXPECT_TRUE(Near(Polar(S, 100, 100, Cap, 121.5), Progress));
    EXPECT_TRUE(Near(Polar(S, 100, 100, Cap, 58.5), Progress));
    EXPECT_TRUE(Near(Polar(S, 100, 100, Track, 50), Progress));
    S->SetValue(100);
    EXPECT_EQ(Events, 2);
    // Equal bounds: the track only, no needle.
    S->SetMinValue(100);
    EXPECT_EQ(S->StartAngle(), 0);
    EXPECT_TRUE(Near(Polar(S, 100, 100, Track, 50), Normal));
    EXPECT_EQ(Polar(S, 100, 100, 30, 60), Background);
    EXPECT_EQ(Events, 2);
}

// At the maximum the arc covers the track and nothing beside it, and a control lying on
// the dial (a reading) shows the dial as it is now, not as it was.
TEST_F(GaugeTest, SpeedometerArcStaysOnTheTrackAndChildrenFollowIt) {
    auto* S = Place<TPelluxSpeedometer>(Rect(0, 0, 200, 200));
    // A needle in colours of its own, so the arc's colour marks only the arc, caps and ticks.
    S->Colors()->SetArrowStartColor(RGB(255, 0, 0));
    S->Colors()->SetArrowEndColor(RGB(255, 0, 0));
    auto* Reading = Place<TPelluxCustomControl>(S, Rect(110, 150, 170, 190));
    const uint32_t Progress = Rgb(S->Colors()->CircleProgressColor());
    const auto Picture = [&] {
        ProcessMessages();
        std::vector<uint32_t> P;
        for (int Y = 0; Y < 200; ++Y)
            for (int X = 0; X < 200; ++X) P.push_back(At(S, X, Y) & 0xFFFFFF);
        return P;
    };
    S->SetValue(S->MinValue());
    const std::vector<uint32_t> Bare = Picture();
    S->SetValue(S->MaxValue());
    const std::vector<uint32_t> Full = Picture();
    int Reached = 0;
    for (size_t I = 0; I < Full.size(); ++I) {
        if (!Near(Full[I], Progress)) continue;
        ++Reached;
        ASSERT_NE(Bare[I], Background) << "at " << I % 200 << ", " << I / 200;
    }
    EXPECT_GT(Reached, 1000);
    // The track's end at the maximum lies under the reading, lit, and plain again after.
    const auto UnderReading = [&] { return Polar(Reading, -10, -50, 84, 57); };
    EXPECT_TRUE(Near(UnderReading(), Progress));
    S->SetValue(S->MinValue());
    EXPECT_TRUE(Near(UnderReading(), Rgb(S->Colors()->CircleNormalColor())));
    EXPECT_EQ(Picture(), Bare);
}

// ---- circle progress ----------------------------------------------------------------------

TEST_F(GaugeTest, CircleProgressRingMarkerAndCaption) {
    auto* C = Place<TPelluxCircleProgress>(Rect(0, 0, 180, 180));
    int Events = 0;
    C->OnChanged = [&Events](TObject*) { ++Events; };
    const uint32_t Normal = Rgb(C->Colors()->CircleNormalColor());
    const uint32_t Progress = Rgb(C->Colors()->CircleProgressColor());
    // Thickness 14: 180 - 14 - 11 = 155 across the ring's middle line.
    EXPECT_EQ(C->RingDiameter(), 155);
    const double R = 77.5;
    // Half of the turn from the top: the right half in progress, the marker at the bottom.
    EXPECT_EQ(C->Percent(), 50);
    EXPECT_TRUE(Near(Polar(C, 90, 90, R, 0), Progress));
    EXPECT_TRUE(Near(Polar(C, 90, 90, R, 180), Normal));
    EXPECT_TRUE(Near(Polar(C, 90, 90, R, 90), Rgb(C->Colors()->PointColor())));
    EXPECT_EQ(Polar(C, 90, 90, R + 8.5, 0), Background);
    // The number's ink lies within the middle of the ring.
    bool Ink = false;
    for (int X = 60; X < 120; ++X) Ink = Ink || Shown(C, X, 90) != Background;
    EXPECT_TRUE(Ink);

    C->SetValue(150);
    C->SetValue(150);
    EXPECT_EQ(C->Value(), 100);
    EXPECT_EQ(Events, 1);
    EXPECT_TRUE(Near(Polar(C, 90, 90, R, 180), Progress));
    C->BeginUpdate();
    C->SetValue(1);
    C->EndUpdate();
    EXPECT_EQ(Events, 1);
    EXPECT_EQ(C->Percent(), 1);
    // Equal bounds: the ring alone and "0".
    C->SetMaxValue(1);
    C->SetMinValue(1);
    EXPECT_EQ(C->Percent(), 0);
    EXPECT_TRUE(Near(Polar(C, 90, 90, R, 0), Normal));
    EXPECT_TRUE(Near(Polar(C, 90, 90, R, 270), Normal));
}

}  // namespace
