// The form skin on a window: what it reserves and paints, the frame without the skin,
// minimize and restore hiding, the first show, maximizing, the title bar's mouse rules and
// the references it keeps.

#include "controls/form_skin_fixture.h"
#include "controls/uPelluxPanel.h"
#include "draw/uPelluxDPI.h"
#include "forms/uPelluxMainMenu.h"
#include "forms/uPelluxMenu.h"
#include "forms/uQvFormBorder.h"
#include "framework/uQvMenus.h"
#include "platform/uQvMessages.h"
#include "platform/uQvMonitors.h"
#include "platform/uQvWinInternal.h"
#include "skin/uPelluxRes.h"

namespace {

// Value blended over an opaque Base, as the frame lines are.
uint32_t Over(TColor32 Base, TColor32 Value) {
    // A 1x1 surface lets the library's own blend make the expected colour, so the checks follow
    // whatever rounding SetPixelTS uses.
    TSurface32 S;
    S.SetSize(1, 1);
    S.Clear(Base);
    S.SetPixelTS(0, 0, Value);
    // Alpha is masked off, as in the At lambda, so both sides compare RGB only.
    return S.GetPixel(0, 0) & 0xFFFFFF;
}

// The colours of the outermost frame line and the line inside it, blended over the title or the
// client.
constexpr TColor32 Outer = 0x80000000, Inner = 0xB0FFFFFF;

TEST_F(FormSkinTest, FrameLinesAndCutCornersAreWhereTheyBelong) {
    TForm* F = NewSkinned(Bounds(500, 100, 300, 200), bsSizeable, false);
    Skin->SetActiveGradient(false);
    Skin->SetTitlerColor(RGB(0, 0, 200));
    Skin->SetColor(RGB(240, 240, 240));
    ShowAndSettle(F);
    // With a 2-pixel frame and a 27-pixel title, the client is 300 - 2 - 2 = 296 wide and 200 - 27
    // - 2 = 171 high.
    EXPECT_EQ(F->ClientRect(), Rect(0, 0, 296, 171));
    const TColor32 Title = Color32(0, 0, 200), Client = Color32(240, 240, 240);
    auto At = [&](int X, int Y) { return WinAt(F, X, Y) & 0xFFFFFF; };
    // Rows 0 and 1 hold the two lines and row 2 is plain title colour, so each line is one pixel
    // thick.
    EXPECT_EQ(At(150, 0), Over(Title, Outer));
    EXPECT_EQ(At(150, 1), Over(Title, Inner));
    EXPECT_EQ(At(150, 2), Title & 0xFFFFFF);
    // Rows 27, 100 and 197 run from the first client row to just above the bottom lines, so each
    // crosses the side frames.
    for (int Y : {27, 100, 197}) {
        EXPECT_EQ(At(0, Y), Over(Client, Outer)) << Y;
        EXPECT_EQ(At(1, Y), Over(Client, Inner)) << Y;
        EXPECT_EQ(At(299, Y), Over(Client, Outer)) << Y;
        EXPECT_EQ(At(298, Y), Over(Client, Inner)) << Y;
        EXPECT_EQ(At(2, Y), Client & 0xFFFFFF) << Y;
    }
    EXPECT_EQ(At(150, 199), Over(Client, Outer));
    EXPECT_EQ(At(150, 198), Over(Client, Inner));
    // The window region cuts the four corner pixels: the desktop shows there.
    const uint32_t Desktop = WinAt(F, -50, -50) & 0xFFFFFF;
    for (TPoint P : {TPoint{0, 0}, TPoint{299, 0}, TPoint{0, 199}, TPoint{299, 199}})
        EXPECT_EQ(At(P.X, P.Y), Desktop) << P.X << "," << P.Y;
    // Only the single corner pixel is cut: its neighbour on the top row is painted.
    EXPECT_NE(At(1, 0), Desktop);
    // Maximized: no frame, no lines, no cut corners.
    SendMessage(F->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ProcessMessages();
    // FramWidth drops to 0 while maximized, but RealFrameWidth still reports 2.
    EXPECT_EQ(Skin->FramWidth(), 0);
    EXPECT_EQ(Skin->RealFrameWidth(), 2);
    EXPECT_EQ(At(0, 100), Client & 0xFFFFFF);
    // The corner pixel now shows the title colour, with no line and no cut.
    EXPECT_EQ(At(0, 0), Title & 0xFFFFFF);
}

TEST_F(FormSkinTest, WithoutTheSkinTheWindowKeepsAndPaintsItsOwnFrame) {
    // A form without the skin gives the reference frame and client size.
    TForm* Plain = Create<TForm>(Application);
    Plain->SetBoundsRect(Bounds(500, 500, 300, 200));
    ShowAndSettle(Plain);
    TForm* F = NewSkinned(Bounds(500, 100, 300, 200), bsSizeable, false);
    Skin->SetActive(false);
    ShowAndSettle(F);
    // With the skin inactive, the skinned form's client rect matches the plain form's.
    EXPECT_EQ(F->ClientRect(), Plain->ClientRect());
    // The plain frame in both looks: the activation repaints it.
    for (BOOL Active : {FALSE, TRUE}) {
        // Both forms get the same activation state, so the frames compared are drawn in the same
        // look.
        SendMessage(F->Handle(), WM_NCACTIVATE, Active, 0);
        SendMessage(Plain->Handle(), WM_NCACTIVATE, Active, 0);
        ProcessMessages();
        for (TPoint P : {TPoint{0, 50}, TPoint{150, 5}, TPoint{150, 199}})
            EXPECT_EQ(WinAt(F, P.X, P.Y), WinAt(Plain, P.X, P.Y)) << Active << ": " << P.X << "," << P.Y;
    }
    // Back on, the skin reserves its own frame again.
    Skin->SetActive(true);
    ProcessMessages();
    // Turning the skin back on restores the 296 x 171 client without a new show.
    EXPECT_EQ(F->ClientRect(), Rect(0, 0, 296, 171));
}

TEST_F(FormSkinTest, EveryWayOutOfTheMinimizedStateShowsTheFormAgain) {
    TForm* F = NewSkinned(Bounds(500, 100, 300, 200));
    const HWND H = F->Handle();
    auto Minimize = [&] {
        // The low bits of the command (how it was given) do not matter.
        SendMessage(H, WM_SYSCOMMAND, SC_MINIMIZE | 3, 0);
        ProcessMessages();
        ASSERT_TRUE(IsIconic(H));
        // While iconic, the skin marks the form as minimizing (not restored) and hides it through
        // a blend value of 0.
        EXPECT_EQ(Skin->FormState() & (QvFormMinimizing | QvFormRestored), QvFormMinimizing);
        EXPECT_TRUE(F->AlphaBlend());
        EXPECT_EQ(F->AlphaBlendValue(), 0);
    };
    auto ExpectShown = [&](const char* How) {
        ProcessMessages();
        EXPECT_FALSE(IsIconic(H)) << How;
        // After a restore, the flags swap, and blending is switched off with the value back at
        // 255.
        EXPECT_EQ(Skin->FormState() & (QvFormMinimizing | QvFormRestored), QvFormRestored) << How;
        EXPECT_FALSE(F->AlphaBlend()) << How;
        EXPECT_EQ(F->AlphaBlendValue(), 255) << How;
    };
    Minimize();
    // A restore command with low bits set, like the minimize above.
    SendMessage(H, WM_SYSCOMMAND, SC_RESTORE | 2, 0);
    ExpectShown("SC_RESTORE");
    Minimize();
    ShowWindow(H, SW_RESTORE);
    ExpectShown("SW_RESTORE");
    Minimize();
    F->SetWindowState(wsNormal);
    ExpectShown("WindowState");
    // A minimize by ShowWindow alone is noticed too.
    ShowWindow(H, SW_MINIMIZE);
    ProcessMessages();
    // The form is hidden by alpha here as well.
    EXPECT_EQ(F->AlphaBlendValue(), 0);
    ShowWindow(H, SW_SHOWNORMAL);
    ExpectShown("SW_SHOWNORMAL");
}

TEST_F(FormSkinTest, FirstShowIsTransparentFor30MsThenTheFormsOwnAlpha) {
    TForm* F = NewSkinned(Bounds(500, 100, 300, 200), bsSizeable, false);
    F->SetAlphaBlend(true);
    F->SetAlphaBlendValue(200);
    // Window point (100, 100) is screen (600, 200), sampled before the form exists.
    const uint32_t Desktop = QvComposedScreen().Pixel(600, 200);
    F->Show();
    ProcessMessages();
    EXPECT_EQ(F->AlphaBlendValue(), 0);
    EXPECT_EQ(WinAt(F, 100, 100), Desktop);
    // At 29 ms the form is still fully transparent. Only at 30 ms does the form's own value of 200
    // take over.
    Wait(29);
    EXPECT_EQ(F->AlphaBlendValue(), 0);
    Wait(1);
    EXPECT_TRUE(F->AlphaBlend());
    EXPECT_EQ(F->AlphaBlendValue(), 200);
    EXPECT_NE(WinAt(F, 100, 100), Desktop);
    // Later shows are not faded again.
    F->Hide();
    F->Show();
    ProcessMessages();
    EXPECT_EQ(F->AlphaBlendValue(), 200);
}

TEST_F(FormSkinTest, AMaximizedFormShownAgainKeepsItsHeight) {
    TForm* F = NewSkinned(Bounds(500, 100, 300, 200), bsSizeable, false);
    F->SetWindowState(wsMaximized);
    ShowAndSettle(F);
    // Designed maximized: one short of the work area, grown by one once shown.
    EXPECT_EQ(F->BoundsRect(), Rect(0, 0, 1920, 1040));
    // Repeated hide and show cycles leave the bounds unchanged, so any adjustment made on show
    // does not pile up.
    for (int I = 0; I < 3; ++I) {
        F->Hide();
        ShowAndSettle(F);
        EXPECT_EQ(F->BoundsRect(), Rect(0, 0, 1920, 1040));
    }
    SendMessage(F->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessMessages();
    EXPECT_EQ(F->WindowState(), wsNormal);
    // After restore, the frame is back at its normal 2 pixels.
    EXPECT_EQ(Skin->FramWidth(), 2);
}

TEST_F(FormSkinTest, MaximizeAndRestoreOnASecondaryMonitor) {
    // The secondary monitor's work area is 1280 wide and 1024 - 40 = 984 high.
    Headless->SetMonitors({TQvMonitorDesc{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 96},
                           TQvMonitorDesc{Rect(1920, 0, 3200, 1024), Rect(1920, 40, 3200, 1024), 96}});
    TForm* F = NewSkinned(Bounds(2000, 100, 400, 300));
    SendMessage(F->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ProcessMessages();
    EXPECT_EQ(F->BoundsRect(), Rect(1920, 40, 3200, 1024));
    // Maximized there, the form has no frame. Only the 27-pixel title is taken from the 984-pixel
    // height.
    EXPECT_EQ(F->ClientRect(), Rect(0, 0, 1280, 984 - 27));
    SendMessage(F->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessMessages();
    // Restoring returns to the exact bounds given before maximizing.
    EXPECT_EQ(F->BoundsRect(), Bounds(2000, 100, 400, 300));
    EXPECT_EQ(F->ClientRect(), Rect(0, 0, 396, 271));
}

TEST_F(FormSkinTest, TitleAndFrameAt144DpiAndTheTrackSizes) {
    // HighDPIEnabled is global and is reset at the end of the test.
    HighDPIEnabled = true;
    Headless->SetMonitors({TQvMonitorDesc{Rect(0, 0, 2880, 1620), Rect(0, 0, 2880, 1560), 144}});
    TForm* F = NewSkinned(Bounds(500, 100, 600, 450), bsSizeable, false);
    F->ScaleForPPI(144);
    F->SetBoundsRect(Bounds(500, 100, 600, 450));
    Skin->SetTitleHeight(35);
    ShowAndSettle(F);
    // The title scales to 53 at 144 DPI, but the frame stays 2 pixels: 600 - 4 = 596 and 450 - 53
    // - 2 = 395.
    EXPECT_EQ(F->ClientRect(), Rect(0, 0, 596, 450 - 53 - 2));  // MulDiv(35, 144, 96) = 53
    auto Hit = [&](int X, int Y) {
        const TPoint S = WinToScreen(F, X, Y);
        return SendMessage(F->Handle(), WM_NCHITTEST, 0, MAKELPARAM(S.X, S.Y));
    };
    // Row 52 is the last title row and row 53 the first client row.
    EXPECT_EQ(Hit(300, 52), HTCAPTION);
    EXPECT_EQ(Hit(300, 53), HTCLIENT);
    // The client spans window columns 2 to 597, so x = 597 lies inside it yet reports HTRIGHT.
    EXPECT_EQ(Hit(597, 200), HTRIGHT);
    const MINMAXINFO Mm = QvGetMinMaxInfo(F->Handle());
    EXPECT_EQ(Mm.ptMinTrackSize, (POINT{120, 59}));
    HighDPIEnabled = false;
}

TEST_F(FormSkinTest, TheTitleBarMovesSizesAndMaximizesTheWindow) {
    TForm* F = NewSkinned(Bounds(500, 100, 300, 200));
    // Full-window dragging is disabled for the duration of a move or size. During records the
    // system setting inside OnResize, and After checks it afterwards.
    Skin->Options()->SetDragFullWindows(wkDisable);
    BOOL During = TRUE;
    F->OnResize = [&](TObject*) { SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &During, 0); };
    TPoint S = WinToScreen(F, 150, 10);
    Headless->Drag(S.X, S.Y, S.X + 40, S.Y + 30);
    RunScript();
    // A 40, 30 drag of the title moves the form from (500, 100) to (540, 130) without resizing it.
    EXPECT_EQ(F->BoundsRect(), Bounds(540, 130, 300, 200));
    BOOL After = FALSE;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &After, 0);
    // The setting is back on after the move.
    EXPECT_TRUE(After);
    S = WinToScreen(F, 298, 100);
    Headless->Drag(S.X, S.Y, S.X + 50, S.Y);
    RunScript();
    // Dragging from x = 298, inside the right frame, by 50 grows the width from 300 to 350.
    EXPECT_EQ(F->Width(), 350);
    EXPECT_FALSE(During);
    S = WinToScreen(F, 150, 10);
    // A double click on the title maximizes. The next one restores.
    Headless->DoubleClick(S.X, S.Y);
    RunScript();
    EXPECT_TRUE(IsZoomed(F->Handle()));
    S = WinToScreen(F, 150, 10);
    Headless->DoubleClick(S.X, S.Y);
    RunScript();
    EXPECT_FALSE(IsZoomed(F->Handle()));
    // A form designed without the maximize icon ignores the double click.
    auto* G = Create<TForm>(Application);
    // biMaximize is left out of the border icons.
    G->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    G->SetBoundsRect(Bounds(500, 500, 300, 200));
    new TPelluxForm(G);
    ShowAndSettle(G);
    S = WinToScreen(G, 150, 10);
    Headless->DoubleClick(S.X, S.Y);
    RunScript();
    EXPECT_FALSE(IsZoomed(G->Handle()));
}

TEST_F(FormSkinTest, SizingZonesLieOverTheControlsAlongTheEdgesWithTheirCursor) {
    // The main window's frame: one pixel, square bottom corners.
    TForm* F = NewSkinned(Bounds(300, 100, 400, 300), bsSizeable, false);
    // A 1-pixel frame makes the sizing zones reach past the frame into the client.
    Skin->SetFramWidth(1);
    // An alClient panel covers the whole client, so the zones must act over a child control.
    auto* Page = new TPelluxPanel(F);
    Page->SetParent(F);
    Page->SetAlign(alClient);
    ShowAndSettle(F);
    const auto CursorAt = [&](int X, int Y) {
        MoveToWin(F, X, Y);
        return QvCursorId(GetCursor());
    };
    // 1, 3 and 5 pixels inside each edge and corner, then just past the zone over the page
    // (the arrow comes back at once, not at the next title bar).
    for (const int In : {1, 3, 5}) {
        EXPECT_EQ(CursorAt(200, 300 - In), IDC_SIZENS) << In;
        EXPECT_EQ(CursorAt(400 - In, 150), IDC_SIZEWE) << In;
        // Column 0 is the first pixel, so In - 1 is as deep as 400 - In on the right.
        EXPECT_EQ(CursorAt(In - 1, 150), IDC_SIZEWE) << In;
        EXPECT_EQ(CursorAt(400 - In, 300 - In), IDC_SIZENWSE) << In;
        EXPECT_EQ(CursorAt(In - 1, 300 - In), IDC_SIZENESW) << In;
        EXPECT_EQ(CursorAt(200, 150), IDC_ARROW) << In;
    }
    // Six pixels in, the cursor is the arrow, so the zones are five pixels deep.
    EXPECT_EQ(CursorAt(200, 300 - 6), IDC_ARROW);
    // A drag from 3 pixels inside the bottom edge, over the page, sizes the form.
    const TPoint S = WinToScreen(F, 200, 297);
    Headless->Drag(S.X, S.Y, S.X, S.Y + 40);
    RunScript();
    EXPECT_EQ(F->BoundsRect(), Bounds(300, 100, 400, 340));
    // Maximized, the edges are the page's.
    ShowWindow(F->Handle(), SW_SHOWMAXIMIZED);
    ProcessMessages();
    RECT W;
    GetWindowRect(F->Handle(), &W);
    // Maximized, the bottom edge has no sizing zone.
    EXPECT_EQ(CursorAt(W.Width() / 2, W.Height() - 3), IDC_ARROW);
}

TEST_F(FormSkinTest, ReferencesToFreedComponentsAreCleared) {
    TForm* F = NewSkinned(Bounds(500, 100, 300, 200));
    // Each component is attached to the skin and then freed. The skin must drop its reference to
    // each one.
    auto* Res = new TPelluxRes(F, u"./");
    auto* Border = new TQvFormLayerBorder(F);
    auto* Menu = new TMainMenu(F);
    auto* MenuSkin = new TPelluxMenu(F);
    Skin->SetSkinRes(Res);
    Skin->SetImageBorder(Border);
    Skin->MainMenu()->SetMainMenu(Menu);
    Skin->MainMenu()->SetMenuSkin(MenuSkin);
    EXPECT_TRUE(Border->Shown());
    delete Res;
    delete Border;
    delete Menu;
    delete MenuSkin;
    EXPECT_EQ(Skin->SkinRes(), nullptr);
    EXPECT_EQ(Skin->ImageBorder(), nullptr);
    EXPECT_EQ(Skin->MainMenu()->MainMenu(), nullptr);
    EXPECT_EQ(Skin->MainMenu()->MenuSkin(), nullptr);
    // The skin still works without them.
    SendMessage(F->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessage(F->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessMessages();
    EXPECT_EQ(F->AlphaBlendValue(), 255);
}

TEST_F(FormSkinTest, NestedChangesRepaintOnceAndTheSettingsAreShared) {
    TForm* F = NewSkinned(Bounds(500, 100, 300, 200));
    int Repaints = 0;
    Skin->Changed = [&](TObject*) { ++Repaints; };
    // Changes nest: Changed fires once, at the outermost EndChange.
    Skin->BeginChange();
    Skin->BeginChange();
    Skin->SetColor(RGB(1, 2, 3));
    // A width of -1 leaves the frame at 2.
    Skin->SetFramWidth(-1);
    Skin->EndChange();
    EXPECT_EQ(Repaints, 0);
    Skin->EndChange();
    EXPECT_EQ(Repaints, 1);
    EXPECT_EQ(Skin->FramWidth(), 2);
    // The colour reaches the shared settings object.
    EXPECT_EQ(SharedFormSkinRes()->Color(), RGB(1, 2, 3));
    // After SetTag(99999), a new colour and a repaint no longer reach the shared settings.
    Skin->SetTag(99999);
    Skin->SetColor(RGB(4, 5, 6));
    Skin->Repaint();
    EXPECT_EQ(SharedFormSkinRes()->Color(), RGB(1, 2, 3));
    Skin->SetFramWidth(0);
    // A frame width of 0 makes the frame flat.
    EXPECT_TRUE(Skin->FlatFrame());
    // F is kept only so the form exists for the skin, and the cast avoids an unused warning.
    static_cast<void>(F);
}

}  // namespace
