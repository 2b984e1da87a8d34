#pragma once
// Types the shell's units share.

#include <cstdint>
#include <functional>

#include "platform/uQvBase.h"
#include "platform/uQvColor.h"

class TObject;

// How the skin scheme picks its colour: from the fixed table by index, or from hue and
// saturation.
enum TColorMode : uint8_t { cmDefault = 0, cmCustom = 1 };

// The colour mode stored as Value; a value that names no mode reads as cmDefault.
TColorMode ColorModeFromOrdinal(int Value);

// One entry of the navigation bar, the data of its tree node: groups and sub-groups have
// ID -1, items the ID of their page.
struct TNAVBarItemRec {
    int ID = -1;
    // Kept with the entry; the drawing picks its colours by level.
    TColor FontColor = clBlack;
    String Caption;
    int ImageIndex = -1;
    int FocusImageIndex = -1;
};
using PNAVBarItem = TNAVBarItemRec*;
// Sender is the navigation bar; Item lives as long as its node.
using TNAVBarClickEvent = std::function<void(TObject* Sender, PNAVBarItem Item)>;
