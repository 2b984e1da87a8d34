// The controls gallery: repainting any one control gives the screen a full repaint gives,
// at 100 % and at 150 %; every clickable control of every page pressed, left, returned to
// and released does what its kind does.

#include <functional>

#include "app/frmGallery.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxControls.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "platform/uQvHighDpi.h"
#include "platform/uQvScreen.h"
#include "platform/uQvWinPaint.h"
#include "support/qv_headless_fixture.h"

namespace {

// TearDown undoes SetUp in reverse: it shuts the application down, then turns high DPI off again.
class GalleryTest : public TQvHeadlessTest {
protected:
    void SetUp() override {
        TQvHeadlessTest::SetUp();
        HighDPIEnabled = true;
        RegisterPelluxControls();
        AppInit();
    }
    void TearDown() override {
        AppShutdown();
        HighDPIEnabled = false;
        TQvHeadlessTest::TearDown();
    }
    // Advances the headless clock by Ms and then handles the messages, so timers due by then fire.
    void Wait(uint64_t Ms) {
        Headless->Advance(Ms);
        ProcessMessages();
    }
    // Copies R row by row from the composed screen into one vector, left to right and top to
    // bottom. R is in screen coordinates.
    static std::vector<uint32_t> Pixels(const TRect& R) {
        const TGdiBitmap& Screen = QvComposedScreen();
        std::vector<uint32_t> P;
        for (int Y = R.Top; Y < R.Bottom; ++Y) P.insert(P.end(), Screen.Row(Y) + R.Left, Screen.Row(Y) + R.Right);
        return P;
    }
    // Visits depth-first, each control before its children; only TWinControl children are
    // descended into.
    static void Walk(TWinControl* Parent, const std::function<void(TControl*)>& Visit) {
        for (int I = 0; I < Parent->ControlCount(); ++I) {
            TControl* C = Parent->Controls(I);
            Visit(C);
            if (auto* W = dynamic_cast<TWinControl*>(C)) Walk(W, Visit);
        }
    }
};

TEST_F(GalleryTest, RepaintingOneControlMatchesAFullRepaint) {
    // 96 and 144 pixels per inch are 100 % and 150 % (144 / 96 = 1.5).
    for (const int PPI : {96, 144}) {
        SCOPED_TRACE(PPI);
        auto* Gallery = new TGalleryForm(nullptr);
        if (PPI != 96) Gallery->ScaleForPPI(PPI);
        Gallery->Show();
        ProcessMessages();
        const TRect R = Gallery->BoundsRect();
        // Invalidates and erases the form and all its children to get the reference image Full.
        RedrawWindow(Gallery->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        ProcessMessages();
        const std::vector<uint32_t> Full = Pixels(R);
        int Checked = 0;
        Walk(Gallery, [&](TControl* C) {
            // Only one control is repainted, but the whole form is compared, so any pixel that
            // control draws differently fails the check.
            C->Invalidate();
            ProcessMessages();
            EXPECT_TRUE(Pixels(R) == Full) << "after repainting " << StringToUtf8(C->ClassName());
            ++Checked;
        });
        // The count guards against a walk that visits nothing and so compares nothing.
        EXPECT_GT(Checked, 30);
        delete Gallery;
        ProcessMessages();
    }
}

TEST_F(GalleryTest, PressLeaveReturnAndReleaseOnEveryClickableControl) {
    int Tried = 0;
    for (const TGalleryPage& Page : GalleryPages()) {
        SCOPED_TRACE(Page.Name);
        // A new gallery form is made for each page and deleted at the end of that page's loop.
        auto* Gallery = new TGalleryForm(nullptr, Page);
        Gallery->Show();
        // Past the delayed refresh of controls that start with one (their first full paint
        // measures automatic widths).
        Wait(20);
        // The header's corner: on the gallery, off every control that can be pressed.
        const TPoint Away = Gallery->ClientToScreen(TPoint{890, 8});
        // Moves the pointer and plays the move at once.
        const auto Go = [&](TPoint P) {
            Headless->MouseMove(P.X, P.Y);
            RunScript();
        };
        // Presses or releases the button at the pointer's current position.
        const auto Button = [&](bool Down) {
            Down ? Headless->Press() : Headless->Release();
            RunScript();
        };
        // The controls are gathered once, before any input is sent, and then iterated.
        std::vector<TControl*> All;
        Walk(Gallery, [&](TControl* C) { All.push_back(C); });
        for (TControl* C : All) {
            if (!C->Visible()) continue;
            SCOPED_TRACE(StringToUtf8(C->ClassName() + u" " + C->Caption()));
            const TPoint Centre = QvControlCenter(C);
            if (auto* Bar = dynamic_cast<TPelluxScrollBar*>(C)) {
                // A held arrow steps at the press, pauses off it and goes on back on it.
                const TRect Far = Bar->Geometry().Part(TQvScrollBarPart::Far);
                const TPoint On = Bar->ClientToScreen(TPoint{(Far.Left + Far.Right) / 2, (Far.Top + Far.Bottom) / 2});
                // The Far arrow steps the position up by one.
                const int Start = Bar->Position();
                Go(On);
                Button(true);
                EXPECT_EQ(Bar->Position(), Start + 1);
                Go(Away);
                // 30 waits of 10 ms, 300 ms in all, off the arrow: the position does not step
                // further.
                for (int I = 0; I < 30; ++I) Wait(10);
                EXPECT_EQ(Bar->Position(), Start + 1);
                Go(On);
                // 100 ms back on the arrow lets the repeat go on, so the position passes Start +
                // 1.
                for (int I = 0; I < 10; ++I) Wait(10);
                EXPECT_GT(Bar->Position(), Start + 1);
                Button(false);
                ++Tried;
                continue;
            }
            auto* Slider = dynamic_cast<TPelluxProgressBar*>(C);
            // Only a progress bar whose track button is visible is handled as a slider; the others
            // fall through to the checks below.
            if (Slider != nullptr && Slider->TrackButton()->Visible()) {
                // The thumb drags: off to the right it reaches the maximum; the release
                // ends the drag wherever it is.
                const TRect T = Slider->ThumbRect();
                const TPoint Grip = Slider->ClientToScreen(CenterPoint(T));
                Go(Grip);
                Button(true);
                // A drag starts only on an enabled slider.
                EXPECT_EQ(Slider->Sliding(), Slider->Enabled());
                Go(Away);
                if (Slider->Enabled()) {
                    EXPECT_EQ(Slider->Value(), Slider->MaxValue());
                }
                Go(Grip);
                // The release happens back on the grip, and the drag still ends.
                Button(false);
                EXPECT_FALSE(Slider->Sliding());
                ++Tried;
                continue;
            }
            if (auto* Bar = dynamic_cast<TPelluxCustomToolbar*>(C)) {
                // Every button item clicks once when enabled (a tab that may be dragged is
                // only clicked: pulled away it would move).
                const auto* Tabs = dynamic_cast<TPelluxCustomTabset*>(Bar);
                const bool Drags = Tabs != nullptr && Tabs->AllowDragTab();
                std::vector<int> Clicked, Expected;
                Bar->OnItemClick = [&Clicked](TObject*, int I) { Clicked.push_back(I); };
                for (int I = 0; I < Bar->Items()->Count(); ++I) {
                    const TPelluxToolbarItem* Item = Bar->Items()->Items(I);
                    // Left of the menu zone, close button and scroll buttons, inside the bar.
                    const TPoint In{Item->Rect().Left + 6, Item->Rect().Bottom - 6};
                    // When scrolling is on, points under the back or front scroll button are
                    // skipped, since the press would hit that button.
                    const bool Covered = Bar->Layout().ScrollEnabled &&
                                         (PtInRect(Bar->BackButtonRect(), In) || PtInRect(Bar->FrontButtonRect(), In));
                    // Skipped items: hidden ones, non-buttons, those with a drop-down menu, and
                    // those whose point is outside the client area.
                    if (!Item->Visible() || Item->Kind() != tkButton || Item->DropdownMenu() != nullptr ||
                        !PtInRect(Bar->ClientRect(), In) || Covered)
                        continue;
                    const TPoint On = Bar->ClientToScreen(In);
                    Go(On);
                    Button(true);
                    // Items that do not drag are left and returned to while the button is held,
                    // before the release.
                    if (!Drags) {
                        Go(Away);
                        Go(On);
                    }
                    Button(false);
                    Go(Away);
                    // Only enabled items are expected. Clicked must match Expected in the same
                    // order, one entry each.
                    if (Item->Enabled()) Expected.push_back(I);
                    ++Tried;
                }
                // The handler captures the local Clicked, so it is removed before the vector goes
                // out of scope.
                Bar->OnItemClick = nullptr;
                EXPECT_EQ(Clicked, Expected);
                continue;
            }
            auto* Push = dynamic_cast<TPelluxCustomButton*>(C);
            auto* Check = dynamic_cast<TPelluxCheckBox*>(C);
            auto* Radio = dynamic_cast<TPelluxRadioBox*>(C);
            auto* Switch = dynamic_cast<TPelluxSwitchButton*>(C);
            auto* Link = dynamic_cast<TQvURLButton*>(C);
            if (Push == nullptr && Check == nullptr && Radio == nullptr && Switch == nullptr && Link == nullptr)
                continue;
            int Clicks = 0;
            // The control's OnClick is replaced by a counter for this one press and set to null
            // afterwards.
            C->OnClick = [&Clicks](TObject*) { ++Clicks; };
            const bool Enabled = C->Enabled();
            const bool WasChecked = Check != nullptr ? Check->Checked() : Radio != nullptr ? Radio->Checked() : false;
            const bool WasOn = Switch != nullptr && Switch->Checked();
            // Press at the centre, leave, return, and release on the centre.
            Go(Centre);
            Button(true);
            Go(Away);
            Go(Centre);
            Button(false);
            Go(Away);
            ++Tried;
            C->OnClick = nullptr;
            // A disabled control reports no click.
            if (!Enabled) {
                EXPECT_EQ(Clicks, 0);
                continue;
            }
            if (Push != nullptr) {
                // One click; an ungrouped button ends up, a grouped one latched down.
                EXPECT_EQ(Clicks, 1);
                // After the release, an ungrouped button (GroupIndex 0) is up and a grouped one
                // stays down; in both cases the mouse is no longer held.
                EXPECT_EQ(Push->Down(), Push->GroupIndex() != 0);
                EXPECT_FALSE(Push->MouseHeld());
            } else if (Check != nullptr) {
                EXPECT_EQ(Clicks, 1);
                // A check box flips its state once.
                EXPECT_NE(Check->Checked(), WasChecked);
            } else if (Radio != nullptr) {
                // Only a box that was not checked yet reports the click.
                EXPECT_TRUE(Radio->Checked());
                EXPECT_EQ(Clicks, WasChecked ? 0 : 1);
            } else if (Switch != nullptr) {
                EXPECT_NE(Switch->Checked(), WasOn);
                // The switch flips, and with the pointer gone its visual state is back to Normal.
                EXPECT_EQ(Switch->VisualState(), TQvVisualState::Normal);
            } else {
                // What is left is the link button, which reports one click.
                EXPECT_EQ(Clicks, 1);
            }
        }
        delete Gallery;
        ProcessMessages();
    }
    // Across all pages, more than 20 controls or items must have been tried.
    EXPECT_GT(Tried, 20);
}

}  // namespace
