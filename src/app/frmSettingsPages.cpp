/*
 * Builds the controls of the settings pages in code, at fixed 96-dpi positions, and moves values
 * between them and the program's settings. Every page inherits one check box from
 * TSettingsCheckPage. Page 1 adds labelled address and port rows and moves the check box below
 * them. Load, Save and Reset call the base's version first and then handle their own controls,
 * except in page 3, which does its own step first. Load and Save skip the settings when there is
 * no settings object, and Reset only ever touches the controls.
 */
#include "app/frmSettingsPages.h"

#include "app/uProSettings.h"
#include "platform/uQvStrUtils.h"

namespace {

// The pages' rows, at 96 dpi: labels at the left, controls from FieldLeft.
constexpr int RowLeft = 40;
constexpr int FieldLeft = 112;
constexpr int FieldWidth = 260;
constexpr int FieldHeight = 28;
constexpr int FirstRowTop = 36;
// Row tops step by this: page 1's rows sit at 36 and 82, and its check box sits at 36 + 2 * 46 + 4
// = 132.
constexpr int RowPitch = 46;
constexpr TColor TextColor = 5000268;  // RGB(76, 76, 76)

void UseShellFont(TControl* C) {
    // Parent font is switched off first, so the page's font does not replace the face, size and
    // colour set below.
    C->SetParentFont(false);
    C->Font()->SetName(u"微软雅黑");
    C->Font()->SetHeight(-13);
    C->Font()->SetColor(TextColor);
}

TPelluxLabel* RowLabel(TWinControl* Page, const char16_t* Name, const char16_t* Caption, int Top) {
    // The label covers RowLeft up to FieldLeft, 72 pixels wide, level with the row's edit.
    const TRect R = Bounds(RowLeft, Top, FieldLeft - RowLeft, FieldHeight);
    auto* L = Make<TPelluxLabel>(Page, R);
    L->SetName(Name);
    UseShellFont(L);
    // A new label sized itself to its empty caption: the row's size again, kept.
    L->SetAutoSize(false);
    L->SetBoundsRect(R);
    L->SetAlignmentVertical(taVerticalCenter);
    L->SetCaption(Caption);
    return L;
}

TPelluxEdit* RowEdit(TWinControl* Page, const char16_t* Name, const char16_t* Hint, int Top) {
    auto* E = Make<TPelluxEdit>(Page, Bounds(FieldLeft, Top, FieldWidth, FieldHeight));
    E->SetName(Name);
    UseShellFont(E);
    E->SetTextHint(Hint);
    E->SetTextHintHideInKey(true);
    return E;
}

TProSettings* Settings() { return ProSettings(); }

}  // namespace

int ServerPortFromText(const String& Text) {
    int Port = 0;
    // A number no port can have (0, negative, above 65535) is as good as none.
    if (!TryStrToInt(Trim(Text), Port) || Port < 1 || Port > 65535) return DefaultServerPort;
    return Port;
}

// ---- the check box every page has -------------------------------------------------------

TSettingsCheckPage::TSettingsCheckPage(TComponent* AOwner) : TSettingsBaseFrame(AOwner) {
    // Starts on the first row; a page with rows of its own moves it down through PlaceCheckBox.
    chkActiveSendData = Make<TPelluxCheckBox>(this, Bounds(RowLeft, FirstRowTop, 200, 22));
    chkActiveSendData->SetName(u"chkActiveSendData");
    UseShellFont(chkActiveSendData);
    chkActiveSendData->SetCaption(u"记录选项值测试");
}

void TSettingsCheckPage::PlaceCheckBox(int Top) { chkActiveSendData->SetTop(Top); }

// ---- page 1 -----------------------------------------------------------------------------

TSettings_Page1Frame::TSettings_Page1Frame(TComponent* AOwner) : TSettingsCheckPage(AOwner) {
    lbl1 = RowLabel(this, u"lbl1", u"地  址：", FirstRowTop);
    edtServerIP = RowEdit(this, u"edtServerIP", DefaultServerIP, FirstRowTop);
    lbl2 = RowLabel(this, u"lbl2", u"端  口：", FirstRowTop + RowPitch);
    // The hint shows the same value as DefaultServerPort.
    edtServerPort = RowEdit(this, u"edtServerPort", u"1433", FirstRowTop + RowPitch);
    edtServerPort->SetTextKind(tkNumInt);
    // Five digits hold every port up to 65535; a typed 65536 to 99999 passes the edit and becomes
    // DefaultServerPort on Save.
    edtServerPort->SetMaxLength(5);
    PlaceCheckBox(FirstRowTop + 2 * RowPitch + 4);
    // Lined up with the edits rather than with the labels.
    chkActiveSendData->SetLeft(FieldLeft);
}

void TSettings_Page1Frame::Load() {
    TSettingsCheckPage::Load();
    // Without a settings object the controls keep what they already hold.
    if (TProSettings* S = Settings()) {
        edtServerIP->SetText(S->Page1()->ServerIP());
        edtServerPort->SetText(IntToStr(S->Page1()->ServerPort()));
        chkActiveSendData->SetChecked(S->Page1()->Active());
    }
}

void TSettings_Page1Frame::Save() {
    TSettingsCheckPage::Save();
    if (TProSettings* S = Settings()) {
        S->Page1()->SetServerIP(Trim(edtServerIP->Text()));
        // Text that is no port is stored as DefaultServerPort, not refused.
        S->Page1()->SetServerPort(ServerPortFromText(edtServerPort->Text()));
        S->Page1()->SetActive(chkActiveSendData->Checked());
    }
}

void TSettings_Page1Frame::Reset() {
    TSettingsCheckPage::Reset();
    // Only the controls change; the settings keep their values until Save runs.
    edtServerIP->SetText(DefaultServerIP);
    edtServerPort->SetText(IntToStr(DefaultServerPort));
    chkActiveSendData->SetChecked(false);
}

// ---- page 2 -----------------------------------------------------------------------------

void TSettings_Page2Frame::Load() {
    TSettingsCheckPage::Load();
    if (TProSettings* S = Settings()) chkActiveSendData->SetChecked(S->Page2()->ActiveTest());
}

void TSettings_Page2Frame::Save() {
    TSettingsCheckPage::Save();
    if (TProSettings* S = Settings()) S->Page2()->SetActiveTest(chkActiveSendData->Checked());
}

void TSettings_Page2Frame::Reset() {
    TSettingsCheckPage::Reset();
    chkActiveSendData->SetChecked(false);
}

// ---- page 3 -----------------------------------------------------------------------------

void TSettings_Page3Frame::Load() {
    TSettingsCheckPage::Load();
    if (TProSettings* S = Settings()) chkActiveSendData->SetChecked(S->Page3()->ActiveField1());
}

void TSettings_Page3Frame::Save() {
    if (TProSettings* S = Settings()) S->Page3()->SetActiveField1(chkActiveSendData->Checked());
    TSettingsCheckPage::Save();
}

void TSettings_Page3Frame::Reset() {
    chkActiveSendData->SetChecked(false);
    TSettingsCheckPage::Reset();
}
