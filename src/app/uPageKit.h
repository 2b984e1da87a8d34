#pragma once
// What the demonstration pages are built of: rounded groups with a heading on the white
// page, flat colour buttons of one palette, and the block of groups kept in the middle of
// whatever space the page is given.

#include "app/uDemoStyle.h"

class TPelluxColorButton;
class TPelluxCornerButton;
class TPelluxShape;

inline constexpr TColor PageGroupFill = RGB(248, 250, 252);
inline constexpr TColor PageGroupLine = RGB(224, 230, 238);
inline constexpr TColor PageAccent = RGB(36, 104, 196);
// The heading's baseline band: controls of a group start below it.
inline constexpr int PageGroupTop = 44;

// A rounded group at Bounds in Parent with Title as its heading.
TPelluxShape* PageGroup(TWinControl* Parent, const TRect& Bounds, const String& Title);

// A flat button filled with Color, lighter while hot and darker while pressed, its
// caption white (dark on the light warning yellow); rounded by Radius.
TPelluxColorButton* PaletteButton(TWinControl* Parent, const TRect& Bounds, const String& Caption,
                                  TColor Color, int Radius = 4);

// An outlined corner button (white, blue line and caption, blue while hot) rounded by Radius.
TPelluxCornerButton* OutlineButton(TWinControl* Parent, const TRect& Bounds, const String& Caption,
                                   int Radius);
// The grey pressed look of the pages' outlined buttons, with a light hot fill so that the
// caption keeps its colour and reads in every state.
void GreyPressed(TPelluxCornerButton* Button);

// Block (a child of Page, laid out at 96 dpi and scaled with the page) in the middle of
// Page; a page smaller than the block shows it from its left and top.
void CentreInPage(TWinControl* Page, TControl* Block);
