// The tour's dialog stops: the settings dialog's three pages and the input dialog, and
// their sheet (dialogs.png).

#include "tour_stops.h"

#include "app/frmMain.h"
#include "app/frmSettings.h"
#include "app/frmSettingsPages.h"
#include "app/frmVnInputDialog.h"
#include "framework/uQvApplication.h"
#include "platform/uQvInput.h"

namespace tour {

namespace {

TSettingsForm* Settings = nullptr;
std::vector<TCrop> DialogCrops;

// The active dialog, into the sheet.
void CropDialog() {
    DialogCrops.push_back(CropScreen(Screen->ActiveForm()->BoundsRect()));
}

// The pointer over item Index of the dialog's toolbar.
void HoverItem(int Index) {
    const TRect R = Settings->tbl1->Layout().Rects.at(static_cast<size_t>(Index));
    const TPoint P = Settings->tbl1->ClientToScreen(TPoint{R.Left + 40, (R.Top + R.Bottom) / 2});
    QvInputMouseMove(POINT{P.X, P.Y});
}

void OpenSettings() {
    Settings = Create<TSettingsForm>(MainForm);
    Settings->ShowModal();
    Settings->Free();
    Settings = nullptr;
}

// Two columns: the settings pages left to right, top to bottom, the input dialog last.
void SaveDialogsSheet() {
    constexpr int Margin = 24;
    const int CellW = DialogCrops.front().R.Width(), CellH = DialogCrops.front().R.Height();
    TSheet Sheet(3 * Margin + 2 * CellW, 3 * Margin + 2 * CellH);
    for (size_t I = 0; I < DialogCrops.size(); ++I) {
        const TCrop& C = DialogCrops[I];
        const int Left = Margin + static_cast<int>(I % 2) * (CellW + Margin);
        const int Top = Margin + static_cast<int>(I / 2) * (CellH + Margin);
        // The smaller input dialog sits in the middle of its cell.
        Sheet.Paste(C, Left + (CellW - C.R.Width()) / 2, Top + (CellH - C.R.Height()) / 2);
    }
    Sheet.Save("dialogs");
}

}  // namespace

std::vector<TStop> DialogsStops() {
    return {
        {"settings-page1", [] { Headless->Step(OpenSettings); }},
        {"settings-page2",
         [] {
             Headless->Step([] {
                 CropDialog();
                 Settings->SetActivePageIndex(1);
                 HoverItem(2);
             });
         }},
        {"settings-page3",
         [] {
             Headless->Step([] {
                 CropDialog();
                 Settings->SetActivePageIndex(2);
                 static_cast<TSettingsCheckPage*>(Settings->Page(2))->chkActiveSendData->SetChecked(true);
                 HoverItem(4);
             });
         }},
        {"input-dialog",
         [] {
             Headless->Step([] {
                 CropDialog();
                 Settings->SetModalResult(mrCancel);
             });
             Headless->Step([] {
                 String Text;
                 ShowInputDialog(u"新建分组", u"请输入新分组的名称：", u"例如：华东区客户", Text);
             });
             Headless->Delay(100);
             Headless->Step([] { Headless->Text(u"华北区重点客户"); });
         }},
        {"main-after-dialogs",
         [] {
             Headless->Step([] {
                 CropDialog();
                 SaveDialogsSheet();
                 InputDialog()->SetModalResult(mrCancel);
             });
         }},
    };
}

}  // namespace tour
