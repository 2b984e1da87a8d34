#pragma once
// The toolbar's geometry as pure functions, so that every width, remainder and scroll
// state is checked without pixels: where each item goes in a row or a column, where its
// icon and caption go inside it, where the scroll buttons sit and how far a step goes.

#include <vector>

#include "platform/uQvGeometry.h"

// What the layout needs of an item.
struct TToolbarItemBox {
    bool Visible = true;
    bool Spacer = false;
    // Its width in an auto-width row (text width and margins, after the width event).
    int AutoWidth = 0;
};

// What the layout needs of the toolbar (sizes already scaled).
struct TToolbarMetrics {
    int Width = 0;
    int Height = 0;
    int ButtonWidth = 48;
    int ButtonHeight = 48;
    int Space = 3;
    bool MultiLine = false;
    bool AutoButtonWidth = false;
    // The scroll offset (only the component along the layout axis moves the items).
    TPoint Offset;
};

struct TToolbarLayout {
    // Per item of the collection; empty for invisible items.
    std::vector<TRect> Rects;
    // The share of a zero ButtonWidth that did not divide evenly.
    int Remainder = 0;
    // The extent of the items along the axis (without the first gap).
    int Total = 0;
    // The cursor after the last item (x in a row, y in a column).
    int End = 0;
    // The items do not fit: the scroll buttons are in use.
    bool ScrollEnabled = false;
    // The back button can scroll (offset below 0), the front one (items past the far edge).
    bool BackEnabled = false;
    bool FrontEnabled = false;
};

// A zero ButtonWidth shares the toolbar's width among the visible items (at least one, so
// an empty or zero-wide toolbar divides by one); the last item of the collection takes
// the remainder, even when it is hidden. A column centres each item across, a row centres
// them vertically. Spacers take the gap's size shrunk inwards and advance two gaps.
TToolbarLayout LayoutToolbar(const TToolbarMetrics& M, const std::vector<TToolbarItemBox>& Items);

enum TToolbarItemLayout { ilBottom, ilTop, ilLeft, ilRight };

// The caption's DT_* flags and rectangle and the icon's top-left inside one item.
struct TToolbarItemFace {
    bool Icon = false;
    TPoint IconAt;
    TRect Text;
    unsigned Flags = 0;
};

struct TToolbarFaceInput {
    TRect Item;
    // Moves the caption rectangle (unscaled).
    TPoint TextOffset;
    // Zero without an image list.
    int IconWidth = 0;
    int IconHeight = 0;
    // An icon is to be drawn (image list and an image index).
    bool HasIcon = false;
    bool TextVisible = true;
    int TextWidth = 0;
    int TextHeight = 0;
    // Kept free at the caption's right (the menu zone, a tab's close button).
    int Reserve = 0;
    TToolbarItemLayout Layout = ilBottom;
    bool Column = false;
    int MarginSize = 20;
    int MarginTextSize = 2;
    int MenuWidth = 16;
};

TToolbarItemFace PlaceToolbarItemFace(const TToolbarFaceInput& In);

// The scroll buttons from their Normal frames: a row puts them side by side at the top
// right, a column stacks them at the bottom right.
void LayoutToolbarScrollButtons(bool MultiLine, int Width, int Height, TSize Back, TSize Front,
                                TRect& BackRect, TRect& FrontRect);
