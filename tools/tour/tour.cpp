// The headless tour: runs the program itself on the virtual screen with scripted input
// through every window it has, writing a numbered screenshot of each to the output folder
// (default out/tour/) and printing the paths. Usage: varnoth-tour [folder]
//
// The stops come in groups, each group in a unit of its own; a new window is a new group
// (one line in AllStops) or one more stop in a group.

#include <cstdio>
#include <exception>

#include "tour_stops.h"

#include "app/frmFlash.h"
#include "app/frmMain.h"
#include "app/uProgram.h"
#include "platform/uQvFontConfig.h"

using namespace tour;

namespace {

// After the splash, which is shot as it starts to fade.
std::vector<TStop> AllStops() {
    std::vector<TStop> All;
    for (auto Group : {StartStops, GalleryStops, MenusStops, MessagesStops, DialogsStops, MainWindowStops, PagesStops,
                       LoadingStops}) {
        std::vector<TStop> Stops = Group();
        All.insert(All.end(), Stops.begin(), Stops.end());
    }
    return All;
}

std::vector<TStop> Stops;

// Queues stop I: its input, then its shot, then the next stop; after the last the main
// window is closed.
void Queue(size_t I) {
    if (I == Stops.size()) {
        Headless->Step([] {
            if (MainForm != nullptr) MainForm->Close();
        });
        return;
    }
    Stops[I].Before();
    // Skinned windows show themselves 30 ms after they appear (the first-show fade).
    Headless->Delay(100);
    Headless->Step([I] {
        if (Stops[I].WindowOnly)
            WindowShot(Stops[I].Shot);
        else
            Shot(Stops[I].Shot);
        Queue(I + 1);
    });
}

}  // namespace

int main(int argc, char** argv) {
    Folder = argc > 1 ? argv[1] : "out/tour";
    if (!UseQvPinnedFonts()) std::fprintf(stderr, "warning: packaged fonts missing, using the machine's\n");
    try {
        std::filesystem::create_directories(Folder);
        Headless = &QvInstallHeadless();
        Headless->OnPresent = [](const TQvRegion&) {
            if (FlashForm == nullptr || FlashForm->Progress() != 100 || Number != 0) return;
            Shot("splash");
            KeepSplashCrop(FlashForm->BoundsRect());
        };
        Stops = AllStops();
        Queue(0);
        RunProgram();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "varnoth-tour: %s\n", E.what());
        return 1;
    }
    for (const std::string& E : Headless->Exceptions()) {
        std::fprintf(stderr, "varnoth-tour: exception caught at dispatch: %s\n", E.c_str());
        ++Failures;
    }
    if (!Headless->ScriptDone()) {
        std::fprintf(stderr, "varnoth-tour: the program ended before the tour did\n");
        ++Failures;
    }
    return Failures == 0 ? 0 : 1;
}
