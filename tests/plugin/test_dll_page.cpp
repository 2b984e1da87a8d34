// The page an outside library fills: with the library its window gets the library's
// child; without the library, or with one lacking the export, it shows a note, is shown
// and initialised all the same, and the answer is kept instead of asked again.

#include "app/frmSubDll.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxShape.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvForms.h"
#include "platform/uQvWindows.h"
#include "support/qv_headless_fixture.h"

namespace {

class DllPage : public TQvHeadlessTest {
protected:
    void SetUp() override {
        TQvHeadlessTest::SetUp();
        Host = Create<TForm>(nullptr);
        Host->SetBounds(20, 20, 700, 500);
        Host->Show();
    }
    void TearDown() override {
        delete Host;
        AppShutdown();
        TQvHeadlessTest::TearDown();
    }
    TSubDllFrame* Page(const String& Library) {
        auto* P = Create<TSubDllFrame>(Host);
        P->SetLibraryFileName(Library);
        P->SetParent(Host);
        P->SetAlign(alClient);
        P->Show();
        P->Active();
        ProcessMessages();
        return P;
    }
    TForm* Host = nullptr;
};

TEST_F(DllPage, TheLibraryFillsThePageOnce) {
    TSubDllFrame* P = Page(Utf8ToString(QV_PLUGIN_PATH));
    EXPECT_TRUE(P->Inited());
    EXPECT_EQ(P->Note(), u"");
    HWND Sub = GetWindow(P->Handle(), GW_CHILD);
    ASSERT_NE(Sub, nullptr);
    EXPECT_EQ(GetClassNameString(Sub), u"TSubFrame");
    // Shown again, the page is not filled twice.
    P->Active();
    EXPECT_EQ(GetWindow(Sub, GW_HWNDNEXT), nullptr);
}

TEST_F(DllPage, WithoutTheLibraryOrItsExportThePageSaysSo) {
    const String Missing = Utf8ToString(QV_EMPTY_PLUGIN_PATH) + u".none";
    TSubDllFrame* P = Page(Missing);
    EXPECT_TRUE(P->Inited());
    EXPECT_TRUE(P->Visible());
    EXPECT_NE(P->Note().find(u"没有找到外部库"), String::npos);
    ASSERT_NE(P->lblNote, nullptr);
    EXPECT_TRUE(P->shpNote->Visible());

    TSubDllFrame* Q = Page(Utf8ToString(QV_EMPTY_PLUGIN_PATH));
    EXPECT_NE(Q->Note().find(u"CallSubFrameInDll"), String::npos);

    String Problem;
    EXPECT_EQ(TSubDllFrame::LoadSubFrame(u"SubFrame_Dll.so", Problem), nullptr);
    EXPECT_FALSE(Problem.empty());
}

}  // namespace
