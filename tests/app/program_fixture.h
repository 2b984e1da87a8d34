#pragma once
// Headless tests of the whole program, with the settings file in the test's own folder.

#include "app/dmMain.h"
#include "app/frmMain.h"
#include "app/frmNAVbar.h"
#include "app/uProSettings.h"
#include "app/uProgram.h"
#include "framework/uQvApplication.h"
#include "platform/uQvPaths.h"
#include "support/qv_headless_fixture.h"

class TProgramTest : public TQvHeadlessTest {
protected:
    void SetUp() override {
        TQvHeadlessTest::SetUp();
        SetTempPathForTests(u".");
        ResetProSettingsForTests();
    }
    void TearDown() override {
        ResetProSettingsForTests();
        SetTempPathForTests(u"");
        TQvHeadlessTest::TearDown();
    }
};

// The program initialized and its main window shown, past its first-show fade.
class TMainWindowTest : public TProgramTest {
protected:
    void SetUp() override {
        TProgramTest::SetUp();
        ProgramInitialization();
        Application->CreateForm(MainDataModule);
        Application->CreateForm(MainForm);
        MainForm->Show();
        Settle();
    }
    void TearDown() override {
        ProgramFinalization();
        TProgramTest::TearDown();
    }
    void Settle(int Ms = 60) {
        Headless->Advance(Ms);
        ProcessMessages();
    }
    // The page of a navigation ID, opened by its entry; nullptr when it is not a T.
    template <class T>
    T* Open(int ID) {
        NAVbarFrame->ClickNAVItemByID(ID);
        Settle();
        return dynamic_cast<T*>(MainForm->PageOf(ID));
    }
};
