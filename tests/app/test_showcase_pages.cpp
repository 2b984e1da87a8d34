// The demonstration pages of the second half: the edit whose picture follows what is typed,
// the two lists (rows, checks, colours, the double click), every popup launcher opening its
// window, and the gauge run: its end state, its use of the program's clock, and a page
// closed or freed (or the program ending) while the run or the loading run goes on.

#include <regex>

#include "app/frmImageBk.h"
#include "app/frmLoading.h"
#include "app/frmLodingMask.h"
#include "app/frmNAVbar.h"
#include "app/frmNormalPopup.h"
#include "app/frmSettings.h"
#include "app/frmSub4.h"
#include "app/frmSub6.h"
#include "app/frmSub8.h"
#include "app/frmVnInputDialog.h"
#include "controls/uPelluxCircleProgress.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxSpeedometer.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxTree.h"
#include "framework/uQvGraphics.h"
#include "framework/uQvTimer.h"
#include "platform/uQvTimers.h"

#include "app/program_fixture.h"

namespace {

class ShowcasePages : public TMainWindowTest {
protected:
    // Action once, Ms from now, inside whatever loop runs then.
    void During(TComponent* Owner, uint32_t Ms, std::function<void()> Action) {
        auto* Timer = new TTimer(Owner);
        Timer->SetInterval(Ms);
        Timer->SetOnTimer([Timer, Action](TObject*) {
            Timer->SetEnabled(false);
            Action();
        });
    }
    int TabOf(const TControl* Page) const {
        for (int I = 0; I < MainForm->tbsTop->Items()->Count(); ++I)
            if (MainForm->tbsTop->Items()->Items(I)->Data() == Page) return I;
        return -1;
    }
};

TEST_F(ShowcasePages, TypingOneTwoThreeTurnsTheEditsPictureAndAFurtherCharacterTurnsItBack) {
    auto* Page = Open<TSubBaseFrame4>(1003);
    ASSERT_NE(Page, nullptr);
    TQvEditItem* Item = Page->edt3->EdItems()->Items(0);
    EXPECT_EQ(Page->edt3->TextHint(), u"请试试输入123");
    EXPECT_EQ(Item->Image(), u"ed1");
    Page->edt3->SetFocus();
    const std::pair<const char16_t*, const char16_t*> Typed[] = {
        {u"12", u"ed1"}, {u"3", u"ed2"}, {u"4", u"ed1"}};
    for (const auto& [Text, Image] : Typed) {
        Headless->Text(Text);
        RunScript();
        EXPECT_EQ(Item->Image(), Image) << StringToUtf8(Page->edt3->Text());
    }
    Headless->Key(VK_BACK);
    RunScript();
    EXPECT_EQ(Item->Image(), u"ed2");
}

TEST_F(ShowcasePages, TheListsShowNumberedUncheckedRowsInTheirColoursAndADoubleClickTellsTheRow) {
    auto* Page = Open<TSubBaseFrame4>(1003);
    ASSERT_NE(Page, nullptr);
    ASSERT_EQ(Page->tree1->RootNodeCount(), 10u);
    ASSERT_EQ(Page->tree2->RootNodeCount(), 20u);
    EXPECT_EQ(Page->tree1->Header()->Columns()->Items(0)->Text(), u"内容");
    PQvNode Last = Page->tree2->GetLast();
    EXPECT_EQ(Page->tree1->Text(Page->tree1->GetFirst(), 0), u"客户回访记录 1");
    EXPECT_EQ(Page->tree2->Text(Last, 0), u"库存预警商品 20");
    EXPECT_EQ(Page->tree2->CheckType(Last), ctCheckBox);
    EXPECT_EQ(Page->tree2->CheckState(Last), csUncheckedNormal);
    // The second list: odd rows blue, even ones red, a selected row left as the tree set it.
    TBitmap Canvas;
    const auto Ink = [&](PQvNode N) {
        Canvas.Canvas()->Font()->SetColor(clGreen);
        Page->tree2->OnPaintText(Page->tree2, Canvas.Canvas(), N, 0, ttNormal);
        return Canvas.Canvas()->Font()->Color();
    };
    const PQvNode First = Page->tree2->GetFirst(), Second = First->NextSibling;
    EXPECT_EQ(Ink(First), TColor(255));
    EXPECT_EQ(Ink(Second), TColor(15440968));
    Page->tree2->SetSelected(Second, true);
    EXPECT_EQ(Ink(Second), clGreen);

    // A double click on the first list tells the focused row; none focused, nothing.
    std::vector<String> Said;
    Page->tree1->OnDblClick(Page->tree1);
    Page->tree1->SetFocusedNode(Page->tree1->GetLast());
    Headless->Delay(60);
    Headless->Step([&Said] {
        auto* Box = dynamic_cast<TPelluxMessageForm*>(Screen->ActiveForm());
        ASSERT_NE(Box, nullptr);
        Said.push_back(Box->CaptionLabel()->Caption() + u"|" + Box->Msg()->Caption());
        Box->Button(mbOK)->Click();
    });
    Page->tree1->OnDblClick(Page->tree1);
    ASSERT_EQ(Said.size(), 1u);
    EXPECT_EQ(Said[0], u"点击事件|Clicked on 客户回访记录 10");
}

TEST_F(ShowcasePages, EachPopupButtonOpensItsWindow) {
    auto* Page = Open<TSubBaseFrame6>(1005);
    ASSERT_NE(Page, nullptr);
    // The modal ones: the window on top inside the button's click, then closed.
    const auto Opens = [&](int Button) {
        String Shown;
        Headless->Delay(100);
        Headless->Step([&Shown] {
            TCustomForm* F = Screen->ActiveForm();
            ASSERT_NE(F, nullptr);
            Shown = F->ClassName();
            if (auto* Input = dynamic_cast<TVnInputDialogForm*>(F))
                Shown += u"|" + Input->nclbl1->Caption() + u"|" + Input->lblPrompt->Caption() + u"|" +
                         Input->edtText->TextHint();
            F->SetModalResult(mrCancel);
        });
        Page->btn[Button]->Click();
        return Shown;
    };
    EXPECT_EQ(Opens(1), u"TImageBkForm");
    EXPECT_EQ(Opens(2), u"TSettingsForm");
    EXPECT_EQ(Opens(4), u"TNormalPopupForm");
    EXPECT_EQ(Opens(5), u"TVnInputDialogForm|Name|Enter you name|E.g: pellux");
    Settle();

    // The wait mask, over the main window, until it is clicked.
    Page->btn[3]->Click();
    Settle();
    ASSERT_NE(LodingMaskForm, nullptr);
    EXPECT_EQ(LodingMaskForm->PopupParent(), MainForm);
    LodingMaskForm->Close();
    Settle();
    EXPECT_EQ(LodingMaskForm, nullptr);

    // The loading window counts in key 123 while its button waits, and is gone at the end.
    int Percent = -1;
    bool Waiting = false;
    During(Page, 1000, [&] {
        ASSERT_EQ(LoadingFormList().size(), 1u);
        EXPECT_EQ(LoadingFormList().front()->ID(), TSubBaseFrame6::LoadingKey);
        Percent = LoadingFormList().front()->pb1->Value();
        Waiting = !Page->btn[0]->Enabled();
    });
    const uint64_t Start = GetTickCount64();
    Page->btn[0]->Click();
    Settle();
    EXPECT_GT(Percent, 20);
    EXPECT_LT(Percent, 50);
    EXPECT_TRUE(Waiting);
    EXPECT_GE(GetTickCount64() - Start, 3000u);
    EXPECT_TRUE(LoadingFormList().empty());
    EXPECT_TRUE(Page->btn[0]->Enabled());
}

TEST_F(ShowcasePages, TheGaugeRunCountsBothGaugesToAHundredOnTheProgramsClock) {
    auto* Page = Open<TSubBaseFrame8>(1006);
    ASSERT_NE(Page, nullptr);
    EXPECT_EQ(Page->htlblSpeed->Caption(),
              u"<b><font size=4>50</font><font size=3 align=bottom>.00</font></b>");
    int Midway = -1;
    bool Waiting = false;
    During(Page, 1500, [&] {
        Midway = Page->spd1->Value();
        Waiting = !Page->btn1->Enabled();
    });
    const uint64_t Start = GetTickCount64();
    Page->btn1->Click();
    EXPECT_GE(GetTickCount64() - Start, 3000u);
    EXPECT_GT(Midway, 30);
    EXPECT_LT(Midway, 70);
    EXPECT_TRUE(Waiting);
    EXPECT_EQ(Page->spd1->Value(), 100);
    EXPECT_EQ(Page->cp1->Value(), 100);
    // A random fraction below 100 divided by 5, rounded: 0 to 20.
    const std::regex Reading("<b><font size=4>100</font><font size=3 align=bottom>\\.([0-9]+)</font></b>");
    std::smatch M;
    const std::string Caption = StringToUtf8(Page->htlblSpeed->Caption());
    ASSERT_TRUE(std::regex_match(Caption, M, Reading)) << Caption;
    EXPECT_LE(std::stoi(M[1]), 20);
    EXPECT_TRUE(Page->btn1->Enabled());
    EXPECT_EQ(SpeedText(7, 19.8), u"<b><font size=4>7</font><font size=3 align=bottom>.20</font></b>");
}

TEST_F(ShowcasePages, ARunStopsAtItsNextStepOnceItsPageIsClosedOrFreedOrTheProgramEnds) {
    // The gauges' tab closed from inside the run: the run stops there, the page is freed
    // once the run has returned.
    auto* Gauges = Open<TSubBaseFrame8>(1006);
    ASSERT_NE(Gauges, nullptr);
    const TQvAliveCheck GaugesAlive = Gauges->AliveCheck();
    During(Gauges, 600, [&] { MainForm->ClosePage(TabOf(Gauges)); });
    Gauges->btn1->Click();
    ASSERT_TRUE(GaugesAlive.Alive());
    EXPECT_LT(Gauges->spd1->Value(), 40);
    Settle();
    EXPECT_FALSE(GaugesAlive.Alive());
    EXPECT_EQ(MainForm->PageOf(1006), nullptr);

    // Freed outright inside the run: nothing of it is touched again.
    Gauges = Open<TSubBaseFrame8>(1006);
    ASSERT_NE(Gauges, nullptr);
    During(MainForm, 600, [Gauges] { Gauges->Free(); });
    Gauges->btn1->Click();
    EXPECT_EQ(MainForm->PageOf(1006), nullptr);

    // The loading run: its window goes with the closed page.
    auto* Popups = Open<TSubBaseFrame6>(1005);
    ASSERT_NE(Popups, nullptr);
    size_t Windows = 0;
    During(Popups, 600, [&] {
        Windows = LoadingFormList().size();
        MainForm->ClosePage(TabOf(Popups));
    });
    Popups->btn[0]->Click();
    Settle();
    EXPECT_EQ(Windows, 1u);
    EXPECT_TRUE(LoadingFormList().empty());
    EXPECT_EQ(MainForm->PageOf(1005), nullptr);

    // The program ending: the run stops too.
    Gauges = Open<TSubBaseFrame8>(1006);
    ASSERT_NE(Gauges, nullptr);
    During(Gauges, 600, [] { Application->Terminate(); });
    Gauges->btn1->Click();
    EXPECT_LT(Gauges->spd1->Value(), 40);
    EXPECT_TRUE(Gauges->btn1->Enabled());
}

}  // namespace
