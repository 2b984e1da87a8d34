#pragma once
// Pellux in one include: the start-up object, the framework (forms, application, controls,
// menus, graphics, streams, timers), the form skin with its title bar, every control
// family, and the headless backend for scripted runs and pictures.
//
//     #include <pellux/pellux.h>
//
// Installed as include/pellux/pellux.h beside the layer folders it includes from; in the
// source tree it is src/pellux.h. Internal headers (the window system's own state) are
// not part of it.

// ---- Start-up ----
#include "controls/uPelluxApp.h"
#include "controls/uPelluxControls.h"
#include "framework/uQvAppInit.h"

// ---- Framework ----
#include "framework/uQvActnList.h"
#include "framework/uQvApplication.h"
#include "framework/uQvClasses.h"
#include "framework/uQvControl.h"
#include "framework/uQvDialogs.h"
#include "framework/uQvExtCtrls.h"
#include "framework/uQvFormResources.h"
#include "framework/uQvForms.h"
#include "framework/uQvGraphics.h"
#include "framework/uQvImgList.h"
#include "framework/uQvIniFiles.h"
#include "framework/uQvListBox.h"
#include "framework/uQvMenus.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvStdCtrls.h"
#include "framework/uQvStringList.h"
#include "framework/uQvTimer.h"
#include "framework/uQvWinControl.h"

// ---- Skins and form skins ----
#include "forms/uPelluxForm.h"
#include "forms/uPelluxMainMenu.h"
#include "forms/uPelluxMenu.h"
#include "forms/uPelluxNCButton.h"
#include "forms/uPelluxNCImage.h"
#include "forms/uPelluxNCLabel.h"
#include "forms/uPelluxTitleBar.h"
#include "forms/uQvFormBorder.h"
#include "skin/uPelluxResManager.h"

// ---- Controls ----
#include "controls/uPelluxBoxCtrls.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxCalendar.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxCircleProgress.h"
#include "controls/uPelluxCircleShape.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxComboBox.h"
#include "controls/uPelluxComboBoxEx.h"
#include "controls/uPelluxComboEdit.h"
#include "controls/uPelluxCountBar.h"
#include "controls/uPelluxDatetimePicker.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxHint.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxIconLayout.h"
#include "controls/uPelluxIconList.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxLine.h"
#include "controls/uPelluxMarker.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxMessageBoxStyle.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxPasswordEdit.h"
#include "controls/uPelluxPopupMessage.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxSearchEdit.h"
#include "controls/uPelluxShape.h"
#include "controls/uPelluxSpeedometer.h"
#include "controls/uPelluxSpinEdit.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxTimeBox.h"
#include "controls/uPelluxTips.h"
#include "controls/uPelluxToolbar.h"
#include "controls/uPelluxToolbarItems.h"
#include "controls/uPelluxTree.h"
#include "treeview/uQvStringTree.h"

// ---- Headless runs ----
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvScreen.h"
