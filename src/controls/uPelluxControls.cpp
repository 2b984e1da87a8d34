/*
 * Gathers the registration of the skinned controls, forms and helpers into one call. Skin, simple
 * timers, menu hook and message-box style are registered directly while RegisterPelluxControls
 * runs. All the class registrations are handed to QvRegisterInitStep as one step under
 * ioPelluxClasses, named "pellux classes", and inside it they run in the order written.
 */
#include "controls/uPelluxControls.h"

#include "controls/base/uPelluxCtrls.h"
#include "controls/base/uQvLocate.h"
#include "controls/base/uSimpleTimer.h"
#include "controls/uPelluxBoxCtrls.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxCalendar.h"
#include "controls/uPelluxCircleProgress.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxDatetimePicker.h"
#include "controls/uPelluxComboBox.h"
#include "controls/uPelluxCountBar.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxHint.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxIconList.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBoxStyle.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxPasswordEdit.h"
#include "controls/uPelluxPopupMessage.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxShape.h"
#include "controls/uPelluxSpeedometer.h"
#include "controls/uPelluxSpinEdit.h"
#include "controls/uPelluxSearchEdit.h"
#include "controls/uPelluxComboBoxEx.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxTimeBox.h"
#include "controls/uPelluxToolbar.h"
#include "controls/uPelluxTree.h"
#include "controls/uQvLikeMenuDlg.h"
#include "forms/uPelluxFormClasses.h"
#include "forms/uPelluxMenuHook.h"
#include "framework/uQvAppInit.h"
#include "skin/uPelluxSkin.h"

void RegisterPelluxControls() {
    // These four run inside this call, ahead of anything the init step registers.
    RegisterPelluxSkin();
    RegisterSimpleTimers();
    RegisterPelluxMenuHook();
    RegisterPelluxMessageBoxStyle();
    QvRegisterInitStep(ioPelluxClasses, u"pellux classes", [] {
        RegisterQvLocate();
        RegisterPelluxControlBase();
        RegisterPelluxButtons();
        RegisterPelluxColorButtons();
        RegisterPelluxPanels();
        RegisterPelluxLabels();
        RegisterPelluxHtmlLabel();
        RegisterPelluxShapes();
        RegisterPelluxToggles();
        RegisterPelluxPopupMessage();
        RegisterPelluxScrollBar();
        RegisterPelluxProgressBar();
        RegisterPelluxSpeedometer();
        RegisterPelluxCircleProgress();
        RegisterPelluxBoxCtrls();
        RegisterPelluxToolbars();
        RegisterPelluxTabsets();
        RegisterPelluxIconButtonLists();
        RegisterPelluxCountBars();
        RegisterPelluxEdit();
        RegisterPelluxCalendar();
        RegisterPelluxTimeBox();
        RegisterPelluxDatetimePicker();
        // RegisterPelluxComboBox, like RegisterPelluxComboBoxEx below, does nothing on a second
        // call, so a repeated step adds nothing for these two.
        RegisterPelluxComboBox();
        RegisterPelluxHint();
        RegisterPelluxPasswordEdit();
        RegisterPelluxSpinEdit();
        // Registers just TComboBoxExCustomOptions, with its named properties and their defaults.
        RegisterPelluxComboBoxEx();
        RegisterSEPopupList();
        RegisterPelluxSearchEdit();
        RegisterPelluxTrees();
        RegisterQvLikeMenuDlg();
        RegisterPelluxForms();
    }, {});
}
