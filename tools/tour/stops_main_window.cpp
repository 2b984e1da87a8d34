// The tour's main window stops: restored, maximized, in another scheme, at 150 %, and the
// demo grid of a million rows.

#include "tour_stops.h"

#include "app/frmMain.h"
#include "app/frmTreeGrid.h"
#include "controls/uPelluxTree.h"
#include "platform/uQvWindows.h"

namespace tour {

namespace {

// The demo grid of a million rows, scrolled to the middle, its middle row focused.
TTreeGridForm* TreeGrid = nullptr;

void ShowTreeGrid() {
    TreeGrid = new TTreeGridForm(MainForm);
    TreeGrid->Show();
    TreeGrid->ShowRow(500000);
    TreeGrid->Grid()->SetFocus();
}

void SaveTreeGrid() {
    SavePicture("tree-grid", CropScreen(TreeGrid->BoundsRect()));
    delete TreeGrid;
    TreeGrid = nullptr;
}

}  // namespace

std::vector<TStop> MainWindowStops() {
    return {
        {"main-window-100-max", [] {}, true},
        {"main-window-100", [] { MainCommand(SC_RESTORE); }, true},
        {"main-window-scheme", [] { Headless->Step([] { Scheme(3); }); }, true},
        // The default scheme again, so the settings file keeps what it had.
        {"main-default-scheme", [] { Headless->Step([] { Scheme(0); }); }},
        {"tree-grid", [] { Headless->Step(ShowTreeGrid); }},
        {"main-after-grid", [] { Headless->Step(SaveTreeGrid); }},
        {"main-window-150", [] { Monitor(144); }, true},
        {"main-window-150-max", [] { MainCommand(SC_MAXIMIZE); }, true},
    };
}

}  // namespace tour
