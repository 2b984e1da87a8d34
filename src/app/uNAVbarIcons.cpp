/*
 * Fills image lists for the navigation bar: each skin image, recoloured or not, and each chevron
 * is drawn on a clear surface of the list's size and added as one entry, so indexes follow the
 * order of the calls. TScaledIconLists keeps one scaled copy per source list, keyed by the list's
 * address, and rebuilds it when the control's PPI changes.
 */
#include "app/uNAVbarIcons.h"

#include <optional>
#include <vector>

#include "draw/uPelluxDPI.h"
#include "draw/uPelluxImage.h"
#include "draw/uPelluxScale.h"
#include "draw/uQvColor32.h"
#include "draw/uQvPolygons.h"
#include "framework/uQvControl.h"
#include "framework/uQvImgList.h"
#include "platform/uQvWinTypes.h"
#include "skin/uPelluxResManager.h"

namespace {

// Adds Surface's pixels (straight alpha) as one entry.
void AddSurface(TImageList* List, const TSurface32& Surface) {
    // The stride is width times four, as every pixel is one 32-bit value with no row padding.
    List->AddPixels(Surface.Bits(), Surface.Width(), Surface.Height(),
                    static_cast<ptrdiff_t>(Surface.Width()) * 4);
}

void AddSkin(TImageList* List, const char16_t* Name, std::optional<TColor> Tint) {
    TSurface32 Icon;
    Icon.SetSize(List->Width(), List->Height());
    Icon.Clear(0);
    if (TPelluxImage* Image = SkinResManager().GetImageByName(Name, false)) {
        Image->DrawTo(&Icon, 0, 0);
        if (Tint) {
            // The mask keeps the tint's colour bits and drops its alpha, so the loop can keep each
            // pixel's own alpha: a pixel with alpha 0x80 stays half covered, now in Ink.
            const TColor32 Ink = ToColor32(*Tint) & 0x00FFFFFFu;
            for (int I = 0; I < Icon.Width() * Icon.Height(); ++I)
                Icon.Bits()[I] = (Icon.Bits()[I] & 0xFF000000u) | Ink;
        }
    }
    AddSurface(List, Icon);
}

// A chevron through three points (in pixels of a W x H picture), stroked 1.5 wide.
void AddChevron(TImageList* List, TColor Ink, std::initializer_list<TFloatPoint> Points) {
    TSurface32 S;
    S.SetSize(List->Width(), List->Height());
    S.Clear(0);
    S.SetCombineMode(cmMerge);
    StrokePolylineFS(&S, TArrayOfFloatPoint(Points), ToColor32(Ink) | 0xFF000000u, false, 1.5f, jsRound,
                     esRound);
    AddSurface(List, S);
}

}  // namespace

void AddSkinIcon(TImageList* List, const char16_t* Name) { AddSkin(List, Name, std::nullopt); }

void AddTintedIcon(TImageList* List, const char16_t* Name, TColor Color) { AddSkin(List, Name, Color); }

void AddArrows(TImageList* Small, TImageList* Wide, TColor Ink, TColor FocusInk) {
    // Sub-groups: a chevron pointing down while open, right while closed.
    AddChevron(Small, Ink, {FloatPoint(1.5f, 2.5f), FloatPoint(4.0f, 5.0f), FloatPoint(6.5f, 2.5f)});
    AddChevron(Small, Ink, {FloatPoint(2.5f, 1.5f), FloatPoint(5.0f, 4.0f), FloatPoint(2.5f, 6.5f)});
    // Groups: up while open (a press folds them), down while closed.
    const auto Group = [&](TColor C) {
        AddChevron(Wide, C, {FloatPoint(1.0f, 4.5f), FloatPoint(4.5f, 1.0f), FloatPoint(8.0f, 4.5f)});
        AddChevron(Wide, C, {FloatPoint(1.0f, 1.5f), FloatPoint(4.5f, 5.0f), FloatPoint(8.0f, 1.5f)});
    };
    // FocusInk first puts the focused pair at 0 and 1 and the plain pair at 2 and 3.
    Group(FocusInk);
    Group(Ink);
}

TScaledIconLists::TScaledIconLists() = default;
TScaledIconLists::~TScaledIconLists() = default;

TImageList* TScaledIconLists::For(const TControl* Control, const TImageList* List) {
    // At 100 % or below, nullptr tells the caller to use List itself; a null List gives nullptr
    // too.
    if (List == nullptr || GetDPIScale(Control) <= 1.0) return nullptr;
    // The default screen dpi scaled for the control, for example 96 at 150 % gives 144; it marks
    // which dpi the cached copy was made for.
    const int PPI = ScaleByDPI(Control, USER_DEFAULT_SCREEN_DPI);
    // A list seen for the first time gets an empty entry here, whose null List forces a build
    // below.
    TCopy& Copy = FCopies[List];
    if (Copy.List && Copy.PPI == PPI) return Copy.List.get();
    Copy.PPI = PPI;
    // A rebuild replaces the old copy, so a pointer returned earlier for this list is freed here.
    Copy.List = std::make_unique<TImageList>(nullptr);
    Copy.List->SetSize(ScaleByDPI(Control, List->Width()), ScaleByDPI(Control, List->Height()));
    for (int I = 0; I < List->Count(); ++I) {
        TSurface32 Scaled;
        // An icon that fails to scale still adds a 1 x 1 entry, so later indexes keep matching the
        // source list.
        if (!ScaleImageListIcon(Control, List, I, &Scaled)) Scaled.SetSize(1, 1);
        AddSurface(Copy.List.get(), Scaled);
    }
    return Copy.List.get();
}
