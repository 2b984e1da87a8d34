// The settings dialog against a settings file of the test's own, the shared input dialog
// (its reuse, its Enter rule and the ways to cancel it) and what is left after the end.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/frmNormalPopup.h"
#include "app/frmSettings.h"
#include "app/frmSettingsPages.h"
#include "app/frmVnInputDialog.h"
#include "app/uProSettings.h"
#include "app/uProgram.h"
#include "app/uSkinLib.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "platform/uQvWindows.h"

#include "app/program_fixture.h"

namespace fs = std::filesystem;

namespace {

class Dialogs : public TProgramTest {
protected:
    void SetUp() override {
        TProgramTest::SetUp();
        ProgramInitialization();
    }
    void TearDown() override {
        // ProgramFinalization runs here only while Application is still set; the last test calls
        // ProgramFinalization itself before TearDown.
        if (Application != nullptr) ProgramFinalization();
        TProgramTest::TearDown();
    }
    // Gives the path of the file the ProSettings object reads and writes, converted to UTF-8 for
    // std::filesystem and std::ifstream.
    static fs::path File() { return StringToUtf8(ProSettings()->FileName()); }
    // Reads the file byte for byte in binary mode, so there is no newline translation. When the
    // file is missing, the stream inserts nothing and the result is an empty string.
    static std::string FileText() {
        std::ifstream In(File(), std::ios::binary);
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }
    // Past the window's first-show fade, which lets no click through; Then runs once the
    // click was dispatched.
    void ClickLater(TControl* C, std::function<void()> Then = {}) {
        Headless->Delay(100);
        // The click is queued as a step, not sent now, so it happens inside the modal loop of the
        // window about to be shown. The control's centre is read at that moment, after the window
        // has laid itself out.
        Headless->Step([this, C, Then] {
            const TPoint P = QvControlCenter(C);
            Headless->Click(P.X, P.Y);
            // Then is queued as one more step behind the click, so it sees what the click did.
            if (Then) Headless->Step(Then);
        });
    }
    // Opens the dialog, runs Inside in its loop, and gives its result.
    int RunSettings(const std::function<void(TSettingsForm*)>& Inside) {
        // Kept in the fixture so the test can look at the pages after ShowModal returns; each test
        // frees it itself.
        Dialog = Create<TSettingsForm>(nullptr);
        // Queued before ShowModal, so Inside runs inside the dialog's modal loop, once the dialog
        // is shown and its first page exists.
        Headless->Step([this, Inside] { Inside(Dialog); });
        // Blocks until OK, Close or another button ends the loop, then returns that modal result.
        return Dialog->ShowModal();
    }
    TSettingsForm* Dialog = nullptr;
};

// With no settings file at the start, OK with nothing changed must not create one. Pages 1 and 2,
// never shown, must not be built.
TEST_F(Dialogs, OkAloneWritesNothingAndSavesOnlyThePagesMade) {
    EXPECT_EQ(RunSettings([this](TSettingsForm* F) {
                  ASSERT_NE(F->Page(0), nullptr);  // shown by the dialog's first showing
                  EXPECT_EQ(F->Page(1), nullptr);
                  auto* P1 = static_cast<TSettings_Page1Frame*>(F->Page(0));
                  // The defaults shown when no settings file exists.
                  EXPECT_EQ(P1->edtServerIP->Text(), u"127.0.0.1");
                  EXPECT_EQ(P1->edtServerPort->Text(), u"1433");
                  ClickLater(F->btnOK);
              }),
              mrOk);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(Dialog->Page(1), nullptr);
    EXPECT_EQ(Dialog->Page(2), nullptr);
    Dialog->Free();
}

TEST_F(Dialogs, OkSavesATrimmedAddressAndAPortThatIsNoNumberAsTheDefault) {
    // A port with letters, one above 65535, and zero. Each round first stores 2000, so reading
    // back 1433 proves the default replaced the bad text rather than the old value being kept.
    for (const char16_t* Port : {u"12ab", u"70000", u"0"}) {
        ProSettings()->Page1()->SetServerPort(2000);
        EXPECT_EQ(RunSettings([this, Port](TSettingsForm* F) {
                      auto* P1 = static_cast<TSettings_Page1Frame*>(F->Page(0));
                      EXPECT_EQ(P1->edtServerPort->Text(), u"2000");
                      P1->edtServerIP->SetText(u"  10.1.2.3 ");
                      P1->edtServerPort->SetText(Port);
                      // Showing index 2 builds that page, so its check box exists. Index 2 is read
                      // back as Page3() below.
                      F->SetActivePageIndex(2);
                      static_cast<TSettingsCheckPage*>(F->Page(2))->chkActiveSendData->SetChecked(true);
                      ClickLater(F->btnOK);
                  }),
                  mrOk);
        // The dialog is freed before the stored values are checked, so the checks see only what OK
        // saved.
        Dialog->Free();
        EXPECT_EQ(ProSettings()->Page1()->ServerIP(), u"10.1.2.3");
        EXPECT_EQ(ProSettings()->Page1()->ServerPort(), 1433) << StringToUtf8(Port);
        EXPECT_TRUE(ProSettings()->Page3()->ActiveField1());
    }
    // Spaces around the number are trimmed: " 8080 " gives 8080.
    EXPECT_EQ(ServerPortFromText(u" 8080 "), 8080);
    // The saved address appears in the file's text under the ServerIP key, after trimming.
    EXPECT_NE(FileText().find("ServerIP=10.1.2.3"), std::string::npos);
}

TEST_F(Dialogs, ResetThenCancelLeavesTheFileUntouchedAndReservedItemsShowPageOne) {
    ProSettings()->Page1()->SetServerIP(u"192.168.0.9");
    ProSettings()->Page2()->SetActiveTest(true);
    const std::string Before = FileText();
    // last_write_time throws when the file is missing, so the setters above must already have
    // written it.
    const auto Stamp = fs::last_write_time(File());
    EXPECT_EQ(RunSettings([this](TSettingsForm* F) {
                  // Index 1 shows the page for Page2(), whose ActiveTest was set to true above.
                  F->SetActivePageIndex(1);
                  auto* P2 = static_cast<TSettingsCheckPage*>(F->Page(1));
                  ASSERT_NE(P2, nullptr);
                  EXPECT_TRUE(P2->chkActiveSendData->Checked());  // loaded on its first showing
                  F->SetActivePageIndex(4);                       // "保留页2"
                  EXPECT_EQ(F->Page(2), nullptr);
                  // Picking the reserved item shows page 0 again. Page 0 ends up as the last child
                  // of pnlBox, and page 2 is still not built.
                  EXPECT_EQ(F->pnlBox->Controls(F->pnlBox->ControlCount() - 1), F->Page(0));
                  ClickLater(F->btnReset, [F, P2] {
                      auto* P1 = static_cast<TSettings_Page1Frame*>(F->Page(0));
                      EXPECT_EQ(P1->edtServerIP->Text(), u"127.0.0.1");
                      EXPECT_FALSE(P2->chkActiveSendData->Checked());
                      EXPECT_TRUE(F->Visible());  // the dialog stays open
                      F->Close();  // what the title bar's close button does
                  });
              }),
              mrCancel);
    Dialog->Free();
    // After Reset and then Cancel, the file's bytes, its time stamp and the setting held in memory
    // all stay as they were before the dialog.
    EXPECT_EQ(FileText(), Before);
    EXPECT_EQ(fs::last_write_time(File()), Stamp);
    EXPECT_EQ(ProSettings()->Page1()->ServerIP(), u"192.168.0.9");
}

// The steps queued before each ShowInputDialog call run inside that call's modal loop.
TEST_F(Dialogs, TheInputDialogIsReusedKeepsAnEmptyEnterAndCancelsToNothing) {
    String Text = u"left over";
    Headless->Step([this] {
        TVnInputDialogForm* D = InputDialog();
        Headless->Key(VK_RETURN);  // empty: the dialog stays
        Headless->Step([this, D] {
            EXPECT_TRUE(D->Visible());
            // The text goes to the dialog's edit, which has the focus.
            Headless->Text(u"张三");
            Headless->Key(VK_RETURN);
        });
    });
    ShowInputDialog(u"新建分组", u"分组名称：", u"请输入名称", Text);
    // Text is both input and output: "left over" is replaced by what was typed.
    EXPECT_EQ(Text, u"张三");
    TVnInputDialogForm* First = InputDialog();
    ASSERT_NE(First, nullptr);
    // After Enter the shared dialog is hidden, not freed, so the next call gets the same object.
    EXPECT_FALSE(First->Visible());

    Headless->Step([this, First] {
        TVnInputDialogForm* D = InputDialog();
        EXPECT_EQ(D, First);
        EXPECT_EQ(D->nclbl1->Caption(), u"重命名");
        EXPECT_EQ(D->lblPrompt->Caption(), u"新名称：");
        EXPECT_EQ(D->edtText->TextHint(), u"不超过 20 个字");
        // On reuse the edit starts empty, even though "张三" was entered last time.
        EXPECT_EQ(D->edtText->Text(), u"");
        Headless->Text(u"typed");
        // Cancel gives an empty Text, not the typed text and not the old value.
        ClickLater(D->btnCancel);
    });
    ShowInputDialog(u"重命名", u"新名称：", u"不超过 20 个字", Text);
    EXPECT_EQ(Text, u"");

    Headless->Step([this] {
        Headless->Text(u"typed");
        // Closing the window works like Cancel: the "x" passed in comes back empty.
        InputDialog()->Close();
    });
    Text = u"x";
    ShowInputDialog(u"重命名", u"新名称：", u"", Text);
    EXPECT_EQ(Text, u"");
}

TEST_F(Dialogs, AfterTheEndTheInputDialogIsGoneAndNothingIsMadeAgain) {
    // The cancel is queued so the call returns at once; its only purpose is to make the shared
    // dialog exist.
    Headless->Step([] { InputDialog()->SetModalResult(mrCancel); });
    String Text;
    ShowInputDialog(u"a", u"b", u"c", Text);
    ASSERT_NE(InputDialog(), nullptr);
    // The plain child window lives on too, closed but not freed by its opener.
    auto* Popup = Create<TNormalPopupForm>(nullptr);
    EXPECT_EQ(Popup->nclbl1->Caption(), u"普通子窗体");
    Headless->Step([Popup] { Popup->Close(); });
    // Close with no button pressed gives mrCancel.
    EXPECT_EQ(Popup->ShowModal(), mrCancel);
    // After finalization the shared dialog, the skin library and the settings object are all gone.
    ProgramFinalization();
    EXPECT_EQ(InputDialog(), nullptr);
    EXPECT_FALSE(SkinLibAssigned());
    EXPECT_EQ(ProSettings(), nullptr);
    // After the end, SkinLib() throws EQvError instead of creating a new library, and it stays
    // unassigned afterwards.
    EXPECT_THROW(SkinLib(), EQvError);
    EXPECT_FALSE(SkinLibAssigned());
}

}  // namespace
