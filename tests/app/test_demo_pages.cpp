// The demonstration pages of the first half: the download list (size texts, rows before
// and after "新建下载", the row buttons), the users table (pills, the detail button, the
// delete question, pictures that are missing) and the custom form shown as a page.

#include <cstdlib>

#include "app/dmMain.h"
#include "app/frmMain.h"
#include "app/frmMyForm1.h"
#include "app/frmNAVbar.h"
#include "app/frmSub2.h"
#include "app/frmSub9.h"
#include "app/uProgram.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxTree.h"
#include "draw/uQvColor32.h"
#include "framework/uQvApplication.h"
#include "framework/uQvImage.h"
#include "framework/uQvStdCtrls.h"
#include "platform/uQvInput.h"
#include "platform/uQvScreen.h"

#include "app/program_fixture.h"

namespace {

// Drives the main window with headless pointer input and reads the results back from the page's
// rows and the composed screen image.
class DemoPages : public TMainWindowTest {
protected:
    // The pointer to a point of a tree's client area, then what follows.
    void MoveTo(const TControl* Control, TPoint P) {
        // The headless pointer moves in screen coordinates, so client points are converted first.
        const TPoint S = Control->ClientToScreen(P);
        Headless->MouseMove(S.X, S.Y);
        // RunScript and Settle let the move be handled and repainted before the test reads hover
        // state or pixels.
        RunScript();
        Settle();
    }
    void ClickAt(const TControl* Control, TPoint P) {
        MoveTo(Control, P);
        Headless->Press();
        Headless->Release();
        RunScript();
        Settle();
    }
    static uint32_t At(const TControl* Control, int X, int Y) {
        const TPoint S = Control->ClientToScreen(TPoint{X, Y});
        // The composed image starts at the top-left of the screen bounds, so screen points are
        // shifted by that corner.
        const RECT B = QvScreenBounds();
        return QvComposedScreen().Pixel(S.X - B.Left, S.Y - B.Top);
    }
    // Two colours equal within the rounding of an antialiased fill (one step a channel).
    static bool Near(uint32_t A, TColor B) {
        const uint32_t C = ToColor32(B);
        // Only the three colour channels are compared; the top byte is ignored.
        for (int Shift : {0, 8, 16})
            if (std::abs(static_cast<int>((A >> Shift) & 0xFF) - static_cast<int>((C >> Shift) & 0xFF)) > 1)
                return false;
        return true;
    }
    static TPoint Middle(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
    // Answers the next message box with Button and keeps what it said.
    void Answer(TQvMsgButton Button, std::vector<String>& Said) {
        Headless->Delay(60);
        // The step is queued rather than run now. When it runs, the active form must be the
        // message box, and its caption and message are joined with "|" so one comparison checks
        // both.
        Headless->Step([&Said, Button] {
            auto* Box = dynamic_cast<TPelluxMessageForm*>(Screen->ActiveForm());
            // A failed ASSERT here leaves only the lambda, and the test then fails on the size of
            // Said.
            ASSERT_NE(Box, nullptr);
            Said.push_back(Box->CaptionLabel()->Caption() + u"|" + Box->Msg()->Caption());
            Box->Button(Button)->Click();
        });
    }
};

TEST(SizeText, EachUnitFromItsFirstByteAndTheByteBefore) {
    // Units step by 1024. For example, 1536 bytes show as 1.50 KB, one byte below a unit shows
    // 1024.00 of the smaller unit, and TB carries three decimals.
    constexpr int64_t K = 1024, M = K * K, G = M * K, T = G * K;
    EXPECT_EQ(SizeText(0), u"0 Byte");
    EXPECT_EQ(SizeText(1023), u"1023 Byte");
    EXPECT_EQ(SizeText(K), u"1.00 KB");
    EXPECT_EQ(SizeText(1536), u"1.50 KB");
    EXPECT_EQ(SizeText(M - 1), u"1024.00 KB");
    EXPECT_EQ(SizeText(M), u"1.00 MB");
    EXPECT_EQ(SizeText(G - 1), u"1024.00 MB");
    EXPECT_EQ(SizeText(G), u"1.00 GB");
    // 410066407 / 1048576 is 391.0698…, which rounds to 391.07.
    EXPECT_EQ(SizeText(410066407), u"391.07 MB");
    EXPECT_EQ(SizeText(T - 1), u"1024.00 GB");
    EXPECT_EQ(SizeText(T), u"1.000 TB");
    EXPECT_EQ(SizeText(T * 1000 + T / 2), u"1000.500 TB");
    // A negative size is shown in bytes without conversion.
    EXPECT_EQ(SizeText(-5), u"-5 Byte");
}

TEST_F(DemoPages, TheDownloadListStartsWithFiveTasksAndEachNewDownloadAddsFive) {
    auto* Page = Open<TSubBaseFrame9>(1007);
    ASSERT_NE(Page, nullptr);
    TPelluxDrawTree* Tree = Page->qvdt1;
    // The page opens with five rows before any button is pressed.
    ASSERT_EQ(Tree->RootNodeCount(), 5u);
    std::vector<TDownloadState> States;
    for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N)) {
        const TDownloadRow* R = Page->Row(N);
        States.push_back(R->State);
        EXPECT_EQ(R->Elapsed, 0);
        EXPECT_GE(R->Total, 1000);
        EXPECT_LE(R->Downloaded, R->Total);
    }
    // The rows come in a fixed order of states, with the finished row last.
    EXPECT_EQ(States, (std::vector<TDownloadState>{dsDownloading, dsDownloading, dsPaused, dsPaused, dsFinished}));
    const TDownloadRow* Finished = Page->Row(Tree->GetLast());
    EXPECT_EQ(Finished->Downloaded, Finished->Total);
    // The finished row shows its folder button alone, at the first place.
    EXPECT_TRUE(IsRectEmpty(Finished->Buttons[0]));
    EXPECT_TRUE(IsRectEmpty(Finished->Buttons[1]));
    EXPECT_FALSE(IsRectEmpty(Finished->Buttons[2]));
    // The finished row's folder button sits where other rows have their first button.
    EXPECT_EQ(Finished->Buttons[2].Left, Page->Row(Tree->GetFirst())->Buttons[0].Left);

    const String FirstName = Page->Row(Tree->GetFirst())->FileName;
    const int64_t FirstTotal = Page->Row(Tree->GetFirst())->Total;
    // The new rows follow the old ones, so the first row keeps its file name and size, and the
    // last row is again a finished one.
    Page->btn10->Click();
    Settle();
    ASSERT_EQ(Tree->RootNodeCount(), 10u);
    EXPECT_EQ(Page->Row(Tree->GetFirst())->FileName, FirstName);
    EXPECT_EQ(Page->Row(Tree->GetFirst())->Total, FirstTotal);
    EXPECT_EQ(Page->Row(Tree->GetLast())->State, dsFinished);

    // btn2 leaves no row downloading; no Settle is needed, since the rows are read straight after
    // the click.
    Page->btn2->Click();
    for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N))
        EXPECT_NE(Page->Row(N)->State, dsDownloading);
    // btn1 makes the first row download again and leaves the finished last row as it is.
    Page->btn1->Click();
    EXPECT_EQ(Page->Row(Tree->GetFirst())->State, dsDownloading);
    EXPECT_EQ(Page->Row(Tree->GetLast())->State, dsFinished);
    // btn3 deletes every row.
    Page->btn3->Click();
    EXPECT_EQ(Tree->RootNodeCount(), 0u);
}

TEST_F(DemoPages, ARowsButtonsLightUnderThePointerToggleAndDelete) {
    auto* Page = Open<TSubBaseFrame9>(1007);
    ASSERT_NE(Page, nullptr);
    TPelluxDrawTree* Tree = Page->qvdt1;
    const PQvNode First = Tree->GetFirst();
    TDownloadRow* R = Page->Row(First);
    const TRect Start = R->Buttons[0];
    ASSERT_FALSE(IsRectEmpty(Start));
    // The colour just inside the cold button, kept for comparison once the pointer lights it.
    const uint32_t Before = At(Tree, Start.Left + 1, Start.Top + 1);
    MoveTo(Tree, Middle(Start));
    // HotButton counts buttons from 1, with 0 for none: 1 is Buttons[0] and 2 is Buttons[1].
    EXPECT_EQ(R->HotButton, 1);
    EXPECT_EQ(QvCursorId(GetCursor()), IDC_HAND);
    EXPECT_NE(At(Tree, Start.Left + 1, Start.Top + 1), Before);
    // Over the second row's delete button the first row goes cold.
    const PQvNode Second = Tree->GetNext(First);
    MoveTo(Tree, Middle(Page->Row(Second)->Buttons[1]));
    EXPECT_EQ(R->HotButton, 0);
    EXPECT_EQ(Page->Row(Second)->HotButton, 2);

    // Two clicks on the first button pause and then resume the row; its delete button then leaves
    // four rows.
    ClickAt(Tree, Middle(Start));
    EXPECT_EQ(R->State, dsPaused);
    ClickAt(Tree, Middle(Start));
    EXPECT_EQ(R->State, dsDownloading);
    ClickAt(Tree, Middle(R->Buttons[1]));
    EXPECT_EQ(Tree->RootNodeCount(), 4u);
    // A finished row's button changes nothing.
    TDownloadRow* Finished = Page->Row(Tree->GetLast());
    // A finished row keeps its state and the row count after a click.
    ClickAt(Tree, Middle(Finished->Buttons[2]));
    EXPECT_EQ(Finished->State, dsFinished);
    EXPECT_EQ(Tree->RootNodeCount(), 4u);
}

TEST_F(DemoPages, TheUsersTableShowsPillsAndItsDetailButtonTellsTheRow) {
    auto* Page = Open<TSubBaseFrame2>(1001);
    ASSERT_NE(Page, nullptr);
    TPelluxDrawTree* Tree = Page->tree1;
    ASSERT_EQ(Tree->RootNodeCount(), 10u);
    int I = 0;
    // Statuses cycle 0..3 by row index, so the first four rows show each status once for the
    // colour check below.
    for (PQvNode N = Tree->GetFirst(); N != nullptr; N = Tree->GetNext(N), ++I)
        EXPECT_EQ(Page->Row(N)->Status, I % 4);
    EXPECT_EQ(UserStatusText(2), u"进行中");
    EXPECT_EQ(UserStatusText(9), u"就绪");
    // Each status pill in its colour, in the middle of the pill (left part, clear of text).
    const TRect Status = Tree->GetDisplayRect(Tree->GetFirst(), 3, false);
    for (PQvNode N = Tree->GetFirst(); N != nullptr && N->Index < 4; N = Tree->GetNext(N)) {
        const TRect Cell = Tree->GetDisplayRect(N, 3, false);
        EXPECT_TRUE(Near(At(Tree, Status.Left + 6, Cell.Top + 30), UserStatusColor(N->Index))) << N->Index;
    }

    TUserRow* R = Page->Row(Tree->GetFirst());
    ASSERT_FALSE(IsRectEmpty(R->Button));
    const uint32_t Cold = At(Tree, R->Button.Left + 4, R->Button.Top + 4);
    MoveTo(Tree, Middle(R->Button));
    EXPECT_TRUE(R->ButtonHot);
    EXPECT_EQ(QvCursorId(GetCursor()), IDC_HAND);
    EXPECT_NE(At(Tree, R->Button.Left + 4, R->Button.Top + 4), Cold);
    std::vector<String> Said;
    // The press and release land where MoveTo left the pointer, which is over the detail button.
    Headless->Press();
    Headless->Release();
    Answer(mbOK, Said);
    RunScript();
    ASSERT_EQ(Said.size(), 1u);
    // The message gives the row's name, role and city separated by CR.
    EXPECT_EQ(Said[0], u"按钮点击事件|" + R->Name + u"\r" + R->Role + u"\r" + R->City);
    // Moving to column 2 takes the pointer off the button, which goes cold again.
    MoveTo(Tree, Middle(Tree->GetDisplayRect(Tree->GetFirst(), 2, false)));
    EXPECT_FALSE(R->ButtonHot);
}

TEST_F(DemoPages, DeleteAsksAboutTheFocusedUserAndOnlyYesDeletes) {
    auto* Page = Open<TSubBaseFrame2>(1001);
    ASSERT_NE(Page, nullptr);
    TPelluxDrawTree* Tree = Page->tree1;
    std::vector<String> Said;
    // No focused row: no question.
    Page->btn4->Click();
    EXPECT_TRUE(Said.empty());
    const PQvNode Second = Tree->GetNext(Tree->GetFirst());
    // With the second row focused, answering No keeps all ten rows.
    Tree->SetFocusedNode(Second);
    Answer(mbNo, Said);
    Page->btn4->Click();
    EXPECT_EQ(Tree->RootNodeCount(), 10u);
    const String Name = Page->Row(Second)->Name;
    Answer(mbYes, Said);
    Page->btn4->Click();
    EXPECT_EQ(Tree->RootNodeCount(), 9u);
    ASSERT_EQ(Said.size(), 2u);
    // Only the second question is checked against the saved name; the first was answered No.
    EXPECT_EQ(Said[1], u"确认删除|" + Name);
}

TEST_F(DemoPages, AMissingPictureLeavesTheCircleGroundOnly) {
    auto* Page = Open<TSubBaseFrame2>(1001);
    ASSERT_NE(Page, nullptr);
    EXPECT_NE(Page->Picture(u"1.jpg"), nullptr);
    // Picture gives nullptr for a file it has no picture for, which the row then draws with.
    EXPECT_EQ(Page->Picture(u"nobody.jpg"), nullptr);
    TPelluxDrawTree* Tree = Page->tree1;
    Page->Row(Tree->GetFirst())->Picture = u"nobody.jpg";
    // Invalidate and Settle repaint the tree, so the pixel read below sees the row's new picture.
    Tree->Invalidate();
    Settle();
    const TRect Cell = Tree->GetDisplayRect(Tree->GetFirst(), 1, false);
    EXPECT_TRUE(Near(At(Tree, Cell.Left + 30, Cell.Top + 30), 15447836));
}

TEST_F(DemoPages, TheCustomFormIsAPageWithoutFrame) {
    NAVbarFrame->ClickNAVItemByID(1009);
    Settle();
    auto* Page = dynamic_cast<TMyForm1*>(MainForm->PageOf(1009));
    ASSERT_NE(Page, nullptr);
    // The custom form itself is the main form's current instance, not a frame that holds it.
    EXPECT_EQ(MainForm->Instance(), Page);
    EXPECT_EQ(Page->BorderStyle(), bsNone);
    EXPECT_GT(Page->img1->Width(), 100);
    EXPECT_EQ(Page->lbl1->Caption(), u"调用自定义窗体（Custom Form），只需要使用 1 行代码！");
}

}  // namespace
