// The home page and its colour chooser: the cells, their gaps and edges, the check mark, a
// chosen colour applied and stored, a click outside applying the colour chosen already;
// the feature list file; the links; and the picture-skinned window's pair of buttons.

#include <filesystem>
#include <fstream>

#include "app/dmMain.h"
#include "app/frmImageBk.h"
#include "app/frmMain.h"
#include "app/frmSkin.h"
#include "app/frmSubHome.h"
#include "app/uProSettings.h"
#include "app/uProgram.h"
#include "app/uSkinLib.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxTree.h"
#include "controls/uQvLikeMenuDlg.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "framework/uQvExtCtrls.h"
#include "platform/uQvScreen.h"

#include "app/program_fixture.h"

namespace fs = std::filesystem;

namespace {

class HomePage : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Home = static_cast<THomeSubBaseFrame*>(MainForm->HomePage());
    }
    void TearDown() override {
        // The tinted skin images outlive the program: the stored ones go back for the tests
        // after this one.
        SkinLib().SetColorIndex(0);
        SkinLib().Apply();
        TMainWindowTest::TearDown();
    }
    // The screen colour (0xRRGGBB) at a point of the chooser's grid.
    static uint32_t OnGrid(TSkinForm* F, TPoint P) {
        const TPoint S = F->pbColor->ClientToScreen(P);
        return QvComposedScreen().Pixel(S.X, S.Y) & 0xFFFFFF;
    }
    // Every channel at least 0xF0: the tick's antialiased core.
    static bool NearWhite(uint32_t C) { return (C & 0xF0F0F0) == 0xF0F0F0; }
    static uint32_t Rgb(TColor C) { return static_cast<uint32_t>(GetRValue(C) << 16 | GetGValue(C) << 8 | GetBValue(C)); }
    // The pointer comes to the point first, as a hand moves it, so the watcher lets go of
    // the capture over the chooser.
    void ClickAt(TPoint S) {
        Headless->MouseMove(S.X, S.Y);
        Headless->Delay(60);
        Headless->Click(S.X, S.Y);
        Headless->Delay(300);
        Headless->Step([] {});
        RunScript();
    }
    void ClickGrid(TSkinForm* F, TPoint P) { ClickAt(F->pbColor->ClientToScreen(P)); }

    THomeSubBaseFrame* Home = nullptr;
};

TEST(SkinChooserCells, FillTheBoxColumnByColumnWithTwoPixelGaps) {
    const std::vector<TCellDataRec> Cells = TSkinForm::LayOutCells(158, 158);
    ASSERT_EQ(Cells.size(), 16u);
    EXPECT_EQ(Cells[0].Rect, Rect(0, 0, 38, 38));
    EXPECT_EQ(Cells[1].Rect, Rect(0, 40, 38, 78));
    EXPECT_EQ(Cells[5].Rect, Rect(40, 40, 78, 78));
    EXPECT_EQ(Cells[15].Rect, Rect(120, 120, 158, 158));
    // A box that does not divide evenly leaves its rest at the right and bottom.
    EXPECT_EQ(TSkinForm::LayOutCells(161, 100)[15].Rect, Rect(120, 75, 158, 98));
    EXPECT_EQ(TSkinForm::CellAt(Cells, TPoint{0, 0}), 0);
    EXPECT_EQ(TSkinForm::CellAt(Cells, TPoint{37, 37}), 0);
    EXPECT_EQ(TSkinForm::CellAt(Cells, TPoint{38, 10}), -1);
    EXPECT_EQ(TSkinForm::CellAt(Cells, TPoint{39, 10}), -1);
    EXPECT_EQ(TSkinForm::CellAt(Cells, TPoint{40, 10}), 4);
    EXPECT_EQ(TSkinForm::CellAt(Cells, TPoint{85, 45}), 9);
    EXPECT_EQ(TSkinForm::CellAt(Cells, TPoint{157, 157}), 15);
    EXPECT_EQ(TSkinForm::CellAt(Cells, TPoint{158, 157}), -1);
}

TEST_F(HomePage, TheChooserDropsUnderItsButtonAndAChosenCellIsAppliedAndStored) {
    Home->btnSkin->Click();
    Settle();
    TSkinForm* Chooser = Home->SkinForm();
    ASSERT_NE(Chooser, nullptr);
    EXPECT_TRUE(Home->btnSkin->Down());
    EXPECT_TRUE(Chooser->Visible());
    const TPoint Under = Home->btnSkin->ClientToScreen(TPoint{0, Home->btnSkin->Height() + 7});
    EXPECT_EQ(Chooser->BoundsRect().TopLeft(), Under);
    EXPECT_TRUE(Chooser->qvkmndlg1->Captured() || Chooser->qvkmndlg1->DestWin() == Chooser);

    // The cells show the scheme's colours; the current one (0) carries the white tick (its
    // corner is 8, 13 into the 19 x 18 mark centred in the 38-pixel cell).
    const std::vector<TCellDataRec>& Cells = Chooser->Cells();
    ASSERT_EQ(Cells.size(), 16u);
    EXPECT_EQ(OnGrid(Chooser, TPoint{Cells[6].Rect.Left + 2, Cells[6].Rect.Top + 2}), Rgb(SkinSchemeColors[6]));
    const auto TickCorner = [](const TRect& R) { return TPoint{R.Left + 9 + 8, R.Top + 10 + 13}; };
    EXPECT_TRUE(NearWhite(OnGrid(Chooser, TickCorner(Cells[0].Rect))));
    EXPECT_EQ(OnGrid(Chooser, TickCorner(Cells[1].Rect)), Rgb(SkinSchemeColors[1]));
    EXPECT_EQ(OnGrid(Chooser, TPoint{Cells[4].Rect.Left - 1, 10}), 0xFFFFFFu);

    // A press on a gap changes nothing; one on cell 5 applies and stores it.
    ClickGrid(Chooser, TPoint{Cells[4].Rect.Left - 1, 10});
    EXPECT_EQ(Chooser->SelectedColor(), 0);
    EXPECT_TRUE(Chooser->Visible());
    const TRect& Five = Cells[5].Rect;
    ClickGrid(Chooser, TPoint{Five.Left + 5, Five.Top + 5});
    EXPECT_EQ(Chooser->SelectedColor(), 5);
    EXPECT_FALSE(Chooser->Visible());
    EXPECT_FALSE(Home->btnSkin->Down());
    EXPECT_EQ(SkinLib().ColorIndex(), 5);
    EXPECT_EQ(ProSettings()->SkinStyle()->ColorIndex(), 5);
    EXPECT_EQ(MainForm->sf1->TitlerColor(), SkinLib().RealColor());
    // The home page follows the scheme it changed.
    EXPECT_EQ(Home->btnSkin->NormalColor(), SkinLib().RealColor());

    // Opened again: a new chooser, marked at 5; a click outside applies what it shows.
    Home->btnSkin->Click();
    Settle();
    Chooser = Home->SkinForm();
    EXPECT_EQ(Chooser->SelectedColor(), 5);
    EXPECT_TRUE(NearWhite(OnGrid(Chooser, TickCorner(Chooser->Cells()[5].Rect))));
    SkinLib().SetColorIndex(2);
    ClickAt(TPoint{5, 1000});
    EXPECT_FALSE(Chooser->Visible());
    EXPECT_EQ(SkinLib().ColorIndex(), 5);
}

TEST_F(HomePage, ListsTheFeaturesBesideTheProgramAndOpensItsLinksInTheDesktop) {
    // The build puts the sample list beside the program.
    const std::vector<String> Sample = THomeSubBaseFrame::ReadFeatureList(AppPath() + u"Feature.txt");
    ASSERT_FALSE(Sample.empty());
    EXPECT_EQ(Home->Features(), Sample);
    EXPECT_EQ(Home->treeFeature->RootNodeCount(), Sample.size());
    String Cell;
    Home->treeFeature->OnGetText(Home->treeFeature, Home->treeFeature->GetFirst(), 1, ttNormal, Cell);
    EXPECT_EQ(Cell, Sample[0]);

    Home->btnHome->Click();
    Home->btnPurchasing->Click();
    ASSERT_EQ(Headless->OpenedAddresses().size(), 2u);
    EXPECT_EQ(Headless->OpenedAddresses()[0], HomeAddress);
    EXPECT_EQ(Headless->OpenedAddresses()[1], PricesAddress);
}

TEST(FeatureList, ReadsUtf8LinesTrimmedAndNothingFromAMissingOrUnreadableFile) {
    const fs::path Dir = fs::current_path() / "features";
    fs::create_directories(Dir);
    std::ofstream(Dir / "Feature.txt", std::ios::binary) << "\xEF\xBB\xBF  换肤  \r\n\t表格\r\n\r\nLast";
    const std::vector<String> Lines = THomeSubBaseFrame::ReadFeatureList(Utf8ToString((Dir / "Feature.txt").string()));
    EXPECT_EQ(Lines, (std::vector<String>{u"换肤", u"表格", u"", u"Last"}));
    EXPECT_TRUE(THomeSubBaseFrame::ReadFeatureList(Utf8ToString((Dir / "none.txt").string())).empty());
    // A folder by that name cannot be read as a file.
    fs::create_directories(Dir / "Folder.txt");
    EXPECT_TRUE(THomeSubBaseFrame::ReadFeatureList(Utf8ToString((Dir / "Folder.txt").string())).empty());
}

TEST_F(HomePage, ThePictureWindowKeepsItsButtonsCentredAsAPair) {
    auto* Window = Create<TImageBkForm>(MainForm);
    for (const int Width : {852, 1001, 600}) {
        Window->SetWidth(Width);
        const int Left = (Width - 350) / 2;
        EXPECT_EQ(Window->btnOK->Left(), Left) << Width;
        EXPECT_EQ(Window->btnCancel->Left() + Window->btnCancel->Width(), Left + 350) << Width;
    }
    // A click on OK ends the modal loop with OK.
    Headless->Delay(100);
    Headless->Step([&] {
        const TPoint P = QvControlCenter(Window->btnOK);
        Headless->Click(P.X, P.Y);
    });
    EXPECT_EQ(Window->ShowModal(), mrOk);
    EXPECT_EQ(Window->btnCancel->ModalResult(), mrCancel);
    EXPECT_EQ(Window->sf1->CustomPicture(), u"windowBkg");
    Window->Free();
}

}  // namespace
