#pragma once
// The navigation bar's small pictures: skin icons as they are or in one flat colour, the
// arrows of groups and sub-groups drawn as antialiased chevrons, and image lists scaled
// once per dpi for screens above 100 %.

#include <map>
#include <memory>

#include "platform/uQvColor.h"

class TControl;
class TImageList;

// Adds the skin image of that name to List (cut or padded to the list's size); a missing
// image adds an empty entry, so the indexes after it stay in place.
void AddSkinIcon(TImageList* List, const char16_t* Name);
// The same with every pixel in Color, its coverage kept.
void AddTintedIcon(TImageList* List, const char16_t* Name, TColor Color);
// Sub-group arrows into Small (8 x 8: 0 expanded, 1 collapsed) in Ink; group arrows into
// Wide (9 x 6: 0 expanded and 1 collapsed in FocusInk, 2 and 3 in Ink).
void AddArrows(TImageList* Small, TImageList* Wide, TColor Ink, TColor FocusInk);

// Copies of image lists scaled for a control's dpi, made on first use.
class TScaledIconLists {
public:
    TScaledIconLists();
    ~TScaledIconLists();
    // List scaled for Control's current dpi; nullptr at 100 % or below.
    TImageList* For(const TControl* Control, const TImageList* List);
    // The copies are made again at the next use (the lists changed).
    void Clear() { FCopies.clear(); }

private:
    struct TCopy {
        int PPI = 0;
        std::unique_ptr<TImageList> List;
    };
    std::map<const TImageList*, TCopy> FCopies;
};
