// The start-up object: a whole headless run through it, and the misuses that end the
// program with a message and an exit status rather than a crash.

#include <gtest/gtest.h>

#include "controls/uPelluxApp.h"
#include "forms/uPelluxNCButton.h"
#include "forms/uPelluxTitleBar.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvWinPos.h"

namespace {

// A main form with the standard title bar; the screen point of its close button.
TPoint NewMainForm(TForm*& Form) {
    Application->CreateForm(Form);
    Form->SetBounds(100, 100, 300, 200);
    const TRect R = AddStandardTitleBar(Form)->CloseButton()->ClientRect();
    return TPoint{100 + (R.Left + R.Right) / 2, 100 + R.Bottom - 4};
}

}  // namespace

TEST(PelluxApp, RunsTheMainFormUntilItClosesAndFailsARunThatLeftItsScript) {
    for (bool LeftOver : {false, true}) {
        {
            TPelluxApp App(pbHeadless);
            ASSERT_TRUE(AppInitialized());
            ASSERT_EQ(App.Headless(), QvHeadless());
            TForm* Form = nullptr;
            const TPoint Close = NewMainForm(Form);
            App.Headless()->Delay(100);
            // The click, scripted by a step, runs before the step queued after that one.
            App.Headless()->Step([&] { App.Headless()->Click(Close.X, Close.Y); });
            if (LeftOver) App.Headless()->Step([] {});
            testing::internal::CaptureStderr();
            const int Status = App.Run();
            const std::string Said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(Status, LeftOver ? PelluxExitFailed : 0) << Said;
            EXPECT_EQ(Said.find("1 scripted steps not run") != std::string::npos, LeftOver) << Said;
        }
        // Every form freed and the library shut down: the next start-up is a fresh one.
        EXPECT_FALSE(AppInitialized());
    }
}

TEST(PelluxAppDeathTest, MisusesEndTheProgramWithAMessageAndAStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto Misuse = testing::ExitedWithCode(QvMisuseExit);
    EXPECT_EXIT(Application->Run(), Misuse,
                "pellux: Application was used before the library was set up.*TPelluxApp");
    EXPECT_EXIT(Screen->FormCount(), Misuse, "pellux: Screen was used before");
    EXPECT_EXIT(
        {
            TPelluxApp First(pbHeadless);
            TPelluxApp Second(pbHeadless);
        },
        Misuse, "pellux: a second TPelluxApp was made while the first one lives");
    EXPECT_EXIT(
        {
            AppInit();
            TPelluxApp App(pbHeadless);
        },
        Misuse, "pellux: a TPelluxApp was made after the library was set up by hand");
}
