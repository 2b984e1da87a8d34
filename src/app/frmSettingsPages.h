#pragma once
// The settings dialog's three pages: the server address, port and a check box of the
// first section, and one check box each of the second and third.

#include "app/frmSettingsBase.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxLabel.h"

// What the port edit's text is saved as when it is no number.
inline constexpr int DefaultServerPort = 1433;
inline constexpr const char16_t* DefaultServerIP = u"127.0.0.1";

// The port a text names: its decimal number, DefaultServerPort when it is none.
int ServerPortFromText(const String& Text);

// A page with the one check box every page has, "记录选项值测试".
class TSettingsCheckPage : public TSettingsBaseFrame {
public:
    explicit TSettingsCheckPage(TComponent* AOwner);
    TPelluxCheckBox* chkActiveSendData = nullptr;

protected:
    // The top of the check box (below the page's own controls).
    void PlaceCheckBox(int Top);
};

class TSettings_Page1Frame : public TSettingsCheckPage {
public:
    explicit TSettings_Page1Frame(TComponent* AOwner);
    void Load() override;
    void Save() override;
    void Reset() override;

    TPelluxLabel* lbl1 = nullptr;
    TPelluxLabel* lbl2 = nullptr;
    TPelluxEdit* edtServerIP = nullptr;
    TPelluxEdit* edtServerPort = nullptr;
};

class TSettings_Page2Frame : public TSettingsCheckPage {
public:
    explicit TSettings_Page2Frame(TComponent* AOwner) : TSettingsCheckPage(AOwner) {}
    void Load() override;
    void Save() override;
    void Reset() override;
};

class TSettings_Page3Frame : public TSettingsCheckPage {
public:
    explicit TSettings_Page3Frame(TComponent* AOwner) : TSettingsCheckPage(AOwner) {}
    void Load() override;
    // Its own step first, then the base's.
    void Save() override;
    void Reset() override;
};
