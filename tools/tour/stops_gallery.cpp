// The tour's gallery stops: the first page at 100 % and 150 % (their sheet is the
// documentation's picture), then every other page at 100 %.

#include <algorithm>
#include <string>

#include "tour_stops.h"

#include "app/frmGallery.h"
#include "app/frmMain.h"
#include "framework/uQvControlFind.h"

namespace tour {

namespace {

TGalleryForm* Gallery = nullptr;
std::vector<TCrop> GalleryCrops;
// The page on the screen, and the pages whose picture the documentation keeps.
std::string ShownPage;
const char* const DocumentedPages[] = {"lists"};

// Shows a page at a scale with the pointer over the control it names; the window shown
// before is closed first.
void ShowGallery(const TGalleryPage& Page, int PPI) {
    delete Gallery;
    ShownPage = PPI == 96 ? Page.Name : "";
    Gallery = new TGalleryForm(MainForm, Page);
    if (PPI != 96) Gallery->ScaleForPPI(PPI);
    Gallery->Show();
    if (Gallery->HotControl() == nullptr) return;
    const TPoint P = QvControlCenter(Gallery->HotControl());
    Headless->MouseMove(P.X, P.Y);
}

// Keeps the gallery's pixels off the screen for the sheet.
void CropGallery() {
    GalleryCrops.push_back(CropScreen(Gallery->BoundsRect()));
}

// The page on the screen under its own name, when the documentation keeps it.
void SaveDocumentedPage() {
    for (const char* Name : DocumentedPages)
        if (Gallery != nullptr && ShownPage == Name)
            SavePicture("gallery-" + ShownPage, CropScreen(Gallery->BoundsRect()));
}

// The first page at every scale shown, stacked on a neutral ground.
void SaveGallerySheet() {
    constexpr int Margin = 24;
    int W = 0, H = Margin;
    for (const TCrop& C : GalleryCrops) {
        W = std::max(W, C.R.Width() + 2 * Margin);
        H += C.R.Height() + Margin;
    }
    TSheet Sheet(W, H);
    int Top = Margin;
    for (const TCrop& C : GalleryCrops) {
        Sheet.Paste(C, Margin, Top);
        Top += C.R.Height() + Margin;
    }
    Sheet.Save("gallery-controls");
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
    for (size_t I = 1; I < Pages.size(); ++I)
        Stops.push_back({std::string("gallery-") + Pages[I].Name, [I] {
                             Headless->Step([I] {
                                 SaveDocumentedPage();
                                 if (I == 1) {
                                     CropGallery();
                                     SaveGallerySheet();
                                 }
                                 ShowGallery(GalleryPages()[I], 96);
                             });
                         }});
    Stops.push_back({"main-after-gallery", [] {
                         Headless->Step([] {
                             SaveDocumentedPage();
                             delete Gallery;
                             Gallery = nullptr;
                         });
                     }});
    return Stops;
}

}  // namespace tour
