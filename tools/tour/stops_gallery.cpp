// The tour's gallery stops: the first page at 100 % and 150 % (their sheet is the
// documentation's picture), then every other page at 100 %, each also kept alone as
// gallery-<name>; a page that names a drag is shot with that drag in progress, one that
// names a pose (an open popup) in it. The edits, lists, search, dates and icons pages are
// shown at 150 % too, and the sheet of both scales is their picture (a drag only at 100 %).

#include "tour_stops.h"

#include "app/frmGallery.h"
#include "app/frmMain.h"
#include "framework/uQvControlFind.h"
#include "platform/uQvInput.h"

namespace tour {

namespace {

TGalleryForm* Gallery = nullptr;
std::vector<TCrop> GalleryCrops;
// The page shown alone (kept by name once shot) and whether its drag holds the button.
const TGalleryPage* Alone = nullptr;
bool Posed = false;

// The name a page shown alone is kept under: the hints page is the documentation's
// picture of the hint window.
std::string PictureName(const TGalleryPage& Page) {
    const std::string Name = Page.Name;
    return Name == "hints" ? Name : "gallery-" + Name;
}

// Keeps the page shown alone under its name and lets go of its drag.
void LeaveAlonePage() {
    if (Alone != nullptr && Gallery != nullptr)
        SavePicture(PictureName(*Alone), CropScreen(Gallery->BoundsRect()));
    Alone = nullptr;
    if (Posed) QvInputMouseButton(TQvButton::Left, false);
    Posed = false;
}

// The page's drag, one step of input at a time (moves in one step would merge): pressed
// at its start, pulled half-way (the drag begins), then to its end (its picture follows).
void PoseDrag(int Stage) {
    TControl* C = Gallery != nullptr ? Gallery->DragControl() : nullptr;
    if (C == nullptr) return;
    const TPoint From = Gallery->DragFrom(), To = Gallery->DragTo();
    const TPoint Local = Stage == 0   ? From
                         : Stage == 1 ? TPoint{(From.X + To.X) / 2, (From.Y + To.Y) / 2}
                                      : To;
    const TPoint P = C->ClientToScreen(Local);
    QvInputMouseMove(POINT{P.X, P.Y});
    if (Stage != 0) return;
    QvInputMouseButton(TQvButton::Left, true);
    Posed = true;
}

// Shows a page at a scale with the pointer over the control it names; the window shown
// before is closed first.
void ShowGallery(const TGalleryPage& Page, int PPI) {
    delete Gallery;
    Gallery = new TGalleryForm(MainForm, Page);
    if (PPI != 96) Gallery->ScaleForPPI(PPI);
    Gallery->Show();
    if (Gallery->Pose) Gallery->Pose();
    if (Gallery->HotControl() == nullptr) return;
    const TPoint P = QvControlCenter(Gallery->HotControl());
    Headless->MouseMove(P.X, P.Y);
}

// Keeps the gallery's pixels off the screen for the sheet.
void CropGallery() {
    GalleryCrops.push_back(CropScreen(Gallery->BoundsRect()));
}

// The crops taken so far (one page at every scale shown), stacked.
void SaveGallerySheet(const char* Name) {
    SaveStackedSheet(Name, GalleryCrops);
    GalleryCrops.clear();
}

// The pages kept as a sheet of 100 % and 150 % rather than alone.
bool ShownAtBothScales(const TGalleryPage& Page) {
    const std::string Name = Page.Name;
    return Name == "edits" || Name == "lists" || Name == "search" || Name == "dates" || Name == "icons";
}

// Set when the stop before showed such a page at 150 %: its sheet is due.
bool SheetDue = false;
const TGalleryPage* SheetPage = nullptr;

void SaveDueSheet() {
    if (!SheetDue) return;
    CropGallery();
    SaveGallerySheet((std::string("gallery-") + SheetPage->Name).c_str());
    SheetDue = false;
}

}  // namespace

std::vector<TStop> GalleryStops() {
    const std::vector<TGalleryPage>& Pages = GalleryPages();
    std::vector<TStop> Stops = {
        {"gallery", [] { Headless->Step([] { ShowGallery(GalleryPages().front(), 96); }); }},
        {"gallery-150",
         [] {
             Headless->Step([] {
                 CropGallery();
                 ShowGallery(GalleryPages().front(), 144);
             });
         }},
    };
    for (size_t I = 1; I < Pages.size(); ++I) {
        Stops.push_back({std::string("gallery-") + Pages[I].Name, [I] {
                             Headless->Step([I] {
                                 if (I == 1) {
                                     CropGallery();
                                     SaveGallerySheet("gallery-controls");
                                 }
                                 SaveDueSheet();
                                 LeaveAlonePage();
                                 const TGalleryPage& Page = GalleryPages()[I];
                                 ShowGallery(Page, 96);
                                 Alone = ShownAtBothScales(Page) ? nullptr : &Page;
                             });
                             // Once the window has shown itself (its first-show fade).
                             Headless->Delay(100);
                             for (int Stage = 0; Stage < 3; ++Stage)
                                 Headless->Step([Stage] { PoseDrag(Stage); });
                         }});
        if (ShownAtBothScales(Pages[I]))
            Stops.push_back({std::string("gallery-") + Pages[I].Name + "-150", [I] {
                                 Headless->Step([I] {
                                     // Cropped while its drag still holds the button.
                                     CropGallery();
                                     LeaveAlonePage();
                                     ShowGallery(GalleryPages()[I], 144);
                                     SheetPage = &GalleryPages()[I];
                                     SheetDue = true;
                                 });
                             }});
    }
    Stops.push_back({"main-after-gallery", [] {
                         Headless->Step([] {
                             SaveDueSheet();
                             LeaveAlonePage();
                             delete Gallery;
                             Gallery = nullptr;
                         });
                     }});
    return Stops;
}

}  // namespace tour
