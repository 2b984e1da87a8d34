#pragma once
// The controls gallery: a borderless window per page, each page showing the styles of one
// family of controls side by side, built in code under a common header. The tour shows
// every page (the first at 100 % and 150 %); tests compare partial and full repaints and
// press every control of every page.

#include <functional>
#include <string>
#include <vector>

#include "framework/uQvForms.h"

class TGalleryForm;

// A page of the gallery: its name (the tour and the tests pick it by), the subtitle of its
// header, its height at 96 pixels per inch, and what builds it below the header.
struct TGalleryPage {
    const char* Name;
    const char16_t* Subtitle;
    int Height;
    void (*Build)(TGalleryForm* Form);
};

// Every page, in the order the tour shows them.
const std::vector<TGalleryPage>& GalleryPages();
// The page of that name; nullptr for none.
const TGalleryPage* FindGalleryPage(const std::string& Name);

class TGalleryForm : public TForm {
public:
    // Laid out at 96 pixels per inch; ScaleForPPI shows it at another scale.
    explicit TGalleryForm(TComponent* AOwner, const TGalleryPage& Page = GalleryPages().front());

    // The control the tour hovers to show a hot look (the page names it), or nullptr.
    TControl* HotControl() const { return FHotControl; }
    void SetHotControl(TControl* Control) { FHotControl = Control; }
    // A drag the tour shows in progress: pressed at From and moved to To (client points of
    // the control), or nullptr.
    TControl* DragControl() const { return FDragControl; }
    TPoint DragFrom() const { return FDragFrom; }
    TPoint DragTo() const { return FDragTo; }
    void SetDragPose(TControl* Control, TPoint From, TPoint To) {
        FDragControl = Control;
        FDragFrom = From;
        FDragTo = To;
    }

    // What the tour does once the page is on the screen (a page opens a popup), or empty.
    std::function<void()> Pose;

private:
    TControl* FHotControl = nullptr;
    TControl* FDragControl = nullptr;
    TPoint FDragFrom, FDragTo;
};
